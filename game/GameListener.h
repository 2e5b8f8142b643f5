// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <cstdint>
#include <string>

enum class GuessOutcome { Right, Wrong };

// What the rules and reports tell the window, one call per visible change.
// Every call comes before any message box of the same operation opens, so the
// window can have it painted while the box waits.
class GameListener {
public:
    virtual ~GameListener() = default;
    virtual void presentNumberShown(int16_t number) = 0;
    virtual void guessMarkerShown(GuessOutcome outcome) = 0;
    // Exactly one rung is lit after every ladder refresh; none before the first.
    virtual void rungLit(int16_t ladderPoints) = 0;
    virtual void lastScoreItemShown(const std::string &caption) = 0;
};
