// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "WrappingButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Kept before the option's text is cleared, or the style would draw the caption too, beneath
    // the wrapped one.
    const QString caption = option.text;

    // The style draws the bevel and the focus frame; the caption is ours.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // Hiding only drops the underline: "&Bank" reads "Bank" either way, never with its ampersand.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A pressed bevel may look sunken, so the caption moves by the style's own shift to stay with
    // it.
    if (isDown())
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.drawItemText(area, flags, option.palette, isEnabled(), caption, QPalette::ButtonText);
}

void WrappingButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class emits clicked() in here, so directly connected slots have run before
    // mouseUp(). A release outside the button gives mouseUp() without clicked().
    QPushButton::mouseReleaseEvent(event);
    emit mouseUp();
}
