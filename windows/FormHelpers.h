// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QRect>

class QColor;
class QFont;
class QLabel;
class QString;
class QWidget;

// The small steps both windows build their controls from.
namespace FormHelpers {

// A label at its designed place, its text at the top left.
QLabel *makeLabel(const char *name, const QString &text, QRect geometry, const QFont &font, QWidget *parent);
// The same for a label made already.
void setUpLabel(QLabel *label, const char *name, const QString &text, QRect geometry, const QFont &font);

// Auto-size labels keep their top-left corner and take the size of their text.
void autoSize(QLabel *label);

// In every colour group: the figures keep their colours while the About
// window has the main window disabled and the game runs on behind it.
void setTextColour(QWidget *widget, const QColor &colour);
void setColours(QWidget *widget, const QColor &text, const QColor &background);

} // namespace FormHelpers
