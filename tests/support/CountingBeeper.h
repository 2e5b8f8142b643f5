// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "Beeper.h"

#include <functional>

// A beeper that counts its beeps; a hook lets a test look at the window at
// the moment of each one.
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
