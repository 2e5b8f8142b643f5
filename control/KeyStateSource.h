// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <cstdint>

// The keys the game reads by their state rather than by their events.
enum class GameKey : int { Space = 32, Up = 38, Down = 40 };

// Asks how the keyboard stands, whichever window has the focus.
class KeyStateSource {
public:
    static constexpr int16_t keyDownBit = int16_t(0x8000);
    static constexpr int16_t pressedSinceQueryBit = 0x0001;
    // Down now, and pressed again since the last query of that key.
    static constexpr int16_t newlyPressed = int16_t(keyDownBit | pressedSinceQueryBit);

    virtual ~KeyStateSource() = default;
    // Whether one of the program's own windows is the active one.
    virtual bool programInFront() const = 0;
    // Bit 15: the key is down. Bit 0: pressed since the previous query of
    // this key; the query clears it.
    virtual int16_t queryKey(GameKey key) = 0;
};
