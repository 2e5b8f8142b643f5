// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "StatusReport.h"

namespace StatusReport {

namespace {

std::string figures(const GameState &state)
{
    // Only 1 takes the singular, so 0 reads "0 seconds left."; the space at the end parts it from
    // the score.
    const std::string seconds =
        std::to_string(state.secondsLeft) + (state.secondsLeft == 1 ? " second left. " : " seconds left. ");
    return seconds + "Score " + std::to_string(state.currentScore) + ". Total " + std::to_string(state.totalScore)
        + ". Rung " + std::to_string(state.ladderPoints) + ".";
}

} // namespace

std::string describe(const GameState &state, Moment moment)
{
    switch (moment) {
    case Moment::running: return figures(state);
    case Moment::paused: return "Paused. " + figures(state);
    case Moment::idle: return "No game running. " + figures(state);
    // The one moment told without figures: the total alone stands as the score.
    case Moment::reporting: return "Game over. Your score is " + std::to_string(state.totalScore) + ".";
    }
    // Reached only by a value outside the named moments, which would otherwise run off the end
    // without a return.
    return figures(state);
}

} // namespace StatusReport
