// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QIcon>

namespace AppIcon {

// The game's window icon, each size read only when a window asks for it,
// or on X11, where the first window asks as it is made, read beforehand on
// a thread of its own. Once the application object is made.
QIcon icon();

} // namespace AppIcon
