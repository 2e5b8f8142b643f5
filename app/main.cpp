// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AppIcon.h"
#include "ClockSeededRandom.h"
#include "GameController.h"
#include "GuessWindow.h"
#include "QtKeyState.h"
#include "QtMessageBoxes.h"
#include "SystemBeeper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Klimbo!"));
    QApplication::setApplicationVersion(QStringLiteral(KLIMBO_VERSION));
    // Lets Wayland docks match the window to the installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(KLIMBO_APP_ID));
    QApplication::setWindowIcon(AppIcon::icon());

    QtKeyState keys;
    app.installEventFilter(&keys);
    SystemBeeper beeper([] { QApplication::beep(); });
    QtMessageBoxes boxes;
    ClockSeededRandom random;

    GuessWindow window;
    GameController controller(window, boxes, beeper, keys, random);
    QObject::connect(&keys, &QtKeyState::keyChanged, &controller, &GameController::schedulePoll);
    QObject::connect(&window, &GuessWindow::closed, &app, &QCoreApplication::quit);
    window.attach(controller);
    window.showCentred();
    return app.exec();
}
