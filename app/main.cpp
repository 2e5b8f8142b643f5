// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AppIcon.h"
#include "DesktopServices.h"
#include "DesktopSession.h"
#include "KlimboGame.h"
#include "RasterOnly.h"
#include "OutsideDestroyWatch.h"
#include "TitleBar.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    DesktopSession::expectOne();
    RasterOnly::chooseBeforeStart();
    QApplication app(argc, argv);
    DesktopSession::opened();
    QApplication::setApplicationName(QStringLiteral("Klimbo!"));
    QApplication::setApplicationVersion(QStringLiteral(KLIMBO_VERSION));
    // Lets Wayland docks match the window to the installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(KLIMBO_APP_ID));
    QApplication::setWindowIcon(AppIcon::icon());

    DesktopServices services;
    KlimboGame game(services.boxes, services.random, services.beeper);
    services.boxes.setOwner(&game.window());
    TitleBar::fitWhereNeeded(game.window());
    OutsideDestroyWatch destroyWatch(game.window());
    app.installNativeEventFilter(&destroyWatch);
    QObject::connect(&game.window(), &GuessWindow::closed, &app, &QCoreApplication::quit);
    game.window().showCentred();
    return app.exec();
}
