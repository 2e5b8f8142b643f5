// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "SystemBeeper.h"

#include <canberra.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

namespace {

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

bool isSocket(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

enum class SoundServer { None, OwnSession, Named };

// Whether the desktop's sound server is there to be asked. Without one the
// sound server's client library would make folders of its own in the home
// and temporary folders on every try, and start no server anyway.
SoundServer findSoundServer()
{
    if (!environment("PULSE_SERVER").empty())
        return SoundServer::Named;
    const std::string runtime = environment("PULSE_RUNTIME_PATH");
    if (!runtime.empty())
        return isSocket(runtime + "/native") ? SoundServer::Named : SoundServer::None;
    const std::string userRuntime = environment("XDG_RUNTIME_DIR");
    return !userRuntime.empty() && isSocket(userRuntime + "/pulse/native") ? SoundServer::OwnSession
                                                                           : SoundServer::None;
}

bool exists(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The sound server's client sends a cookie when it connects, and creates a
// cookie file in the home folder when the user has none. The server of the
// user's own session, in their runtime folder, knows its clients by their
// user id and does not need it: where no cookie exists, the client is given
// an all-zero one to read instead of writing a new file.
void lendZeroCookieIfNoneExists()
{
    if (!environment("PULSE_COOKIE").empty())
        return;
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    if (exists(config + "/pulse/cookie") || (!home.empty() && exists(home + "/.pulse-cookie")))
        return;
    setenv("PULSE_COOKIE", "/dev/zero", 0);
}

// The bell of the freedesktop sound theme, the theme the event-sound library
// plays by default. Played by its file name, the library looks nothing up in
// its theme cache, a file it would otherwise create in the home folder.
std::string bellFile()
{
    std::string dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    std::istringstream dirs(dataDirs);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty())
            continue;
        for (const char *suffix : {".oga", ".ogg", ".wav"}) {
            const std::string path = dir + "/sounds/freedesktop/stereo/bell" + suffix;
            struct stat info {};
            if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
                return path;
        }
    }
    return {};
}

// Answers after which asking again cannot help for the rest of the program.
bool serviceMissing(int result)
{
    return result == CA_ERROR_NOTSUPPORTED || result == CA_ERROR_NODRIVER || result == CA_ERROR_DISABLED
        || result == CA_ERROR_NOTAVAILABLE || result == CA_ERROR_NOTFOUND || result == CA_ERROR_ACCESS;
}

} // namespace

// The event-sound library is loaded on the first beep rather than linked:
// most games never reach their last seconds, and a linked library with its
// own dependencies would cost every start-up its loading time.
struct SystemBeeper::Library {
    void *handle = nullptr;
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_set_driver) setDriver = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    std::string bell;

    bool load()
    {
        handle = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!handle)
            return false;
        create = reinterpret_cast<decltype(create)>(dlsym(handle, "ca_context_create"));
        destroy = reinterpret_cast<decltype(destroy)>(dlsym(handle, "ca_context_destroy"));
        setDriver = reinterpret_cast<decltype(setDriver)>(dlsym(handle, "ca_context_set_driver"));
        changeProps = reinterpret_cast<decltype(changeProps)>(dlsym(handle, "ca_context_change_props"));
        play = reinterpret_cast<decltype(play)>(dlsym(handle, "ca_context_play"));
        return create && destroy && setDriver && changeProps && play;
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

bool SystemBeeper::openContext()
{
    m_unavailable = true; // until the context is there
    const SoundServer server = findSoundServer();
    if (server == SoundServer::None)
        return false;
    auto library = std::make_unique<Library>();
    library->bell = bellFile();
    if (library->bell.empty() || !library->load())
        return false;
    if (server == SoundServer::OwnSession)
        lendZeroCookieIfNoneExists();
    ++m_libraryCalls;
    if (library->create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        return false;
    }
    // The one backend the server check above stands for; a driver the user
    // names for the library is theirs to choose.
    if (environment("CANBERRA_DRIVER").empty())
        library->setDriver(m_context, "pulse");
    library->changeProps(m_context, CA_PROP_APPLICATION_NAME, "Klimbo!", nullptr);
    m_library = std::move(library);
    m_unavailable = false;
    return true;
}

bool SystemBeeper::playBell()
{
    if (m_unavailable || (!m_context && !openContext()))
        return false;
    // Playback runs on the library's own thread; this only queues the sound.
    // The sample is not kept in the server's cache: it is played five times
    // a game at most.
    ++m_libraryCalls;
    const int result = m_library->play(m_context, 0, CA_PROP_MEDIA_FILENAME, m_library->bell.c_str(),
                                       CA_PROP_MEDIA_ROLE, "event", CA_PROP_EVENT_DESCRIPTION,
                                       "Time is running out", CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
    if (serviceMissing(result))
        m_unavailable = true; // the toolkit's beep from here on
    return result == CA_SUCCESS;
}
