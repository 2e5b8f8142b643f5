// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QLabel>
#include <QString>

#include <functional>

// A label, for assistive technology only, whose name is worked out each time
// a screen reader reads it. A name set on a widget goes out as a change event
// on every change, and a listening screen reader works through each event
// whether or not it says anything; this name changes with every guess and is
// read only when the player asks, so it sends none.
class StatusLabel final : public QLabel {
    Q_OBJECT

public:
    StatusLabel(std::function<QString()> words, QWidget *parent);

    QString words() const { return m_words ? m_words() : QString(); }

private:
    std::function<QString()> m_words;
};
