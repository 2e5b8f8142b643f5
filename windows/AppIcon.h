// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QIcon>

namespace AppIcon {

// The game's icon in every size it is rendered in, each read only when a
// window asks for it.
QIcon icon();

} // namespace AppIcon
