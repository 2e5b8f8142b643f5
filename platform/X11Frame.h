// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QMargins>

class QWidget;

// The frame an X11 window manager will draw around a window not shown yet
// (title bar and borders), asked of the window manager before the window is
// mapped, so the window can be placed frame and all. The toolkit learns the
// frame only once the window is on the screen. Empty where the window
// manager does not say (within a short wait) and off X11.
QMargins frameMarginsBeforeShow(QWidget &window);
