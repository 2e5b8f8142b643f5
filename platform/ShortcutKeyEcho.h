// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QObject>
#include <QString>

// Lets a screen reader hear the keys that are the game's shortcuts.
//
// A screen reader stops its speech at every key it hears, and the toolkit
// tells it of each key press before acting on it, except a press its
// shortcuts take: F1 to F5, Ctrl+F4, Ctrl+Q and the Alt access keys were
// never heard, so stale speech ran on after them. Installed on the
// application, this tells the accessibility bus of each such press as the
// toolkit tells of any other, at the moment the shortcut acts.
class ShortcutKeyEcho final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Press {
        quint32 keysym = 0;
        quint32 scanCode = 0;
        quint32 modifiers = 0;
        quint64 timestamp = 0;
        QString name;
        bool isText = false;
    };

    void tell(const Press &press) const;

    Press m_pending;
    bool m_hasPending = false;
};
