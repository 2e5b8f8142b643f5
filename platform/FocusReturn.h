// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

class QWidget;

// Gives the keyboard back to a window of the game once a box or the About
// window in front of it has closed, so the game's keys act again at once.
// Under an X11 window manager whose focus follows the mouse nothing else
// would take the focus, and some of them drop a request made while the
// closed window is still on its way out: there the request is made again a
// few times in the next moment. A Wayland compositor is asked once.
void giveBackFocus(QWidget *window);
