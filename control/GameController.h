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
// countdown, the keyboard poll and the question before closing. It keeps no
// state of its own: a game is running exactly while the countdown timer is
// active, and idle and paused are told apart by what the window shows.
class GameController : public QObject, private GameListener {
    Q_OBJECT

public:
    static constexpr int tickMilliseconds = 1000;

    GameController(GameView &view, MessageBoxService &boxes, Beeper &beeper, KeyStateSource &keys,
                   RandomSource &random, QObject *parent = nullptr);

    // The window has loaded: put the controls in their idle state and set up
    // the first game.
    void Load();

    void StartGame();
    void StartFromMenu();
    void TogglePause();
    void StopGame();
    void CountdownTick();
    // Whether the main window may close now. Asks first while a game runs.
    bool ConfirmClose();

    void GuessHigher();
    void GuessLower();
    void BankScore();
    void ShowHelp();
    void ShowLastScore();

    void PollKeys();
    // Asks for a key poll on the next turn of the event loop; the key-state
    // source calls it after every change of a game key.
    void schedulePoll();
    void ReleaseGuessFocus();

    bool isRunning() const { return m_tmrTime.isActive(); }
    const GameState &state() const { return m_state; }
    const LastGame &lastGame() const { return m_lastGame; }
    const QTimer &countdownTimer() const { return m_tmrTime; }
    const QTimer &keyPollTimer() const { return m_tmrGetKey; }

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

    GameView &m_view;
    MessageBoxService &m_boxes;
    Beeper &m_beeper;
    KeyStateSource &m_keys;
    GameState m_state;
    LastGame m_lastGame;
    GameRules m_rules;
    GameReports m_reports;
    QTimer m_tmrTime;
    QTimer m_tmrGetKey;
};
