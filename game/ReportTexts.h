// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameState.h"
#include "MessageBox.h"

#include <cstdint>
#include <string>

// The words of the game's reports and help, as pure functions of the figures.
namespace ReportTexts {

inline constexpr const char *lineBreak = "\r\n";

// What was banked against what every right guess banked at once would have
// given; named, so the two cannot swap places at a call.
struct Scores {
    int32_t totalScore = 0;
    int32_t couldHaveScored = 0;
};

// T x 100 / H in double precision, rounded half to even (12.5 gives 12).
int16_t successRate(Scores scores);

// The end-of-game report for the figures in state, successRate included.
Message endOfGameReport(const GameState &state);
Message lastGameReport(const LastGame &last);
Message help();
std::string lastScoreCaption(int32_t lastScore);

} // namespace ReportTexts
