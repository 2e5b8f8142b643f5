// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AppIcon.h"

namespace AppIcon {

QIcon icon()
{
    QIcon icon;
    // Title bars and task switchers take these; larger sizes would be sent to
    // the display before the window maps and slow every start-up, and docks
    // take the installed theme icon instead.
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/klimbo-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace AppIcon
