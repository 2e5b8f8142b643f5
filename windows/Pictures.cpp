// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <initializer_list>

namespace Pictures {

namespace {

// Saves and restores the caller's painter, so that a picture can be painted
// among other things without leaking its pens and brushes.
class PainterState {
public:
    explicit PainterState(QPainter &painter)
        : m_painter(painter)
    {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
    }
    ~PainterState() { m_painter.restore(); }
    PainterState(const PainterState &) = delete;
    PainterState &operator=(const PainterState &) = delete;

private:
    QPainter &m_painter;
};

void strokePath(QPainter &painter, const QPainterPath &path, const QColor &colour, qreal width)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// A cloud is a wide, flat base with puffs heaped on it, each an ellipse that
// fades out at its rim so that the cloud has no hard edge. They are white but
// never opaque: the ladder's black and red numbers are painted over the
// clouds and must read as well there as on the open sky.
struct Puff {
    // Centre and size, in pixels.
    qreal x;
    qreal y;
    qreal width;
    qreal height;
};

void paintCloud(QPainter &painter, std::initializer_list<Puff> puffs)
{
    painter.setPen(Qt::NoPen);
    for (const Puff &puff : puffs) {
        // A radial gradient is round, so each puff is drawn as a unit circle
        // stretched to its ellipse.
        painter.save();
        painter.translate(puff.x, puff.y);
        painter.scale(puff.width / 2, puff.height / 2);
        QRadialGradient glow(QPointF(0, 0), 1.0);
        glow.setColorAt(0.0, QColor(255, 255, 255, 165));
        glow.setColorAt(0.6, QColor(255, 255, 255, 130));
        glow.setColorAt(1.0, QColor(255, 255, 255, 0));
        painter.setBrush(glow);
        painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);
        painter.restore();
    }
}

} // namespace

void paintRightMarker(QPainter &painter)
{
    PainterState state(painter);
    // A short stroke down to the left of centre, then a long one up to the
    // top right; the round caps stay inside the box.
    QPainterPath tick;
    tick.moveTo(4.5, 9.0);
    tick.lineTo(12.0, 14.5);
    tick.lineTo(30.0, 3.5);
    strokePath(painter, tick, QColor(255, 0, 0), 4.5);
}

void paintWrongMarker(QPainter &painter)
{
    PainterState state(painter);
    QPainterPath cross;
    cross.moveTo(3.75, 3.75);
    cross.lineTo(14.25, 14.25);
    cross.moveTo(14.25, 3.75);
    cross.lineTo(3.75, 14.25);
    // Pure yellow is all but invisible on the light grey window, so a thin
    // dark amber rim shows the cross's outline; both rims go down before the
    // yellow so that the arms cross without a seam.
    strokePath(painter, cross, QColor(128, 100, 0), 5.5);
    strokePath(painter, cross, QColor(255, 255, 0), 4.0);
}

QPalette ladderSkyPalette()
{
    const QColor skyTop(148, 202, 245);
    const QColor skyBottom(204, 231, 251);
    QPalette palette(skyTop, skyBottom);
    palette.setColor(QPalette::All, QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::All, QPalette::Text, Qt::black);
    return palette;
}

void paintLadderSky(QPainter &painter)
{
    PainterState state(painter);
    const QRectF sky(QPointF(0, 0), ladderSkySize);
    // Deeper blue overhead, paling towards the horizon; light enough all the
    // way for the ladder's black and red numbers.
    QLinearGradient gradient(sky.topLeft(), sky.bottomLeft());
    const QPalette colours = ladderSkyPalette();
    gradient.setColorAt(0.0, colours.color(QPalette::Button));
    gradient.setColorAt(1.0, colours.color(QPalette::Window));
    painter.fillRect(sky, gradient);

    // Each cloud lists its base first.
    paintCloud(painter, {{20, 34, 40, 12}, {14, 28, 16, 14}, {26, 24, 20, 18}});
    paintCloud(painter, {{62, 84, 40, 12}, {54, 79, 16, 14}, {66, 74, 20, 18}});
    paintCloud(painter, {{16, 136, 36, 11}, {11, 131, 14, 12}, {22, 127, 18, 16}});
    paintCloud(painter, {{63, 186, 40, 12}, {55, 181, 16, 14}, {67, 176, 20, 18}});
}

} // namespace Pictures
