// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

// Where the game in the main window stands. A game goes idle -> running,
// then between running and paused, and ends in its report:
//
//   phase      start  guess, bank  stop, pause  Pause caption  number  clock  closing
//   idle       yes    no           no           Pause          empty   off    at once
//   running    no     yes          yes          Pause          shown   on     asks
//   paused     no     no           yes (Resume) Resume         hidden  off    at once
//   reporting  no     no           no           as left        as left off    at once
//
// reporting is the end of a game while its report is up, over the window as
// the game left it; answered, the game is idle again. The exit question asks
// over a paused game, and Help and Last Score leave the phase as it is.
enum class GamePhase { idle, running, paused, reporting };

// What the player may do in one phase. The window's controls are enabled for
// exactly these, and the controller does nothing a phase does not allow.
struct PhaseAllows {
    bool start;
    // Higher, Lower and Bank Score!, by button or key.
    bool guess;
    // Stop, and Pause or Resume.
    bool stopOrPause;
    bool clockTicks;
    bool askBeforeClosing;
};

constexpr PhaseAllows allowedIn(GamePhase phase)
{
    switch (phase) {
    //                                start  guess  stopOrPause  clockTicks  askBeforeClosing
    case GamePhase::idle: return {true, false, false, false, false};
    case GamePhase::running: return {false, true, true, true, true};
    case GamePhase::paused: return {false, false, true, false, false};
    case GamePhase::reporting: break;
    }
    return {false, false, false, false, false};
}
