// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

class QFrame;

// A frame that only groups controls, told to assistive technology as a group.
// Left alone the toolkit exposes a plain frame with the role of a top-level
// window, and a screen reader then takes each frame for a window of its own:
// its flat review of the window would stop at the frame holding the focus.
namespace AccessibleGroup {

// Call before the frame is first named or queried.
void mark(QFrame &frame);

} // namespace AccessibleGroup
