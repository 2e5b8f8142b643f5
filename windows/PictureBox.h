// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// Shows one of the game's pictures, painted afresh at the screen's pixel
// ratio rather than scaled from a bitmap, and clipped to the box.
class PictureBox final : public QWidget {
public:
    using Painter = std::function<void(QPainter &)>;

    PictureBox(Painter paint, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_paint;
};
