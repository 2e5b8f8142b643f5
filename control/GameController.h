// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "Beeper.h"
#include "GameListener.h"
#include "GamePhase.h"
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
// them, the two timers and the game's phase; the window, the message boxes,
// the beeper, the keyboard and the random source are lent to it. The phase
// says what the player may do (GamePhase.h): each operation moves it on, and
// the window's controls follow it. The countdown runs exactly while the phase
// is running.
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

    GamePhase phase() const { return m_phase; }
    bool isRunning() const { return m_phase == GamePhase::running; }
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
    // Moves to phase and shows it: the controls enabled for what it allows,
    // the pause captions, the present number and the markers.
    void enter(GamePhase phase);
    bool allows(bool PhaseAllows::*what) const { return allowedIn(m_phase).*what; }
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
    GamePhase m_phase = GamePhase::idle;
    // One tick a second while a game runs (tmrTime).
    QTimer m_countdown;
    // One poll of the game keys after each change of their state (tmrGetKey).
    QTimer m_keyPoll;
};
