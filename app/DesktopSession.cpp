// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "DesktopSession.h"

#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

namespace {

QtMessageHandler previousHandler = nullptr;
// The platform asked for (with QT_QPA_PLATFORM or -platform) where the
// toolkit has none of that name; empty while every one asked for is there.
QString missingPlatform;

// The toolkit names a platform it has no plugin for in a warning of its
// own, then ends with a fatal message listing the ones it has.
QString quotedAfter(const QString &message, const QString &lead)
{
    const QRegularExpression pattern(QRegularExpression::escape(lead) + QStringLiteral(" \"([^\"]*)\""));
    const QRegularExpressionMatch match = pattern.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

void explainMissingPlatform(const QString &fatalMessage)
{
    const QRegularExpression listed(QStringLiteral("Available platform plugins are: ([^.\\n]*)"));
    const QRegularExpressionMatch available = listed.match(fatalMessage);
    std::fprintf(stderr,
                 "Klimbo! could not start: there is no display platform \"%s\", the one QT_QPA_PLATFORM "
                 "or -platform asks for.\n%s%s%s",
                 qPrintable(missingPlatform), available.hasMatch() ? "The platforms there are: " : "",
                 available.hasMatch() ? qPrintable(available.captured(1)) : "", available.hasMatch() ? ".\n" : "");
    std::fputs("Name one of them, or leave QT_QPA_PLATFORM unset to use the desktop's own.\n", stderr);
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        const QString missing = quotedAfter(message, QStringLiteral("Could not find the Qt platform plugin"));
        if (!missing.isEmpty())
            missingPlatform = missing;
        previousHandler(type, context, message);
        return;
    }
    // The only fatal ends while the application object is made are that the
    // platform asked for is not there and that no window system could be
    // reached.
    if (!missingPlatform.isEmpty())
        explainMissingPlatform(message);
    else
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
