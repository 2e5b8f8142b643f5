// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "ClockSeededRandom.h"
#include "QtMessageBoxes.h"
#include "SystemBeeper.h"

// What the program plays with on a desktop: Qt's message boxes, numbers
// seeded from the clock and the desktop's bell.
struct DesktopServices {
    DesktopServices();

    QtMessageBoxes boxes;
    ClockSeededRandom random;
    SystemBeeper beeper;
};
