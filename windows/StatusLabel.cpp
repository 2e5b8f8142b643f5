// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "StatusLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <utility>

namespace {

// Stands between a StatusLabel and the screen reader: the name is made by calling words() at each
// request, with nothing cached, while other texts come from QAccessibleWidget.
class StatusLabelAccessibility final : public QAccessibleWidget {
public:
    explicit StatusLabelAccessibility(StatusLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<StatusLabel *>(widget())->words();
        return QAccessibleWidget::text(t);
    }

    // The label names its buddy, as any label does.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        // match is a set of flags, so the buddy is added only when Labelled is among the relations
        // asked for.
        if (match & QAccessible::Labelled) {
            if (QWidget *buddy = static_cast<QLabel *>(widget())->buddy())
                found.append({QAccessible::queryAccessibleInterface(buddy), QAccessible::Labelled});
        }
        return found;
    }
};

QAccessibleInterface *statusLabelAccessibility(const QString &className, QObject *object)
{
    // Null leaves the object to Qt's other factories. The string must equal the class name in the
    // meta-object: if the class were renamed without it, Qt's own label interface would answer and
    // words() would go unread.
    if (className != QLatin1String("StatusLabel") || !object->isWidgetType())
        return nullptr;
    return new StatusLabelAccessibility(static_cast<StatusLabel *>(object));
}

} // namespace

StatusLabel::StatusLabel(std::function<QString()> words, QWidget *parent)
    : QLabel(parent)
    , m_words(std::move(words))
{
    // The static's initializer runs once, at the first label built, so further labels don't
    // install the factory again.
    static const bool registered = [] {
        QAccessible::installFactory(statusLabelAccessibility);
        return true;
    }();
    (void)registered;
}
