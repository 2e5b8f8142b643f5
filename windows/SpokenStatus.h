// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameView.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

// Tells a screen reader what just happened in the game, without moving the
// keyboard focus and without anything to see.
//
// The news goes out as a notification in a status bar, the way the desktop's
// accessibility layer carries status messages: an empty, invisible status
// bar in the window holds a notification object, and each piece of news is
// that notification shown again with the news as its name. Screen readers
// speak a notification when it is shown, whatever has the focus, and one in
// a status bar without announcing its role.
//
// News that comes quicker than a short settling time is merged into one
// utterance: the latest of the game's news, then the latest of the clock's.
// A player who presses keys faster than speech hears the newest state, not a
// queue of old ones.
class SpokenStatus final : public QObject {
    Q_OBJECT

public:
    static constexpr int settleMilliseconds = 100;

    // Puts the status bar into host, the window's central widget.
    explicit SpokenStatus(QWidget *host);

    void say(News news, const QString &text);
    // Speaks what is waiting to settle now, before a box takes the screen.
    void flush();

private:
    void speak();

    QWidget *m_bar = nullptr;
    QWidget *m_notice = nullptr;
    QTimer m_settle;
    QString m_game;
    QString m_clock;
};
