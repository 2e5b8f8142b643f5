// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AppIcon.h"
#include "DeferredIcon.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

#include <future>
#include <utility>
#include <vector>

namespace {

// Qt 6.4 decodes every picture the moment it is added to an icon. The game
// sets its icon before the first window is built, and under Wayland nothing
// may ever ask for it (the compositor takes the icon from the menu entry):
// the icon knows its sizes from the file names and decodes the pictures the
// first time one is wanted. On X11 the window takes every size to the
// window manager as it is made, just before it is first shown: there the
// pictures are decoded on a thread of their own from the start, while the
// window is built, and wanted by the time they are done.
using Files = std::vector<std::pair<QString, QSize>>;

// The pictures are PNG files of our own: read as such, without asking each
// image format plugin of the toolkit whether it reads them better, which
// loads every plugin there is.
QImage decode(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

std::vector<QImage> decodeAll(const Files &files)
{
    std::vector<QImage> images;
    for (const auto &file : files)
        images.push_back(decode(file.first));
    return images;
}

QIcon assemble(const Files &files, const std::vector<QImage> &decoded)
{
    QIcon icon;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto &[path, size] = files[i];
        const QImage picture = i < decoded.size() ? decoded[i] : decode(path);
        // A picture is added as adding its file would add it: a file whose
        // picture is not the size its name says adds none.
        if (picture.size() == size)
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

} // namespace

namespace AppIcon {

QIcon icon()
{
    // Every size the build put into the program, those a window takes. The
    // size is read from the name (klimbo-<size>.png).
    // The names are matched by hand: a name filter would build a regular
    // expression, a cost of its own at every start.
    Files files;
    const QString prefix = QStringLiteral("klimbo-");
    const QString suffix = QStringLiteral(".png");
    QDirIterator pngs(QStringLiteral(":/icons"), QDir::Files);
    while (pngs.hasNext()) {
        const QString path = pngs.next();
        const QString name = pngs.fileName();
        if (!name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        const int size = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).toInt();
        files.emplace_back(path, QSize(size, size));
    }
    if (files.empty())
        return {};
    QList<QSize> sizes;
    for (const auto &file : files)
        sizes.append(file.second);
    std::shared_future<std::vector<QImage>> ahead;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        ahead = std::async(std::launch::async, decodeAll, files).share();
    return DeferredIcon::make(
        [files, ahead] { return assemble(files, ahead.valid() ? ahead.get() : std::vector<QImage>{}); },
        sizes);
}

} // namespace AppIcon
