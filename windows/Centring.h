// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "X11Frame.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

// Places a window so that it is centred on its screen's free area, before it
// is first shown: the window as the player sees it, with the frame the
// window manager will draw around it where it tells it beforehand.
inline void centreOnScreen(QWidget &window)
{
    QScreen *screen = window.screen();
    if (!screen)
        return;
    const QMargins margins = window.isVisible() ? QMargins() : frameMarginsBeforeShow(window);
    QRect frame = window.frameGeometry().marginsAdded(margins);
    frame.moveCenter(screen->availableGeometry().center());
    if (margins.isNull()) {
        window.move(frame.topLeft());
        if (!window.isVisible())
            onceFrameKnown(window, [](QWidget &shown) {
                QRect framed = shown.frameGeometry();
                framed.moveCenter(shown.screen()->availableGeometry().center());
                shown.move(framed.topLeft());
            });
        return;
    }
    // Asking for the frame made the window early, and the toolkit then
    // places its contents, not its frame, where it is told.
    window.setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window.size()));
}

// Places a window tied to another on the desktop (a transient window) over
// the middle of that one, as the boxes are placed, kept on the screen's free
// area; a window tied to none on the middle of its screen. Before it is
// first shown.
inline void centreOverOwner(QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    const QWindow *owner = handle ? handle->transientParent() : nullptr;
    QScreen *screen = window.screen();
    if (!owner || !screen) {
        centreOnScreen(window);
        return;
    }
    const QRect free = screen->availableGeometry();
    QRect frame = window.frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    frame.moveRight(qMin(frame.right(), free.right()));
    frame.moveBottom(qMin(frame.bottom(), free.bottom()));
    frame.moveLeft(qMax(frame.left(), free.left()));
    frame.moveTop(qMax(frame.top(), free.top()));
    window.move(frame.topLeft());
}
