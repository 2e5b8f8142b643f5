// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameState.h"
#include "GameView.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// Stands in for the main window: holds each control's state as the window
// would, starting from the window's design (everything enabled and visible
// but the markers and the Last Score item).
class FakeView final : public GameView {
public:
    void setControlEnabled(Control control, bool on) override { enabled[control] = on; }
    void showControl(Control control, bool on) override { visible[control] = on; }
    void setCaption(Control control, const QString &value) override { text[control] = value; }
    void lightRung(int ladderPoints) override { litRung = ladderPoints; }
    void giveFocus(Control control) override
    {
        if (enabled[control])
            focus = control;
    }
    void announce(News news, const QString &words) override { said.emplace_back(news, words); }

    std::map<Control, bool> enabled{
        {Control::cmdStart, true},  {Control::cmdStop, true},  {Control::cmdPause, true},
        {Control::cmdHigher, true}, {Control::cmdLower, true}, {Control::cmdBank, true},
        {Control::mnuStart, true},  {Control::mnuStop, true},  {Control::mnuPause, true},
    };
    std::map<Control, bool> visible{
        {Control::lblNumber, true}, {Control::imgRight, false}, {Control::imgWrong, false},
        {Control::mnuLastScore, false},
    };
    std::map<Control, QString> text{
        {Control::cmdPause, QStringLiteral("&Pause")}, {Control::mnuPause, QStringLiteral("&Pause")},
        {Control::lblTime, QString::number(GameState::gameSeconds)},      {Control::lblScore, QStringLiteral("0")},
        {Control::lblMainScore, QStringLiteral("0")},  {Control::lblNumber, QString()},
    };
    std::optional<int> litRung;
    std::optional<Control> focus;
    std::vector<std::pair<News, QString>> said;
};
