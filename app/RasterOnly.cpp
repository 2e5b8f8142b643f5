// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "RasterOnly.h"

#include <QByteArray>
#include <QtGlobal>

namespace RasterOnly {

void chooseBeforeStart()
{
    // Qt 6.4's Wayland client loads its buffer integration, EGL, the first
    // time it asks whether it may draw window decorations of its own, and
    // skips that question, and the loading, when its decorations are turned
    // off. Nothing is lost: where a compositor draws no title bars the game
    // draws its own (TitleBar), and Qt draws none over a frameless window.
    // Naming no buffer integration instead would print a warning at every
    // start. Other platforms never read this.
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", QByteArrayLiteral("1"));
}

} // namespace RasterOnly
