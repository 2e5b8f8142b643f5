// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

// The warning sound of a game's last seconds.
class Beeper {
public:
    virtual ~Beeper() = default;
    // Must return at once, whether or not any sound could be played.
    virtual void beep() = 0;
};
