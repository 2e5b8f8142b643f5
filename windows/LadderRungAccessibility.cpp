// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "LadderRungAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>

namespace {

// Keeps each rung's light as a dynamic property on the label, from which the accessible name is
// built at every query. The property does double duty: its value is the light, and its mere
// presence tells the factory that a label is a rung.
constexpr const char *litProperty = "klimboRungLit";

class RungAccessibility final : public QAccessibleWidget {
public:
    explicit RungAccessibility(QLabel *rung)
        : QAccessibleWidget(rung, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const auto *rung = static_cast<const QLabel *>(widget());
        // A name set on the label itself wins, and is returned without the light.
        if (!rung->accessibleName().isEmpty())
            return rung->accessibleName();
        return LadderRungAccessibility::isLit(*rung) ? rung->text() + QStringLiteral(", lit") : rung->text();
    }
};

QAccessibleInterface *rungAccessibility(const QString &className, QObject *object)
{
    // mark() stores false, which still counts as valid, so an unlit rung passes while an unmarked
    // label gets null and is left to the other factories.
    if (className != QLatin1String("QLabel") || !object->property(litProperty).isValid())
        return nullptr;
    return new RungAccessibility(static_cast<QLabel *>(object));
}

} // namespace

void LadderRungAccessibility::mark(QLabel &rung)
{
    static const bool registered = [] {
        QAccessible::installFactory(rungAccessibility);
        return true;
    }();
    (void)registered;
    rung.setProperty(litProperty, false);
}

void LadderRungAccessibility::setLit(QLabel &rung, bool lit)
{
    rung.setProperty(litProperty, lit);
}

bool LadderRungAccessibility::isLit(const QLabel &rung)
{
    return rung.property(litProperty).toBool();
}
