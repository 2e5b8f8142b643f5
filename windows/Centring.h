// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QScreen>
#include <QWidget>
#include <QWindow>

// Places a window so that it is centred on its screen's free area, before it
// is first shown.
inline void centreOnScreen(QWidget &window)
{
    if (QScreen *screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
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
