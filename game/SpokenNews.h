// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameListener.h"
#include "GameState.h"

#include <string>

// What a screen reader says while a game runs, for a player who plays by
// ear. Each text is one short utterance; the present number comes first,
// since it is what the next guess depends on, and the ladder is left out:
// the score says how far it has climbed.
namespace SpokenNews {

// "Go. 7." when a game starts, "Resumed. 7." after a pause.
std::string started(const GameState &state);
std::string resumed(const GameState &state);
std::string paused();

// "7. Right. Score 300." or "2. Wrong. Score 0."; a guess that reached the
// top rung was banked with it: "8. Right. Banked. Total 3600."
std::string guessed(const GameState &after, GuessOutcome outcome, bool banked);
// "Banked. Total 900." after the player banked.
std::string banked(const GameState &after);
// "5 seconds." down to "1 second." in the last five seconds; nothing else.
std::string secondsLeft(const GameState &state);

} // namespace SpokenNews
