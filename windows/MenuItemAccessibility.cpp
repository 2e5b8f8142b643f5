// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "MenuItemAccessibility.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace {

// The menu whose drop-down list holds the action, if it is there.
QMenu *dropDownOf(QObject *object)
{
    auto *action = qobject_cast<QAction *>(object);
    // An action that opens a submenu is left out: MenuItem reports no children, so the submenu's
    // items could not be reached through it.
    if (!action || action->menu())
        return nullptr;
    for (QObject *owner : action->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            return menu;
    return nullptr;
}

// A single "&" goes and a doubled one becomes a literal: "&Stop" gives "Stop", and "Q&&A" loses
// the "&" at 1, resumes the search at 2 and ends as "Q&A".
QString withoutMnemonic(QString text)
{
    // "&&" leaves one "&", which the next search then steps over.
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1))
        text.remove(at, 1);
    return text;
}

// A leaf of the accessibility tree, with the menu as its parent. It needs both objects: the words,
// shortcut and enabled state come from the action, the place and the highlight from the menu.
class MenuItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItem(QMenu *menu, QAction *action)
        : m_menu(menu)
        , m_action(action)
    {
    }

    bool isValid() const override { return m_menu && m_action; }
    QObject *object() const override { return m_action; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: return withoutMnemonic(m_action->text());
        case QAccessible::Accelerator: return m_action->shortcut().toString(QKeySequence::NativeText);
        default: return {};
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The geometry is in the menu's own coordinates, so the corner is mapped to the screen;
        // the size carries over unchanged.
        const QRect local = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !m_action->isVisible() || !m_menu->isVisible();
        // The menu's highlighted item counts as the focused one, since an action is no widget and
        // cannot hold the keyboard focus.
        s.focused = m_menu->activeAction() == m_action;
        s.disabled = m_action->isSeparator() || !m_action->isEnabled();
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the conversion to void *: the action interface is the second base,
        // so its address may differ from this.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        // Listed while disabled too, so that its keys can still be read.
        if (!isValid() || m_action->isSeparator())
            return {};
        return {pressAction()};
    }

    void doAction(const QString &actionName) override
    {
        // actionNames() offers the press for a disabled item as well, so the enabled state is
        // tested here, at the moment of the press.
        if (actionName == pressAction() && isValid() && m_action->isEnabled())
            m_action->trigger();
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName != pressAction() || !isValid())
            return {};
        const QString binding = MenuItemAccessibility::keyBinding(m_action->shortcut());
        return binding.isEmpty() ? QStringList() : QStringList{binding};
    }

private:
    // Guarded pointers: each turns null when its object is destroyed, which is how isValid() can
    // tell that an interface has outlived its menu or action.
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

QAccessibleInterface *menuItemAccessibility(const QString &, QObject *object)
{
    // The cast below rests on this call: a menu comes back only for an object already found to be
    // a QAction. Null leaves the object to the other factories.
    QMenu *menu = dropDownOf(object);
    return menu ? new MenuItem(menu, static_cast<QAction *>(object)) : nullptr;
}

} // namespace

namespace MenuItemAccessibility {

void registerAccessibility()
{
    static const bool registered = [] {
        QAccessible::installFactory(menuItemAccessibility);
        return true;
    }();
    (void)registered;
}

QString keyBinding(const QKeySequence &shortcut)
{
    // Without this an item with no shortcut would yield a bare ";;"; the empty string lets
    // keyBindingsForAction() return an empty list.
    if (shortcut.isEmpty())
        return {};
    // <mnemonic>;<the keys that reach it through the menus>;<accelerator>
    return QStringLiteral(";;") + shortcut.toString(QKeySequence::PortableText);
}

} // namespace MenuItemAccessibility
