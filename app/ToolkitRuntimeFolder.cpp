// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "ToolkitRuntimeFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

std::string userName()
{
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->pw_name;
}

// The folder the toolkit takes: the session's, or its own stand-in for one
// in the temporary folder.
std::string toolkitChoice()
{
    const char *named = std::getenv("XDG_RUNTIME_DIR");
    if (named && *named)
        return named;
    const std::string user = userName();
    if (user.empty())
        return {};
    const char *temporary = std::getenv("TMPDIR");
    std::string folder = temporary && *temporary ? temporary : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/runtime-" + user;
}

} // namespace

ToolkitRuntimeFolder::ToolkitRuntimeFolder()
    : m_path(toolkitChoice())
{
    struct stat info {};
    m_wasMissing = !m_path.empty() && lstat(m_path.c_str(), &info) != 0 && errno == ENOENT;
}

void ToolkitRuntimeFolder::removeIfMadeForUs()
{
    if (!m_wasMissing)
        return;
    m_wasMissing = false;
    struct stat info {};
    // Only an empty folder of ours goes: rmdir leaves one that anything has
    // been put in since.
    if (lstat(m_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid())
        rmdir(m_path.c_str());
}
