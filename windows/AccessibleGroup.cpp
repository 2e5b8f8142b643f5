// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AccessibleGroup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>

namespace {

constexpr const char *groupProperty = "klimboAccessibleGroup";

QAccessibleInterface *groupAccessibility(const QString &className, QObject *object)
{
    // Null hands the object on to Qt's other factories, so unmarked frames keep their usual
    // interface.
    if (className != QLatin1String("QFrame") || !object->property(groupProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
}

} // namespace

void AccessibleGroup::mark(QFrame &frame)
{
    // A static initialiser runs once, so marking many frames installs the factory a single time.
    static const bool registered = [] {
        QAccessible::installFactory(groupAccessibility);
        return true;
    }();
    (void)registered;
    // Qt caches an interface once made, so a mark set afterwards would go unread.
    frame.setProperty(groupProperty, true);
}
