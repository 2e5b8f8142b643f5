// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "SystemBeeper.h"

#include <canberra.h>
#include <dlfcn.h>

#include <utility>

// The event-sound library is loaded on the first beep rather than linked:
// most games never reach their last seconds, and a linked library with its
// own dependencies would cost every start-up its loading time.
struct SystemBeeper::Library {
    void *handle = nullptr;
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;

    bool load()
    {
        handle = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!handle)
            return false;
        create = reinterpret_cast<decltype(create)>(dlsym(handle, "ca_context_create"));
        destroy = reinterpret_cast<decltype(destroy)>(dlsym(handle, "ca_context_destroy"));
        changeProps = reinterpret_cast<decltype(changeProps)>(dlsym(handle, "ca_context_change_props"));
        play = reinterpret_cast<decltype(play)>(dlsym(handle, "ca_context_play"));
        return create && destroy && changeProps && play;
    }
};

SystemBeeper::SystemBeeper(std::function<void()> fallback)
    : m_fallback(std::move(fallback))
{
}

SystemBeeper::~SystemBeeper()
{
    if (m_context)
        m_library->destroy(m_context);
    // The library stays loaded: its playback thread may still be finishing.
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
        m_library = std::make_unique<Library>();
        if (!m_library->load() || m_library->create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            m_unavailable = true;
            return false;
        }
        m_library->changeProps(m_context, CA_PROP_APPLICATION_NAME, "Klimbo!", nullptr);
    }
    // Playback runs on the library's own thread; this only queues the sound.
    const int result = m_library->play(m_context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                                       "Time is running out", nullptr);
    if (result == CA_ERROR_NOTSUPPORTED || result == CA_ERROR_NODRIVER || result == CA_ERROR_DISABLED)
        m_unavailable = true; // no sound service now: use the toolkit's beep from here on
    return result == CA_SUCCESS;
}
