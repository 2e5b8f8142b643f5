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

    // Puts the picture away, or brings it back, while the box itself stays
    // shown. To the player and to assistive technology a box whose picture
    // is away is a hidden one: it draws nothing, it reads as invisible with
    // no place on the screen, and the change is told as a hide or a show.
    // For a picture that comes and goes during play: showing a hidden
    // widget makes Qt ask the X server where the pointer is (for enter and
    // leave events), a round trip before the repaint can begin.
    void setPictureShown(bool shown);
    bool pictureShown() const { return m_pictureShown; }

    // Makes screen readers see picture boxes as graphics; once per program.
    static void registerAccessibility();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_paint;
    bool m_pictureShown = true;
};
