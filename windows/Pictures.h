// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QPalette>
#include <QSize>

class QPainter;

// The game's small pictures, drawn as vector shapes into logical pixels so
// they are sharp at any device pixel ratio. Each paints its picture with its
// top-left corner at (0, 0) in its natural size.
namespace Pictures {

inline constexpr QSize rightMarkerSize{34, 18};
inline constexpr QSize wrongMarkerSize{18, 18};
inline constexpr QSize ladderSkySize{83, 211};

// A red (255, 0, 0) tick on a transparent background.
void paintRightMarker(QPainter &painter);
// A yellow (255, 255, 0) diagonal cross on a transparent background.
void paintWrongMarker(QPainter &painter);
// The ladder's light-blue sky with pale clouds, opaque.
void paintLadderSky(QPainter &painter);
// Colours made for the sky whatever the desktop's palette: dark text, in
// every colour group, so the ladder reads the same on a dark desktop and
// while the window is disabled.
QPalette ladderSkyPalette();

} // namespace Pictures
