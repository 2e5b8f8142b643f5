// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "SystemBeeper.h"

#include "SoundServerEnvironment.h"

#include <QObject>
#include <QTimer>

#include <canberra.h>
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Answers after which asking again cannot help for the rest of the program.
bool serviceMissing(int result)
{
    return result == CA_ERROR_NOTSUPPORTED || result == CA_ERROR_NODRIVER || result == CA_ERROR_DISABLED
        || result == CA_ERROR_NOTAVAILABLE || result == CA_ERROR_NOTFOUND || result == CA_ERROR_ACCESS;
}

} // namespace

// The event-sound library and its one context, on a thread of their own.
// The library is loaded on the first beep rather than linked: most games
// never reach their last seconds, and a linked library with its own
// dependencies would cost every start-up its loading time. It is loaded by
// its full path in the system's library folder, where the build found it:
// never from a folder the search path or the player's current folder gives.
// The player is shared with its thread, which may outlive the beeper when a
// hung sound server holds it at the program's end.
struct SystemBeeper::Player {
    using Answer = std::function<void(int beep, Outcome)>;

    std::string bell;
    bool chooseDriver = false;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    int request = 0; // the beep asked for and not yet taken, or 0
    bool stopping = false;
    bool done = false;
    Answer answer; // empty once the beeper is gone
    std::atomic<int> libraryCalls{0};
    std::thread thread;

    void *handle = nullptr;
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_set_driver) setDriver = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    ca_context *context = nullptr;
    bool broken = false;

    bool load()
    {
        handle = dlopen(KLIMBO_CANBERRA_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
        if (!handle)
            return false;
        create = reinterpret_cast<decltype(create)>(dlsym(handle, "ca_context_create"));
        destroy = reinterpret_cast<decltype(destroy)>(dlsym(handle, "ca_context_destroy"));
        setDriver = reinterpret_cast<decltype(setDriver)>(dlsym(handle, "ca_context_set_driver"));
        changeProps = reinterpret_cast<decltype(changeProps)>(dlsym(handle, "ca_context_change_props"));
        play = reinterpret_cast<decltype(play)>(dlsym(handle, "ca_context_play"));
        return create && destroy && setDriver && changeProps && play;
    }

    bool open()
    {
        if (!load())
            return false;
        ++libraryCalls;
        if (create(&context) != CA_SUCCESS) {
            context = nullptr;
            return false;
        }
        // The one backend the server check stands for; a driver the user
        // names for the library is theirs to choose.
        if (chooseDriver)
            setDriver(context, "pulse");
        changeProps(context, CA_PROP_APPLICATION_NAME, "Klimbo!", nullptr);
        return true;
    }

    Outcome playBell()
    {
        if (broken || (!context && !open())) {
            broken = true;
            return Outcome::Unavailable;
        }
        // The sample is not kept in the server's cache: it is played five
        // times a game at most.
        ++libraryCalls;
        const int result = play(context, 0, CA_PROP_MEDIA_FILENAME, bell.c_str(), CA_PROP_MEDIA_ROLE, "event",
                                CA_PROP_EVENT_DESCRIPTION, "Time is running out", CA_PROP_CANBERRA_CACHE_CONTROL,
                                "never", nullptr);
        if (result == CA_SUCCESS)
            return Outcome::Played;
        if (serviceMissing(result)) {
            broken = true;
            return Outcome::Unavailable;
        }
        return Outcome::Failed;
    }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || request != 0; });
            if (stopping)
                break;
            const int beep = std::exchange(request, 0);
            lock.unlock();
            const Outcome outcome = playBell();
            lock.lock();
            if (answer)
                answer(beep, outcome);
        }
        lock.unlock();
        if (context)
            destroy(context);
        // The library stays loaded: its own playback thread may still be finishing.
        lock.lock();
        done = true;
        finished.notify_all();
    }
};

SystemBeeper::SystemBeeper(std::function<void()> fallback, std::chrono::milliseconds deadline)
    : m_fallback(std::move(fallback))
    , m_deadline(deadline)
    , m_answers(std::make_unique<QObject>())
{
}

SystemBeeper::~SystemBeeper()
{
    if (!m_player)
        return;
    std::unique_lock lock(m_player->mutex);
    m_player->answer = nullptr;
    m_player->stopping = true;
    m_player->wake.notify_all();
    // A thread held by a hung sound server is left to it: the program ends
    // on time all the same.
    const bool ended = m_player->finished.wait_for(lock, m_deadline, [this] { return m_player->done; });
    lock.unlock();
    if (ended)
        m_player->thread.join();
    else
        m_player->thread.detach();
}

int SystemBeeper::libraryCalls() const
{
    return m_player ? m_player->libraryCalls.load() : 0;
}

bool SystemBeeper::startPlayer()
{
    if (SoundServerEnvironment::find() == SoundServerEnvironment::Server::None)
        return false;
    auto player = std::make_shared<Player>();
    player->bell = SoundServerEnvironment::bellFile();
    if (player->bell.empty())
        return false;
    const char *driver = std::getenv("CANBERRA_DRIVER");
    player->chooseDriver = !driver || !*driver;
    // Answers are carried to the game's thread; once the beeper is gone,
    // whatever was still on its way is dropped with m_answers.
    QObject *answers = m_answers.get();
    player->answer = [this, answers](int beep, Outcome outcome) {
        QMetaObject::invokeMethod(answers, [this, beep, outcome] { settle(beep, outcome); }, Qt::QueuedConnection);
    };
    player->thread = std::thread([raw = player.get(), keep = player] { raw->run(); });
    m_player = std::move(player);
    return true;
}

void SystemBeeper::beep()
{
    if (m_unavailable || m_waiting || (!m_player && !startPlayer())) {
        m_unavailable = m_unavailable || !m_player;
        if (m_fallback)
            m_fallback();
        return;
    }
    const int beep = ++m_beeps;
    m_waiting = true;
    {
        const std::lock_guard lock(m_player->mutex);
        m_player->request = beep;
        m_player->wake.notify_one();
    }
    QTimer::singleShot(m_deadline, m_answers.get(), [this, beep] { settle(beep, Outcome::TimedOut); });
}

void SystemBeeper::settle(int beep, Outcome outcome)
{
    if (beep != m_beeps || !m_waiting)
        return;
    m_waiting = false;
    if (outcome == Outcome::Played)
        return;
    if (outcome != Outcome::Failed)
        m_unavailable = true; // the toolkit's beep from here on
    if (m_fallback)
        m_fallback();
}
