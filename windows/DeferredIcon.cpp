// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <memory>
#include <optional>
#include <utility>

namespace {

// Forwards painting and pixmap requests to a real icon that built() makes on first need and keeps
// in a slot shared between clones. Size and null queries are answered from m_sizes when it has
// entries, so they leave the icon unbuilt.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(std::function<QIcon()> build, QList<QSize> sizes)
        : m_build(std::move(build))
        , m_sizes(std::move(sizes))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        built().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return built().pixmap(size, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return built().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // The listed sizes are given for every mode and state alike.
        return m_sizes.isEmpty() ? built().availableSizes(mode, state) : m_sizes;
    }

    bool isNull() override { return m_sizes.isEmpty() && built().isNull(); }

    QString key() const override { return QStringLiteral("DeferredIconEngine"); }

    // A copy shares the building and what it built: an icon is copied
    // wherever it is handed on, and one decoding serves them all.
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon &built()
    {
        // Tests whether the slot is filled, not whether the icon is usable: a null icon from
        // m_build is kept too, and the build is not run again.
        if (!m_icon->has_value())
            m_icon->emplace(m_build());
        return **m_icon;
    }

    std::function<QIcon()> m_build;
    QList<QSize> m_sizes;
    // Allocated empty up front, so a clone taken before the first drawing still sees what another
    // copy builds later.
    std::shared_ptr<std::optional<QIcon>> m_icon = std::make_shared<std::optional<QIcon>>();
};

} // namespace

namespace DeferredIcon {

QIcon make(std::function<QIcon()> build, QList<QSize> sizes)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new DeferredIconEngine(std::move(build), std::move(sizes)));
}

} // namespace DeferredIcon
