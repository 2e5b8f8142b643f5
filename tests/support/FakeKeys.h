// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "KeyStateSource.h"

#include <map>
#include <vector>

// A keyboard a test sets by hand: a key's state is what the test put there,
// and a query clears its pressed-since flag as the real one does.
class FakeKeys final : public KeyStateSource {
public:
    bool programInFront() const override { return inFront; }
    KeyState queryKey(GameKey key) override
    {
        queried.push_back(key);
        const KeyState state = states[key];
        states[key].pressedSinceLastQuery = false;
        return state;
    }

    bool inFront = true;
    std::map<GameKey, KeyState> states{{GameKey::Up, {}}, {GameKey::Down, {}}, {GameKey::Space, {}}};
    std::vector<GameKey> queried;
};
