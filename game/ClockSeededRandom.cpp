// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "ClockSeededRandom.h"

#include <chrono>
#include <utility>

namespace {

constexpr uint64_t goldenGamma = 0x9E3779B97F4A7C15ULL;

// The SplitMix64 finaliser: a bijection that spreads every input bit.
uint64_t mix(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

uint64_t ClockSeededRandom::systemClockTicks()
{
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

ClockSeededRandom::ClockSeededRandom(uint64_t initialState, Clock clock)
    : m_state(initialState)
    , m_clock(std::move(clock))
{
}

void ClockSeededRandom::reseedFromClock()
{
    m_state = mix(m_state ^ mix(m_clock() + goldenGamma));
}

double ClockSeededRandom::nextUniform()
{
    // The top 53 bits fill a double's mantissa exactly, so the result is < 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

uint64_t ClockSeededRandom::next()
{
    m_state += goldenGamma;
    return mix(m_state);
}
