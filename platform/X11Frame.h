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

// Where the window manager would not say beforehand (KWin does not), calls
// placeFramed once, as soon as the toolkit knows the frame of the window
// just shown, within its first moments on the screen: the window can then
// be placed again, frame and all, before the player has moved it. On X11
// only.
void onceFrameKnown(QWidget &window, void (*placeFramed)(QWidget &));

// Keeps the toolkit's idea of where a shown window stands true to the X
// server's for the window's first moments on the screen. A window manager
// that frames a borderless window without telling it of the frame's move
// (openbox) leaves the toolkit believing the window at the screen's corner,
// and every accessible place in it wrong (evilwm leaves a box's place one
// border's width off); the window is then told its true place, which the toolkit
// takes in at once. On X11 only.
void keepPlaceTrue(QWidget &window);
