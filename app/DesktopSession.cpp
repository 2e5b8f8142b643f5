// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "DesktopSession.h"

#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

namespace {

QtMessageHandler previousHandler = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        previousHandler(type, context, message);
        return;
    }
    // The only fatal end while the application object is made is that no
    // window system could be reached.
    std::fputs("Klimbo! needs a desktop session: no X11 display or Wayland compositor could be reached.\n"
               "Start it from a desktop, or set DISPLAY or WAYLAND_DISPLAY to one.\n",
               stderr);
    // Nothing of the game exists yet, and the half-made application object
    // must not be torn down.
    _exit(1);
}

} // namespace

void DesktopSession::expectOne()
{
    previousHandler = qInstallMessageHandler(handler);
}

void DesktopSession::opened()
{
    qInstallMessageHandler(previousHandler);
}
