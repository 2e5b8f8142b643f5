// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "Beeper.h"

#include <functional>
#include <memory>

struct ca_context;

// Plays the desktop's bell event sound through the freedesktop event-sound
// library and the desktop's sound server. Where no sound server runs, or the
// library answers that it cannot play, it falls back to the toolkit's beep,
// and from then on uses only that: a service that is not there is not asked
// again on every beep.
class SystemBeeper final : public Beeper {
public:
    explicit SystemBeeper(std::function<void()> fallback);
    ~SystemBeeper() override;
    SystemBeeper(const SystemBeeper &) = delete;
    SystemBeeper &operator=(const SystemBeeper &) = delete;

    void beep() override;

    // How often the event-sound library was asked to open or play; each
    // time it goes to the sound service again.
    int libraryCalls() const { return m_libraryCalls; }

private:
    bool playBell();
    bool openContext();

    struct Library;
    std::function<void()> m_fallback;
    std::unique_ptr<Library> m_library;
    // Opened on the first beep, not at start-up: most of a game needs no sound.
    ca_context *m_context = nullptr;
    bool m_unavailable = false;
    int m_libraryCalls = 0;
};
