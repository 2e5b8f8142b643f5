// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "FormHelpers.h"

#include <QLabel>
#include <QPalette>

namespace FormHelpers {

QLabel *makeLabel(const char *name, const QString &text, QRect geometry, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setUpLabel(label, name, text, geometry, font);
    return label;
}

void setUpLabel(QLabel *label, const char *name, const QString &text, QRect geometry, const QFont &font)
{
    label->setText(text);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void autoSize(QLabel *label)
{
    label->resize(label->sizeHint());
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, colour);
    palette.setColor(QPalette::All, QPalette::Text, colour);
    widget->setPalette(palette);
}

void setColours(QWidget *widget, const QColor &text, const QColor &background)
{
    setTextColour(widget, text);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::Window, background);
    palette.setColor(QPalette::All, QPalette::Base, background);
    widget->setPalette(palette);
}

} // namespace FormHelpers
