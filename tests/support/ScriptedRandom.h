// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "RandomSource.h"

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <utility>

// Plays back the digits a test wants drawn, in order. Running out is a test
// fault, so it throws rather than inventing a number.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::deque<int> digits)
        : digits(std::move(digits))
    {
    }

    // pattern, over and over: count digits for a test that plays long.
    static std::deque<int> repeat(std::initializer_list<int> pattern, int count = 5000)
    {
        std::deque<int> digits;
        while (int(digits.size()) < count)
            digits.insert(digits.end(), pattern.begin(), pattern.end());
        digits.resize(count);
        return digits;
    }

    void reseedFromClock() override { ++reseeds; }

    double nextUniform() override
    {
        if (digits.empty())
            throw std::logic_error("ScriptedRandom ran out of digits");
        const int digit = digits.front();
        digits.pop_front();
        return (digit + 0.5) / 10.0;
    }

    std::deque<int> digits;
    int reseeds = 0;
};
