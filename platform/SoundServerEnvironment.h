// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <string>

// Where the desktop's sound server would be, read from the environment and
// the file system only: nothing here connects to anything.
namespace SoundServerEnvironment {

enum class Server { None, OwnSession, Named };

// Whether the desktop's sound server is there to be asked. Without one the
// sound server's client library would make folders of its own in the home
// and temporary folders on every try, and start no server anyway.
Server find();

// The server of the user's own session knows its clients by their user id
// and needs no cookie; the client library would write one into the home
// folder where none exists. This lends it an all-zero one to read instead.
// It changes the environment, so it must run before the program starts any
// thread: in main, before the application object.
void lendZeroCookieIfNoneExists();

// The bell of the freedesktop sound theme, or empty where none is installed.
std::string bellFile();

} // namespace SoundServerEnvironment
