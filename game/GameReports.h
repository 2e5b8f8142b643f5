// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameListener.h"
#include "GameState.h"
#include "MessageBox.h"

// The end-of-game report, the last game's report and the help, shown through
// the message-box service. reportGame also keeps the figures as the last game.
class GameReports {
public:
    GameReports(GameState &state, LastGame &last, MessageBoxService &boxes, GameListener &listener);

    // Returns once the player has accepted the report; Cancel shows it again.
    void reportGame();
    void showLastScore();
    void showHelp();

private:
    GameState &m_state;
    LastGame &m_last;
    MessageBoxService &m_boxes;
    GameListener &m_listener;
};
