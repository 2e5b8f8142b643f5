// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <vector>

// What the key-to-screen timer makes of the rectangles the X server reports
// drawn after a key press. Plain C++, so it can be checked without a display.

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect &) const = default;
};

struct Damage {
    double atUs = 0; // when the report arrived
    Rect area;
};

struct PressDamage {
    // From the press to the last rectangle of its own repaint, or -1 when
    // nothing but the ignored rectangles was drawn.
    double ownLastUs = -1;
    int ownRects = 0;
    // Repaints after the press's own, and their rectangles.
    int laterRepaints = 0;
    int laterRects = 0;
};

// Rectangles drawn less than this apart belong to one repaint: Qt flushes a
// repaint in one go, a few rectangles within a millisecond or two, and the
// next repaint of anything comes from a timer or an event at least a frame
// later.
constexpr double repaintGapUs = 20e3;

// The rectangles drawn again and again with no key pressed: each one drawn
// in at least two repaints, once each, in the order first seen. What is drawn
// once only (the whole window, when it gains the focus) is not among them.
std::vector<Rect> repeatedRects(const std::vector<Damage> &damage);

// Splits what was drawn after a press, in the order it arrived, into the
// press's own repaint and the repaints after it, leaving out whatever lies
// wholly inside one of the ignored rectangles (a clock that draws without
// any key).
PressDamage splitPress(double pressedAtUs, const std::vector<Damage> &drawn, const std::vector<Rect> &ignored);
