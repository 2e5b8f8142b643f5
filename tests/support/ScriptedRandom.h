// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "RandomSource.h"

#include <QTest>

#include <deque>
#include <initializer_list>
#include <utility>

// Plays back the digits a test wants drawn, in order. Running out is a fault
// of the test: it fails the row that ran out, by name, and the rest of the
// binary runs on. The row goes on drawing 0s to its end, failed already.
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
        int digit = 0;
        if (!digits.empty()) {
            digit = digits.front();
            digits.pop_front();
        } else if (!ranOut) {
            ranOut = true;
            QTest::qFail(qPrintable(QStringLiteral("the scripted digits ran out after %1 draws").arg(drawn)),
                         __FILE__, __LINE__);
        }
        ++drawn;
        return (digit + 0.5) / 10.0;
    }

    std::deque<int> digits;
    int reseeds = 0;
    int drawn = 0;
    bool ranOut = false;
};
