// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "RandomSource.h"

#include <cstdint>
#include <functional>

// A SplitMix64 generator whose re-seed folds the clock reading into the
// running state instead of replacing it: two re-seeds within one clock tick
// still lead to different draws.
class ClockSeededRandom final : public RandomSource {
public:
    using Clock = std::function<uint64_t()>;

    static uint64_t systemClockTicks();

    explicit ClockSeededRandom(uint64_t initialState = 0, Clock clock = systemClockTicks);

    void reseedFromClock() override;
    double nextUniform() override;

private:
    uint64_t next();

    uint64_t m_state;
    Clock m_clock;
};
