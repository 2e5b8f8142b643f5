// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AppIcon.h"

#include <QDirIterator>
#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Qt 6.4 decodes every picture the moment it is added to an icon. The game
// sets its icon before the first window is built, and under Wayland nothing
// may ever ask for it (the compositor takes the icon from the menu entry):
// this engine knows the sizes from the file names and decodes the pictures
// the first time one is wanted.
class OnDemandIconEngine final : public QIconEngine {
public:
    explicit OnDemandIconEngine(std::vector<std::pair<QString, QSize>> files)
        : m_files(std::move(files))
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

    QIconEngine *clone() const override { return new OnDemandIconEngine(m_files); }

private:
    QIcon &loaded()
    {
        if (!m_icon) {
            m_icon = std::make_unique<QIcon>();
            for (const auto &[path, size] : m_files)
                m_icon->addFile(path, size);
        }
        return *m_icon;
    }

    std::vector<std::pair<QString, QSize>> m_files;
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
    std::vector<std::pair<QString, QSize>> files;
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
    return QIcon(new OnDemandIconEngine(std::move(files)));
}

} // namespace AppIcon
