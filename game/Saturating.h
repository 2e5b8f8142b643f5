// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <cstdint>
#include <limits>

// Running totals stop at the top of their width instead of wrapping negative.
inline int32_t saturatingAdd(int32_t total, int32_t amount)
{
    const int64_t sum = int64_t{total} + amount;
    constexpr int64_t top = std::numeric_limits<int32_t>::max();
    constexpr int64_t bottom = std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum > top ? top : sum < bottom ? bottom : sum);
}
