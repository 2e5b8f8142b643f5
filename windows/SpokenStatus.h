// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameView.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

// Tells a screen reader what just happened in the game, without moving the
// keyboard focus and without anything to see.
//
// The news goes out as a notification in a status bar, the way the desktop's
// accessibility layer carries status messages: a status bar in the window
// holds a notification object with one label in it, and each piece of news
// is the label's words with the notification announced as shown. Screen
// readers speak a notification when it is shown, whatever has the focus, and
// one in a status bar without announcing its role; they take its braille and
// their list of past messages from the labels in it. Nothing is ever drawn:
// the bar is a single pixel in the window's corner that paints nothing, the
// notification stays hidden and only the accessibility event goes out, so
// news costs no paint, and with nobody listening it costs nothing at all.
//
// The bar itself is there to be found: a screen reader's status-bar command
// reads what the window puts into it beside the notification (see
// showState()), and a review of the window meets it in the bottom corner.
//
// News that comes quicker than a short settling time is merged into one
// utterance: the latest of the game's news, then the latest of the clock's.
// A player who presses keys faster than speech hears the newest state, not a
// queue of old ones. A screen reader stops its speech at each key it hears
// but never at news, and it hears a key before the game acts on it; so news
// told just before a newer key would be spoken whole after that key, with
// the newer news queued behind it. Instead the label takes the game's newest
// words at once, and a screen reader still fetching the earlier news reads
// those; when they have been read that way they are not told again.
class SpokenStatus final : public QObject {
    Q_OBJECT

public:
    static constexpr int settleMilliseconds = 100;

    // Puts the status bar into host, the window's central widget, in its
    // bottom right-hand corner.
    explicit SpokenStatus(QWidget *host);

    // Puts a label into the status bar that a screen reader's status-bar
    // command reads, beside the hidden notification: its words are made
    // when asked for, so they are always current and cost nothing until then.
    void showState(std::function<QString()> words);

    void say(News news, const QString &text);
    // Speaks what is waiting to settle now, before a box takes the screen.
    void flush();

    // The words of the last news told, as the notification's label holds them.
    QString lastTold() const;

    // Offscreen there is no accessibility bus and so never a listener; a test
    // that hears the news through told() asks for it to be told regardless.
    void tellWithoutListener() { m_tellWithoutListener = true; }

signals:
    // Each time news goes out to the accessibility bus.
    void told(const QString &words);

private:
    bool listened() const;
    void speak();
    void setWords(const QString &words);
    void wordsRead();
    QString merged() const;

    QWidget *m_bar = nullptr;
    QWidget *m_notice = nullptr;
    QWidget *m_words = nullptr;
    QTimer m_settle;
    QString m_game;
    QString m_clock;
    bool m_tellWithoutListener = false;
    // Counts the game's news; the count when a screen reader first read the
    // label after the last notification, -1 once that has been told.
    long m_gameNews = 0;
    long m_readAtNews = -1;
    bool m_awaitingRead = false;
};
