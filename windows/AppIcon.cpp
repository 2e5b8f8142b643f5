// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AppIcon.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Qt 6.4 decodes every picture the moment it is added to an icon. The game
// sets its icon before the first window is built, and under Wayland nothing
// may ever ask for it (the compositor takes the icon from the menu entry):
// this engine knows the sizes from the file names and decodes the pictures
// the first time one is wanted. On X11 the window takes every size to the
// window manager as it is made, just before it is first shown: there the
// pictures are decoded on a thread of their own from the start, while the
// window is built, and wanted by the time they are done.
using Files = std::vector<std::pair<QString, QSize>>;
using Decoded = std::shared_future<std::vector<QImage>>;

std::vector<QImage> decode(const Files &files)
{
    std::vector<QImage> images;
    for (const auto &file : files)
        images.push_back(QImageReader(file.first, "png").read());
    return images;
}

class OnDemandIconEngine final : public QIconEngine {
public:
    explicit OnDemandIconEngine(Files files, Decoded ahead = {})
        : m_files(std::move(files))
        , m_ahead(std::move(ahead))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto &file : m_files)
            sizes.append(file.second);
        return sizes;
    }

    bool isNull() override { return m_files.empty(); }

    QString key() const override { return QStringLiteral("OnDemandIconEngine"); }

    QIconEngine *clone() const override { return new OnDemandIconEngine(m_files, m_ahead); }

private:
    QIcon &loaded()
    {
        if (!m_icon) {
            m_icon = std::make_unique<QIcon>();
            const std::vector<QImage> *decoded = m_ahead.valid() ? &m_ahead.get() : nullptr;
            for (std::size_t i = 0; i < m_files.size(); ++i) {
                const auto &[path, size] = m_files[i];
                // A picture is added as adding its file would add it.
                if (decoded && (*decoded)[i].size() == size)
                    m_icon->addPixmap(QPixmap::fromImage((*decoded)[i]));
                else
                    m_icon->addFile(path, size);
            }
        }
        return *m_icon;
    }

    Files m_files;
    Decoded m_ahead;
    std::unique_ptr<QIcon> m_icon;
};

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
    Decoded ahead;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        ahead = std::async(std::launch::async, decode, files).share();
    return QIcon(new OnDemandIconEngine(std::move(files), std::move(ahead)));
}

} // namespace AppIcon
