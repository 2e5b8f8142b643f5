// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "Beeper.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QObject;

// Plays the desktop's bell event sound through the freedesktop event-sound
// library and the desktop's sound server. Where no sound server runs, or the
// library answers that it cannot play, it falls back to the toolkit's beep,
// and from then on uses only that: a service that is not there is not asked
// again on every beep.
//
// The library is only ever called on a thread of the beeper's own: a sound
// server that hangs holds the library's calls for its client's timeout, half
// a minute, and the game's clock and keys must not wait with it. A beep the
// server has not taken within the deadline sounds as the toolkit's beep, and
// a server that kept one waiting is not asked again.
class SystemBeeper final : public Beeper {
public:
    static constexpr std::chrono::milliseconds defaultDeadline{500};

    explicit SystemBeeper(std::function<void()> fallback, std::chrono::milliseconds deadline = defaultDeadline);
    ~SystemBeeper() override;
    SystemBeeper(const SystemBeeper &) = delete;
    SystemBeeper &operator=(const SystemBeeper &) = delete;

    void beep() override;

    // How often the event-sound library was asked to open or play; each
    // time it goes to the sound service again.
    int libraryCalls() const;

    struct Player;
    enum class Outcome { Played, Failed, Unavailable, TimedOut };

private:
    bool startPlayer();
    void settle(int beep, Outcome outcome);

    std::function<void()> m_fallback;
    std::chrono::milliseconds m_deadline;
    // Started on the first beep, not at start-up: most of a game needs no sound.
    std::shared_ptr<Player> m_player;
    // Where the player's answers and the deadline land, on the game's thread.
    std::unique_ptr<QObject> m_answers;
    bool m_unavailable = false;
    int m_beeps = 0;
    bool m_waiting = false;
};
