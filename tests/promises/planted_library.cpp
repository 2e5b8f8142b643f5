// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// A library as a download could leave in a player's folder, named as the one
// the game's beep loads: were the game ever to load it, it would leave a mark
// where the promises test looks.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void leaveMark()
{
    if (const char *marker = std::getenv("KLIMBO_PLANTED_MARKER")) {
        const int fd = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
    }
}

} // namespace
