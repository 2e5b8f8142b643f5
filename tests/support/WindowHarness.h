// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "CountingBeeper.h"
#include "KlimboGame.h"
#include "RecordingQtBoxes.h"
#include "ScriptedBoxes.h"
#include "ScriptedRandom.h"

#include <QApplication>
#include <QTest>

// The game put together as the program puts it, with the digits the test
// scripts and either scripted or real Qt message boxes, shown and active.
struct WindowHarness {
    enum class Boxes { Scripted, Real };

    explicit WindowHarness(std::deque<int> digits, Boxes kind = Boxes::Scripted)
        : random(std::move(digits))
        , game(kind == Boxes::Real ? static_cast<MessageBoxService &>(realBoxes) : boxes, random, beeper)
    {
        realBoxes.setOwner(&window);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
    }

    template <class T = QWidget> T *find(const char *name) const
    {
        return window.findChild<T *>(QLatin1String(name));
    }

    ScriptedBoxes boxes;
    RecordingQtBoxes realBoxes;
    CountingBeeper beeper;
    ScriptedRandom random;
    KlimboGame game;
    GuessWindow &window = game.window();
    GameController *const controller = &game.controller();
    bool active = false;
};
