// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

class QMessageBox;
class QWidget;

// At a large scale factor a box of many lines is taller than the screen, and
// its buttons end up below it. This makes the box fit the screen its owner
// is on as it is shown: wider first, where the screen has room, so that its
// text takes fewer lines; and where that is not enough, the text scrolls in
// a part of its own above the buttons, which stay in view.
namespace ScreenFit {
void fitWhenShown(QMessageBox &box, QWidget *owner);
}
