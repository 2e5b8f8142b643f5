// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "FormHelpers.h"

#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QTextDocument>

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
    // A plain line of text with nothing around it measures as its bounding
    // box: one layout of the text, where the label's own size hint lays it
    // out three times over. The score is sized again on every guess.
    const QString text = label->text();
    const bool plainLine = label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
    if (!plainLine || text.isEmpty() || label->wordWrap() || label->frameWidth() != 0 || label->margin() != 0
        || label->indent() > 0 || text.contains(QLatin1Char('&')) || label->contentsMargins() != QMargins()) {
        label->resize(label->sizeHint());
        return;
    }
    const int flags = QStyle::visualAlignment(label->layoutDirection(), label->alignment())
        & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    constexpr int unbounded = 2000;
    label->resize(label->fontMetrics().boundingRect(0, 0, unbounded, unbounded, flags, text).size());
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
