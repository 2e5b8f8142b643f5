// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QFont>

// The game's faces, each with a free, metric-compatible face to fall back on
// where the classic one is missing, as it is on most Linux desktops. Where
// neither is installed, the desktop's sans-serif face stands in, made as
// small as it must be for the window's texts to fit the layout.
namespace GameFonts {

enum class Weight { Normal, Bold };

QFont sansSerif(qreal pointSize, Weight weight = Weight::Normal);
QFont arial(qreal pointSize, Weight weight = Weight::Normal);
// What a control with no font of its own uses.
QFont windowDefault();

} // namespace GameFonts
