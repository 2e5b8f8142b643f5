// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "Beeper.h"
#include "KeyStateSource.h"

#include <functional>
#include <map>
#include <vector>

// A keyboard a test sets by hand: a key's state is what the test put there,
// and a query clears its pressed-since bit as the real one does.
class FakeKeys final : public KeyStateSource {
public:
    bool programInFront() const override { return inFront; }
    int16_t queryKey(GameKey key) override
    {
        queried.push_back(key);
        const int16_t state = states[key];
        states[key] = int16_t(state & ~pressedSinceQueryBit);
        return state;
    }

    bool inFront = true;
    std::map<GameKey, int16_t> states{{GameKey::Up, 0}, {GameKey::Down, 0}, {GameKey::Space, 0}};
    std::vector<GameKey> queried;
};

class CountingBeeper final : public Beeper {
public:
    void beep() override
    {
        ++beeps;
        if (onBeep)
            onBeep();
    }
    int beeps = 0;
    std::function<void()> onBeep;
};
