// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <cstdint>

// Every value of one game in the main window. The widths are part of the
// game: counters and scores are 16-bit, the two running totals 32-bit.
struct GameState {
    // A game's length in seconds of running time.
    static constexpr int16_t gameSeconds = 60;
    // The last seconds are warned of: each tick down from this many beeps,
    // and each second left from this many down to one is spoken.
    static constexpr int16_t warnedSeconds = 5;

    int16_t presentNumber = 0;
    int16_t nextNumber = 0;
    int16_t firstDraw = 0;
    int32_t couldHaveScored = 0;
    int16_t ladderPoints = 0;
    int16_t currentScore = 0;
    int16_t successRate = 0;
    int16_t guessCount = 0;
    int16_t rightCount = 0;
    int16_t wrongCount = 0;
    int16_t rightFromHigher = 0;
    int16_t wrongFromHigher = 0;
    int32_t totalScore = 0;
    int16_t secondsLeft = gameSeconds;
};

// The figures of the last finished game, kept for the Last Score menu item.
struct LastGame {
    int32_t lastScore = 0;
    int32_t lastCouldHave = 0;
    int16_t lastSuccessRate = 0;
    int16_t lastGuessCount = 0;
    int16_t lastRightCount = 0;
    int16_t lastWrongCount = 0;
    int16_t lastRightFromHigher = 0;
    int16_t lastWrongFromHigher = 0;
};
