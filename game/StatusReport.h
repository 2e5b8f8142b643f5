// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameState.h"

#include <string>

// The words of the status key: the whole state of the window at one moment,
// for a player who cannot see it. Only what the window shows is said: the
// present number never, since it is hidden while paused and its own news
// gives it out while the game runs.
namespace StatusReport {

enum class Moment { idle, running, paused, reporting };

// "42 seconds left. Score 600. Total 900. Rung 300." while the game runs,
// with "Paused. " or "No game running. " in front in those moments; while
// the end-of-game report is up, the report's score: "Game over. Your score
// is 900."
std::string describe(const GameState &state, Moment moment);

} // namespace StatusReport
