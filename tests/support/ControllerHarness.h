// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "CountingBeeper.h"
#include "FakeKeys.h"
#include "FakeView.h"
#include "GameController.h"
#include "PhaseName.h"
#include "ScriptedBoxes.h"
#include "ScriptedRandom.h"

#include <QString>

// A controller wired to stand-ins for the window, the message boxes, the
// beeper and the keyboard, loaded as the window loads it.
struct ControllerHarness {
    explicit ControllerHarness(std::deque<int> digits)
        : random(std::move(digits))
    {
        controller.load();
    }

    // The state of every control that the game's phases set, on one line,
    // with the phase and whether the countdown runs.
    QString describe() const
    {
        auto on = [this](Control c) { return view.enabled.at(c) ? QLatin1Char('+') : QLatin1Char('-'); };
        auto number = [this] {
            if (view.text.at(Control::lblNumber).isEmpty())
                return QStringLiteral("empty");
            return view.visible.at(Control::lblNumber) ? QStringLiteral("shown") : QStringLiteral("hidden");
        };
        auto marker = [this](Control c) { return view.visible.at(c) ? QLatin1Char('+') : QLatin1Char('-'); };
        return QStringLiteral("start%1 higher%2 lower%3 bank%4 stop%5 pause%6 %7 | menu start%8 stop%9 pause%10 %11 "
                              "| number %12 | markers %13%14 | countdown %15 | %16")
            .arg(on(Control::cmdStart))
            .arg(on(Control::cmdHigher))
            .arg(on(Control::cmdLower))
            .arg(on(Control::cmdBank))
            .arg(on(Control::cmdStop))
            .arg(on(Control::cmdPause))
            .arg(view.text.at(Control::cmdPause))
            .arg(on(Control::mnuStart))
            .arg(on(Control::mnuStop))
            .arg(on(Control::mnuPause))
            .arg(view.text.at(Control::mnuPause))
            .arg(number())
            .arg(marker(Control::imgRight))
            .arg(marker(Control::imgWrong))
            .arg(controller.countdownTimer().isActive() ? QStringLiteral("on") : QStringLiteral("off"))
            .arg(phaseName(controller.phase()));
    }

    ScriptedRandom random;
    FakeView view;
    ScriptedBoxes boxes;
    CountingBeeper beeper;
    FakeKeys keys;
    GameController controller{view, boxes, beeper, keys, random};
};
