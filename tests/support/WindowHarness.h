// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "FakeKeys.h"
#include "GameController.h"
#include "GuessWindow.h"
#include "QtKeyState.h"
#include "QtMessageBoxes.h"
#include "ScriptedBoxes.h"
#include "ScriptedRandom.h"

#include <QApplication>
#include <QTest>

#include <memory>

// The real main window and controller, wired as the program wires them, with
// scripted numbers and either scripted or real Qt message boxes.
struct WindowHarness {
    enum class Boxes { Scripted, Real };

    explicit WindowHarness(Boxes kind = Boxes::Scripted)
    {
        for (int i = 0; i < 5000; ++i)
            random.digits.push_back(i * 7 % 10); // 0, 7, 4, 1, 8, 5, ...
        if (kind == Boxes::Real)
            service = &realBoxes;
        controller = std::make_unique<GameController>(window, *service, beeper, keys, random);
        qApp->installEventFilter(&keys);
        QObject::connect(&keys, &QtKeyState::keyChanged, controller.get(), &GameController::schedulePoll);
        window.attach(*controller);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
    }

    template <class T = QWidget> T *find(const char *name) const
    {
        return window.findChild<T *>(QLatin1String(name));
    }

    ScriptedBoxes boxes;
    QtMessageBoxes realBoxes;
    MessageBoxService *service = &boxes;
    CountingBeeper beeper;
    QtKeyState keys;
    ScriptedRandom random;
    GuessWindow window;
    std::unique_ptr<GameController> controller;
    bool active = false;
};
