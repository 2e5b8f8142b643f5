// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QIcon>

namespace AppIcon {

// The game's window icon, each size read only when a window asks for it.
QIcon icon();

} // namespace AppIcon
