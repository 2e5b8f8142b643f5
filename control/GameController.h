// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "Beeper.h"
#include "GameListener.h"
#include "GameReports.h"
#include "GameRules.h"
#include "GameState.h"
#include "GameView.h"
#include "KeyStateSource.h"
#include "MessageBox.h"
#include "RandomSource.h"

#include <QObject>
#include <QTimer>

// Runs one game at a time in the main window: start, pause, stop, the
// countdown, the keyboard poll and the question before closing. It owns the
// game's values (GameState and LastGame), the rules and reports that work on
// them, and the two timers; the window, the message boxes, the beeper, the
// keyboard and the random source are lent to it. A game is running exactly
// while the countdown timer is active, and idle and paused are told apart by
// what the window shows; its one flag says that the end-of-game report is up.
class GameController : public QObject, private GameListener {
    Q_OBJECT

public:
    static constexpr int tickMilliseconds = 1000;

    GameController(GameView &view, MessageBoxService &boxes, Beeper &beeper, KeyStateSource &keys,
                   RandomSource &random, QObject *parent = nullptr);

    // The window has loaded: put the controls in their idle state and set up
    // the first game.
    void load();

    void startGame();
    void startFromMenu();
    void togglePause();
    void stopGame();
    void countdownTick();
    // Whether the main window may close now. Asks first while a game runs.
    bool confirmClose();

    void guessHigher();
    void guessLower();
    void bankScore();
    void showHelp();
    void showLastScore();

    void pollKeys();
    // Asks for a key poll on the next turn of the event loop; the key-state
    // source calls it after every change of a game key.
    void schedulePoll();
    void releaseGuessFocus();

    bool isRunning() const { return m_countdown.isActive(); }
    // The end-of-game report is up: the game is over, its figures not yet
    // cleared from the window.
    bool isReporting() const { return m_reporting; }
    const GameState &state() const { return m_state; }
    const LastGame &lastGame() const { return m_lastGame; }
    const QTimer &countdownTimer() const { return m_countdown; }
    const QTimer &keyPollTimer() const { return m_keyPoll; }

private:
    void presentNumberShown(int16_t number) override;
    void guessMarkerShown(GuessOutcome outcome) override;
    void rungLit(int16_t ladderPoints) override;
    void lastScoreItemShown(const std::string &caption) override;

    void startCountdown();
    void setGuessButtonsEnabled(bool enabled);
    void setPauseCaptions(const QString &caption);
    void hideMarkers();
    void showScores();
    void guessed(const GameState &before, bool right);
    void say(News news, const std::string &text);

    GameView &m_view;
    MessageBoxService &m_boxes;
    Beeper &m_beeper;
    KeyStateSource &m_keys;
    GameState m_state;
    LastGame m_lastGame;
    GameRules m_rules;
    GameReports m_reports;
    // One tick a second while a game runs (tmrTime).
    QTimer m_countdown;
    // One poll of the game keys after each change of their state (tmrGetKey).
    QTimer m_keyPoll;
    bool m_reporting = false;
};
