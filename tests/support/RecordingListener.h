// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameListener.h"

#include <optional>
#include <string>
#include <vector>

// Keeps what the rules showed, as the window would: the latest of each.
class RecordingListener final : public GameListener {
public:
    void presentNumberShown(int16_t number) override
    {
        shownNumbers.push_back(number);
        log.push_back("number " + std::to_string(number));
    }
    void guessMarkerShown(GuessOutcome outcome) override
    {
        marker = outcome;
        // Each outcome other than Right is logged as "wrong"; marker keeps the exact value.
        log.push_back(outcome == GuessOutcome::Right ? "right" : "wrong");
    }
    void rungLit(int16_t ladderPoints) override
    {
        litRung = ladderPoints;
        log.push_back("rung " + std::to_string(ladderPoints));
    }
    // Adds nothing to log, so its order against the other calls can't be read there.
    void lastScoreItemShown(const std::string &caption) override { lastScoreCaption = caption; }

    // Numbers, markers and rungs in one sequence, in call order: 7 shown, then a right guess,
    // gives "number 7", "right".
    std::vector<std::string> log;
    // Grows with each number shown, repeats included, while the optionals below are overwritten.
    std::vector<int> shownNumbers;
    std::optional<GuessOutcome> marker;
    // Empty until the first call, so a lit 0 differs from no rung lit yet.
    std::optional<int> litRung;
    std::optional<std::string> lastScoreCaption;
};
