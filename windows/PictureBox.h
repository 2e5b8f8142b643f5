// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// Shows one of the game's pictures, painted afresh at the screen's pixel
// ratio rather than scaled from a bitmap, and clipped to the box.
// Assistive technology sees it as a picture named by its accessible name.
class PictureBox final : public QWidget {
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &)>;

    PictureBox(Painter paint, QWidget *parent);

    // Makes screen readers see picture boxes as graphics; once per program.
    static void registerAccessibility();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_paint;
};
