// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

// How the game's painted pictures reach an X server. Qt's default hands them
// over in a memory segment it shares with the server, and before it paints
// over a part the server may still be reading, it waits for the server to
// answer. A guess repaints the same few small labels every time, so every
// guess waited out a round trip to the server before its paint could start.
// Sent over the connection instead, a guess's few kilobytes cost less than
// that wait, and nothing waits; a whole window's first paint costs about the
// same either way.
namespace X11Uploads {

// Sends the pictures over the connection. Before the QApplication is built;
// a player's own setting of the same choice is left as it is. Other
// platforms never read it.
void chooseBeforeStart();

} // namespace X11Uploads
