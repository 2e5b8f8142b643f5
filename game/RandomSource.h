// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

// Where the numbers come from. The game re-seeds before every pair it draws;
// tests hand in a source that plays back the numbers they want.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseedFromClock() = 0;
    // A uniform value in [0, 1).
    virtual double nextUniform() = 0;
};
