// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

class QLabel;

// What a rung of the points ladder is to assistive technology. A sighted
// player sees the lit rung by its red figure; a screen reader reads a label's
// name wherever the player meets it (reviewing the window, reading the item
// under review) and no colour, so the lit rung's name says it: "300, lit".
//
// The name is made when asked for, so lighting a rung sends no event of its
// own: a guess already costs a screen reader enough, and nobody needs telling
// about a rung they are not on.
namespace LadderRungAccessibility {

// Call before the rung is first queried.
void mark(QLabel &rung);
void setLit(QLabel &rung, bool lit);
bool isLit(const QLabel &rung);

} // namespace LadderRungAccessibility
