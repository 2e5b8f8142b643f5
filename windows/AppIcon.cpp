// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AppIcon.h"

#include <QDirIterator>
#include <QFileInfo>

namespace AppIcon {

QIcon icon()
{
    // Every size the build put into the program, those a window takes. The
    // size is read from the name (klimbo-<size>.png) so that no picture is
    // decoded before the desktop asks for it.
    QIcon icon;
    QDirIterator pngs(QStringLiteral(":/icons"), {QStringLiteral("klimbo-*.png")}, QDir::Files);
    while (pngs.hasNext()) {
        const QString path = pngs.next();
        const int size = QFileInfo(path).completeBaseName().section(QLatin1Char('-'), -1).toInt();
        icon.addFile(path, QSize(size, size));
    }
    return icon;
}

} // namespace AppIcon
