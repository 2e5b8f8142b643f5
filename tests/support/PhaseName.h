// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GamePhase.h"

#include <QString>

// A phase as the tests write it in their tables and messages.
inline QString phaseName(GamePhase phase)
{
    switch (phase) {
    case GamePhase::idle: return QStringLiteral("idle");
    case GamePhase::running: return QStringLiteral("running");
    case GamePhase::paused: return QStringLiteral("paused");
    case GamePhase::reporting: return QStringLiteral("reporting");
    }
    return QStringLiteral("phase %1").arg(int(phase));
}
