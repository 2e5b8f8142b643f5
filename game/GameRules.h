// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameListener.h"
#include "GameState.h"
#include "RandomSource.h"

// The rules of one game: drawing numbers, judging guesses, the points ladder
// and banking. It works on a GameState it does not own and reports every
// visible change to a listener, so it runs the same under a window or a test:
//
//     GameState state;
//     GameRules rules(state, random, listener);
//     rules.initialiseGame();   // once, when the window loads
//     rules.drawNumbers();      // a game starts
//     if (rules.guessHigher()) { /* climbed a rung */ }
//     rules.bankScore();
//
// The guess counters are 16-bit. A scripted player can make more guesses in a
// minute than they hold, so once they are full a guess changes nothing (and
// returns false): every figure of the report stays true to every other.
class GameRules {
public:
    static constexpr int16_t rungStep = 100;
    static constexpr int16_t topRung = 800;

    GameRules(GameState &state, RandomSource &random, GameListener &listener);

    void initialiseGame();
    void drawNumbers();
    bool guessHigher();
    bool guessLower();
    void bankScore();
    void refreshLadder();
    void resetGame();

private:
    enum class Direction { Higher, Lower };

    bool judge(Direction direction);
    int16_t draw();

    GameState &m_state;
    RandomSource &m_random;
    GameListener &m_listener;
};
