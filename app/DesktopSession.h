// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

// Started outside a desktop session (no X display, no Wayland compositor),
// or with a display platform asked for that the toolkit does not have,
// the toolkit ends the program with an abort, a core file and advice to
// reinstall it. Between these two calls such an end is a plain message
// instead, with exit status 1.
namespace DesktopSession {
void expectOne();  // before the application object is made
void opened();     // once it exists
} // namespace DesktopSession
