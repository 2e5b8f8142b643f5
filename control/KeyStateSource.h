// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

// The keys the game reads by their state rather than by their events.
enum class GameKey : int { Space = 32, Up = 38, Down = 40 };

// How one key stands at a query.
struct KeyState {
    bool down = false;
    // Pressed again since the previous query of this key; the query clears it.
    bool pressedSinceLastQuery = false;

    // A key that acts: down now, and pressed since it was last asked about.
    // A key only held, or tapped and let go between two queries, does not.
    bool newlyPressed() const { return down && pressedSinceLastQuery; }
};

// Asks how the keyboard stands, whichever window has the focus.
class KeyStateSource {
public:
    virtual ~KeyStateSource() = default;
    // Whether one of the program's own windows is the active one.
    virtual bool programInFront() const = 0;
    virtual KeyState queryKey(GameKey key) = 0;
};
