// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

class QWidget;

// On X11, gives the keyboard to the window when no window at all has it (the
// focus left on the root or on the pointer), and only then: the focus of
// another program is never taken. Some window managers heed a program's
// request to be activated only when a pager or the user makes it. Returns
// whether it set the focus; elsewhere it does nothing.
bool takeFocusNobodyHas(QWidget &window);

// As takeFocusNobodyHas, and also when another window of this program has
// the keyboard: handing it on between the game's own windows, from a box
// about to close to the window it belongs to, before the window manager
// lets it fall to nobody.
bool takeFocusFromNobodyOrUs(QWidget &window);

// For the next moment (settleMs), whenever the keyboard leaves the window
// for nobody (a window manager that drops it on the bare screen as another
// window of ours goes), takes it back at once. On X11 only.
void keepFocusWhileSettling(QWidget &window, int settleMs);

// The same for as long as the window is shown: a window that holds the
// keyboard for the game (the About window) gets it back whenever the window
// manager drops it on nobody.
void keepFocusWhileShown(QWidget &window);
