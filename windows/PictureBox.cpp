// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "PictureBox.h"

#include <QPainter>

#include <utility>

PictureBox::PictureBox(Painter paint, QWidget *parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
{
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_paint(painter);
}
