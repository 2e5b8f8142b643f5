// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "GameRules.h"

#include "Saturating.h"

#include <limits>

// Keeps a pair of numbers, the one shown and the one to be guessed, and raises the score along a
// ladder of 100-point steps. A guess is judged on the pair, then the ladder is refreshed and the
// hidden number becomes the shown one. The values live in the caller's GameState; the listener
// hears of numbers, markers and rungs, but not of scores. initialiseGame has to run before the
// first drawNumbers.
GameRules::GameRules(GameState &state, RandomSource &random, GameListener &listener)
    : m_state(state)
    , m_random(random)
    , m_listener(listener)
{
}

void GameRules::initialiseGame()
{
    m_random.reseedFromClock();
    m_state.presentNumber = draw();
    m_state.firstDraw = 1;
    m_state.ladderPoints = 0;
    m_state.couldHaveScored = 0;
}

void GameRules::drawNumbers()
{
    m_random.reseedFromClock();
    if (m_state.firstDraw == 1)
        m_state.firstDraw = 0; // the number drawn at load is shown first
    else
        m_state.presentNumber = m_state.nextNumber;
    m_state.nextNumber = draw();
    // One retry only: equal pairs stay possible, about one in a hundred.
    if (m_state.nextNumber == m_state.presentNumber)
        m_state.nextNumber = draw();
    m_listener.presentNumberShown(m_state.presentNumber);
}

bool GameRules::guessHigher()
{
    return judge(Direction::Higher);
}

bool GameRules::guessLower()
{
    return judge(Direction::Lower);
}

bool GameRules::judge(Direction direction)
{
    // Past the counters' limit a guess is not played at all: scoring it
    // without counting it would let the report claim more points than its
    // guesses could have been worth.
    if (m_state.guessCount == std::numeric_limits<int16_t>::max())
        return false;
    // Both comparisons are strict, so on an equal pair either guess is wrong.
    const bool right = direction == Direction::Higher ? m_state.presentNumber < m_state.nextNumber
                                                      : m_state.nextNumber < m_state.presentNumber;
    const bool fromHigher = direction == Direction::Higher;

    if (right) {
        m_state.ladderPoints += rungStep;
        m_state.currentScore += m_state.ladderPoints;
        m_listener.guessMarkerShown(GuessOutcome::Right);
        m_state.couldHaveScored = saturatingAdd(m_state.couldHaveScored, m_state.ladderPoints);
        ++m_state.rightCount;
        if (fromHigher)
            ++m_state.rightFromHigher;
    } else {
        m_state.currentScore = 0;
        // The step is added although the guess failed, to count what it would have earned: wrong
        // at 300 adds 400 to couldHaveScored, then the ladder drops to 0.
        m_state.ladderPoints += rungStep;
        m_listener.guessMarkerShown(GuessOutcome::Wrong);
        m_state.couldHaveScored = saturatingAdd(m_state.couldHaveScored, m_state.ladderPoints);
        m_state.ladderPoints = 0;
        ++m_state.wrongCount;
        if (fromHigher)
            ++m_state.wrongFromHigher;
    }
    ++m_state.guessCount;
    refreshLadder();
    // Comes after the judging because it replaces the pair.
    drawNumbers();
    return right;
}

void GameRules::bankScore()
{
    m_state.totalScore = saturatingAdd(m_state.totalScore, m_state.currentScore);
    m_state.currentScore = 0;
    // Must be 0 before refreshLadder, which calls back here at the top rung and would otherwise
    // recurse without end.
    m_state.ladderPoints = 0;
    refreshLadder();
}

void GameRules::refreshLadder()
{
    // Reaching 800 banks at once, so the listener gets rungLit(0) and never rungLit(800).
    if (m_state.ladderPoints == topRung)
        bankScore();
    m_listener.rungLit(m_state.ladderPoints);
}

void GameRules::resetGame()
{
    const int16_t present = m_state.presentNumber;
    const int16_t next = m_state.nextNumber;
    // firstDraw becomes 0 here, so the next game opens with the nextNumber kept from this one.
    m_state = GameState{};
    m_state.presentNumber = present;
    m_state.nextNumber = next;
}

int16_t GameRules::draw()
{
    // The cast cuts off the fraction, giving 0 to 9: 0.37 becomes 3 and 0.99 becomes 9.
    return static_cast<int16_t>(m_random.nextUniform() * 10.0);
}
