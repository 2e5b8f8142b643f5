// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

// The game paints every window in memory with Qt's raster engine and hands
// the compositor shared-memory buffers. Under Wayland Qt would still set up
// OpenGL (EGL, and with no graphics card Mesa's software renderer and its
// compiler) when the first window is shown, only to ask whether that stack
// could draw title bars: tens of milliseconds and of megabytes for nothing.
namespace RasterOnly {

// Keeps the OpenGL stack unloaded. Before the QApplication is built; a
// player's own setting of the same choice is left as it is.
void chooseBeforeStart();

} // namespace RasterOnly
