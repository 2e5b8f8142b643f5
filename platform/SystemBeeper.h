// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "Beeper.h"

#include <functional>
#include <memory>

struct ca_context;

// Plays the desktop's own bell event sound through the freedesktop event-sound
// library, which follows the user's sound theme and mute setting. Where no
// sound service answers it falls back to the toolkit's beep.
class SystemBeeper final : public Beeper {
public:
    explicit SystemBeeper(std::function<void()> fallback);
    ~SystemBeeper() override;
    SystemBeeper(const SystemBeeper &) = delete;
    SystemBeeper &operator=(const SystemBeeper &) = delete;

    void beep() override;

private:
    bool playBell();

    struct Library;
    std::function<void()> m_fallback;
    std::unique_ptr<Library> m_library;
    // Opened on the first beep, not at start-up: most of a game needs no sound.
    ca_context *m_context = nullptr;
    bool m_unavailable = false;
};
