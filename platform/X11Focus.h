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
