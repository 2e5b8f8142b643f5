// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QScreen>
#include <QWidget>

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
