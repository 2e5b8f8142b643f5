// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AppIcon.h"

namespace AppIcon {

QIcon icon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/klimbo-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace AppIcon
