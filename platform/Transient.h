// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "WaylandDialog.h"

#include <QWidget>
#include <QWindow>

// Ties a top-level window to the main window for the desktop only: window
// managers and compositors keep it over the game, place it there and give
// the focus back to the game when it closes. No widget parent, so the window
// still takes input while the main window is disabled behind the About
// window.
inline void makeTransientFor(QWidget &window, const QWidget *owner)
{
    if (!owner)
        return;
    window.winId(); // the window-system window must exist to carry the tie
    if (QWindow *handle = window.windowHandle())
        handle->setTransientParent(owner->window()->windowHandle());
    markAsDialogWhereHeeded(window);
}
