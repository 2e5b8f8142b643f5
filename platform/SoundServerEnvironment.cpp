// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "SoundServerEnvironment.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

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

bool exists(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

} // namespace

SoundServerEnvironment::Server SoundServerEnvironment::find()
{
    if (!environment("PULSE_SERVER").empty())
        return Server::Named;
    const std::string runtime = environment("PULSE_RUNTIME_PATH");
    if (!runtime.empty())
        return isSocket(runtime + "/native") ? Server::Named : Server::None;
    const std::string userRuntime = environment("XDG_RUNTIME_DIR");
    return !userRuntime.empty() && isSocket(userRuntime + "/pulse/native") ? Server::OwnSession : Server::None;
}

// Decided once, at start-up, for whatever server the session has by the
// first beep: only where no other server is named, since a named server may
// need the user's real cookie, and that one is then the library's to make.
void SoundServerEnvironment::lendZeroCookieIfNoneExists()
{
    if (!environment("PULSE_COOKIE").empty() || !environment("PULSE_SERVER").empty()
        || !environment("PULSE_RUNTIME_PATH").empty() || environment("XDG_RUNTIME_DIR").empty())
        return;
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    if (exists(config + "/pulse/cookie") || (!home.empty() && exists(home + "/.pulse-cookie")))
        return;
    setenv("PULSE_COOKIE", "/dev/zero", 0);
}

// Played by its file name, the event-sound library looks nothing up in its
// theme cache, a file it would otherwise create in the home folder.
std::string SoundServerEnvironment::bellFile()
{
    std::string dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    std::istringstream dirs(dataDirs);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // A relative entry would be read from wherever the game was started.
        if (dir.empty() || dir.front() != '/')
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
