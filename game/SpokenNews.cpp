// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "SpokenNews.h"

namespace SpokenNews {

namespace {

// The full stop is part of the text, so what follows brings its own leading space, as the verdicts
// in guessed do.
std::string number(const GameState &state)
{
    return std::to_string(state.presentNumber) + ".";
}

std::string total(const GameState &state)
{
    return "Banked. Total " + std::to_string(state.totalScore) + ".";
}

} // namespace

std::string started(const GameState &state)
{
    return "Go. " + number(state);
}

std::string resumed(const GameState &state)
{
    return "Resumed. " + number(state);
}

std::string paused()
{
    return "Paused.";
}

std::string guessed(const GameState &after, GuessOutcome outcome, bool banked)
{
    // Any outcome but Right is worded as Wrong.
    const std::string judged = number(after) + (outcome == GuessOutcome::Right ? " Right. " : " Wrong. ");
    // A banked guess gives the total in place of the current score, worded just as banked words
    // it.
    if (banked)
        return judged + total(after);
    return judged + "Score " + std::to_string(after.currentScore) + ".";
}

std::string banked(const GameState &after)
{
    return total(after);
}

std::string secondsLeft(const GameState &state)
{
    // Outside 1 to warnedSeconds the text is empty, so 0 gives nothing.
    if (state.secondsLeft < 1 || state.secondsLeft > GameState::warnedSeconds)
        return {};
    return std::to_string(state.secondsLeft) + (state.secondsLeft == 1 ? " second." : " seconds.");
}

} // namespace SpokenNews
