// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "GameReports.h"

#include "ReportTexts.h"

// Builds each text with ReportTexts, shows it through the message-box service and waits for the
// answer. Ending a game also works out the success rate and copies the figures from the shared
// GameState to LastGame, which showLastScore reads later.
GameReports::GameReports(GameState &state, LastGame &last, MessageBoxService &boxes, GameListener &listener)
    : m_state(state)
    , m_last(last)
    , m_boxes(boxes)
    , m_listener(listener)
{
}

void GameReports::reportGame()
{
    // With nothing banked the rate keeps the 0 of a fresh state. This also avoids dividing 0 by 0
    // when no guess was played.
    if (m_state.totalScore != 0)
        m_state.successRate = ReportTexts::successRate(
            {.totalScore = m_state.totalScore, .couldHaveScored = m_state.couldHaveScored});

    // Cancel, the detailed report's default, shows the same report again.
    const Message report = ReportTexts::endOfGameReport(m_state);
    while (m_boxes.ask(report) == MessageAnswer::Cancel) {
    }

    // A copy is needed because stopGame resets m_state as soon as this returns.
    m_last = LastGame{.lastScore = m_state.totalScore,
                      .lastCouldHave = m_state.couldHaveScored,
                      .lastSuccessRate = m_state.successRate,
                      .lastGuessCount = m_state.guessCount,
                      .lastRightCount = m_state.rightCount,
                      .lastWrongCount = m_state.wrongCount,
                      .lastRightFromHigher = m_state.rightFromHigher,
                      .lastWrongFromHigher = m_state.wrongFromHigher};
    m_listener.lastScoreItemShown(ReportTexts::lastScoreCaption(m_last.lastScore));
}

void GameReports::showLastScore()
{
    m_boxes.ask(ReportTexts::lastGameReport(m_last));
}

void GameReports::showHelp()
{
    m_boxes.ask(ReportTexts::help());
}
