// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "DesktopServices.h"

#include <QApplication>

DesktopServices::DesktopServices()
    : beeper([] { QApplication::beep(); })
{
}
