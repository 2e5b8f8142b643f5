// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QString>

class QKeySequence;

// The items of the game's drop-down menus as assistive technology meets them,
// with their shortcut keys where a screen reader looks for them. The
// toolkit's own menu items give the shortcut as the whole key binding, which
// a screen reader does not speak; given as the accelerator, the third part
// of the binding, it reads "Stop F3".
namespace MenuItemAccessibility {

// Once for the program, before the menus are first explored.
void registerAccessibility();

// The key binding of an item with this shortcut: ";;F3", or empty.
QString keyBinding(const QKeySequence &shortcut);

} // namespace MenuItemAccessibility
