// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "SystemBeeper.h"

#include <canberra.h>

#include <utility>

SystemBeeper::SystemBeeper(std::function<void()> fallback)
    : m_fallback(std::move(fallback))
{
}

SystemBeeper::~SystemBeeper()
{
    if (m_context)
        ca_context_destroy(m_context);
}

void SystemBeeper::beep()
{
    if (!playBell() && m_fallback)
        m_fallback();
}

bool SystemBeeper::playBell()
{
    if (m_unavailable)
        return false;
    if (!m_context) {
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            m_unavailable = true;
            return false;
        }
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Klimbo!", nullptr);
    }
    // Playback runs on the library's own thread; this only queues the sound.
    const int result = ca_context_play(m_context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                                       "Time is running out", nullptr);
    if (result == CA_ERROR_NOTSUPPORTED || result == CA_ERROR_NODRIVER || result == CA_ERROR_DISABLED)
        m_unavailable = true; // no sound service now: use the toolkit's beep from here on
    return result == CA_SUCCESS;
}
