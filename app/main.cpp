// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AppIcon.h"
#include "DeferredStyleIcons.h"
#include "DesktopServices.h"
#include "DesktopSession.h"
#include "KlimboGame.h"
#include "OutsideDestroyWatch.h"
#include "RasterOnly.h"
#include "ShortcutKeyEcho.h"
#include "SoundServerEnvironment.h"
#include "TitleBar.h"
#include "ToolkitRuntimeFolder.h"
#include "X11Uploads.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The environment is settled while the program has one thread; the
    // toolkit's threads start with the application object.
    SoundServerEnvironment::lendZeroCookieIfNoneExists();
    DesktopSession::expectOne();
    RasterOnly::chooseBeforeStart();
    X11Uploads::chooseBeforeStart();
    ToolkitRuntimeFolder runtimeFolder;
    QApplication app(argc, argv);
    runtimeFolder.removeIfMadeForUs();
    DesktopSession::opened();
    TitleBar::startAsking();
    QApplication::setApplicationName(QStringLiteral("Klimbo!"));
    QApplication::setApplicationVersion(QStringLiteral(KLIMBO_VERSION));
    // Lets Wayland docks match the window to the installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(KLIMBO_APP_ID));
    QApplication::setWindowIcon(AppIcon::icon());
    DeferredStyleIcons::install();

    DesktopServices services;
    KlimboGame game(services.boxes, services.random, services.beeper);
    services.boxes.setOwner(&game.window());
    services.boxes.setBeforeShowing([&game] { game.window().beforeBox(); });
    TitleBar::fitWhereNeeded(game.window());
    OutsideDestroyWatch destroyWatch(game.window());
    app.installNativeEventFilter(&destroyWatch);
    ShortcutKeyEcho shortcutEcho;
    app.installEventFilter(&shortcutEcho);
    QObject::connect(&game.window(), &GuessWindow::closed, &app, &QCoreApplication::quit);
    game.window().showCentred();
    return app.exec();
}
