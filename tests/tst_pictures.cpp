// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The game's pictures: the right and wrong markers and the ladder's sky have
// their colours and shapes at every pixel ratio, the sky leaves the ladder's
// numbers readable, and a high-density screen gets a finer drawing rather
// than a blown-up one.
#include "Contrast.h"
#include "Pictures.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

using Paint = void (*)(QPainter &);

// Paints a picture on a transparent background, with no render hints: the
// pictures must antialias themselves.
QImage render(Paint paint, QSize size, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// The pixel under a point given in logical pixels.
QRgb at(const QImage &image, QPointF point)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(int(std::floor(point.x() * ratio)), int(std::floor(point.y() * ratio)));
}

// The device pixels wholly inside the picture; at ratio 1.5 the image's last
// row and column are only half covered.
QRect wholePixels(QSize size, qreal ratio)
{
    return QRect(0, 0, int(std::floor(size.width() * ratio)), int(std::floor(size.height() * ratio)));
}

QString describe(QRgb pixel)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(qRed(pixel))
        .arg(qGreen(pixel))
        .arg(qBlue(pixel))
        .arg(qAlpha(pixel));
}

// Fusion's window grey, the background the markers are shown on.
constexpr QRgb windowGrey = 0xffefefef;

QRgb over(QRgb premultiplied, QRgb background)
{
    const int keep = 255 - qAlpha(premultiplied);
    auto mix = [keep](int top, int bottom) { return top + (bottom * keep + 127) / 255; };
    return qRgb(mix(qRed(premultiplied), qRed(background)), mix(qGreen(premultiplied), qGreen(background)),
                mix(qBlue(premultiplied), qBlue(background)));
}

void addRatios()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << 1.0;
    QTest::newRow("ratio 1.5") << 1.5;
    QTest::newRow("ratio 2") << 2.0;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void rightMarkerIsARedTick_data() { addRatios(); }
    void rightMarkerIsARedTick();
    void wrongMarkerIsAYellowCrossThatShowsOnGrey_data() { addRatios(); }
    void wrongMarkerIsAYellowCrossThatShowsOnGrey();
    void skyIsOpaqueBlueWithPaleCloudsBehindReadableNumbers_data() { addRatios(); }
    void skyIsOpaqueBlueWithPaleCloudsBehindReadableNumbers();
    void doubleRatioDrawsFinerNotBlownUp_data();
    void doubleRatioDrawsFinerNotBlownUp();
};

void TestPictures::rightMarkerIsARedTick()
{
    QFETCH(qreal, ratio);
    const QImage image = render(Pictures::paintRightMarker, Pictures::rightMarkerSize, ratio);

    int pureRed = 0;
    QRect ink;
    QPoint lowest(0, -1);
    QPoint highest(0, image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            // Premultiplied, a red pixel's rim is still red with no green or blue.
            QVERIFY2(qGreen(pixel) == 0 && qBlue(pixel) == 0,
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(describe(pixel))));
            pureRed += pixel == qRgb(255, 0, 0);
            ink |= QRect(x, y, 1, 1);
            if (y > lowest.y())
                lowest = QPoint(x, y);
            if (y < highest.y())
                highest = QPoint(x, y);
        }

    QVERIFY2(pureRed >= image.width() * image.height() / 10, qPrintable(QString::number(pureRed)));
    // It fills its box, leaving the corners clear.
    QVERIFY2(ink.width() >= image.width() * 8 / 10 && ink.height() >= image.height() * 7 / 10,
             qPrintable(QStringLiteral("ink %1 x %2").arg(ink.width()).arg(ink.height())));
    for (QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                          QPoint(image.width() - 1, image.height() - 1)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    // A tick, not a V or a slash: it bottoms out left of centre and rises to
    // its top at the right.
    QVERIFY2(lowest.x() < image.width() / 2, qPrintable(QString::number(lowest.x())));
    QVERIFY2(highest.x() > image.width() * 2 / 3, qPrintable(QString::number(highest.x())));
}

void TestPictures::wrongMarkerIsAYellowCrossThatShowsOnGrey()
{
    QFETCH(qreal, ratio);
    const QImage image = render(Pictures::paintWrongMarker, Pictures::wrongMarkerSize, ratio);
    const qreal side = Pictures::wrongMarkerSize.width();

    for (qreal along : {0.3, 0.5, 0.7}) {
        const QPointF down(side * along, side * along);
        const QPointF up(side * (1 - along), side * along);
        QCOMPARE(describe(at(image, down)), describe(qRgb(255, 255, 0)));
        QCOMPARE(describe(at(image, up)), describe(qRgb(255, 255, 0)));
    }
    // Between the arms, at the middle of each edge.
    for (QPointF gap : {QPointF(side / 2, 0.5), QPointF(side / 2, side - 0.5), QPointF(0.5, side / 2),
                        QPointF(side - 0.5, side / 2)})
        QCOMPARE(qAlpha(at(image, gap)), 0);

    // Pure yellow barely differs from the grey, so something around it must
    // stand out.
    double strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, contrast(over(image.pixel(x, y), windowGrey), windowGrey));
    QVERIFY2(strongest >= 3.0, qPrintable(QString::number(strongest)));
}

void TestPictures::skyIsOpaqueBlueWithPaleCloudsBehindReadableNumbers()
{
    QFETCH(qreal, ratio);
    const QImage image = render(Pictures::paintLadderSky, Pictures::ladderSkySize, ratio);
    const QRect whole = wholePixels(Pictures::ladderSkySize, ratio);

    int palest = 0;
    for (int y = whole.top(); y <= whole.bottom(); ++y)
        for (int x = whole.left(); x <= whole.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) != 255)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(describe(pixel))));
            palest = std::max(palest, std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}));
        }
    for (int x = 0; x < Pictures::ladderSkySize.width(); x += 10) {
        const QRgb top = at(image, QPointF(x, 0));
        QVERIFY2(qBlue(top) > qRed(top) + 40, qPrintable(describe(top)));
    }
    // The clouds come close to white; the open sky is well short of it.
    QVERIFY2(palest >= 225, qPrintable(QString::number(palest)));

    // The numbers are black and red, 20 pixels high every 22, in the column
    // from 24 to 55. Red can never stand out from a light sky as black does,
    // so behind them the sky must stay light and bluish: a darker, grey or
    // warm patch would swallow the red numbers.
    const QRectF column(24, 8, 31, 196);
    for (qreal y = column.top(); y < column.bottom(); y += 1 / ratio)
        for (qreal x = column.left(); x < column.right(); x += 1 / ratio) {
            const QRgb pixel = at(image, QPointF(x, y));
            QVERIFY2(contrast(pixel, qRgb(0, 0, 0)) >= 8.0 && contrast(pixel, qRgb(255, 0, 0)) >= 2.2
                         && qBlue(pixel) >= qRed(pixel),
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(describe(pixel))));
        }
}

void TestPictures::doubleRatioDrawsFinerNotBlownUp_data()
{
    QTest::addColumn<Paint>("paint");
    QTest::addColumn<QSize>("size");
    QTest::newRow("right marker") << Paint(Pictures::paintRightMarker) << Pictures::rightMarkerSize;
    QTest::newRow("wrong marker") << Paint(Pictures::paintWrongMarker) << Pictures::wrongMarkerSize;
}

void TestPictures::doubleRatioDrawsFinerNotBlownUp()
{
    QFETCH(Paint, paint);
    QFETCH(QSize, size);
    struct Coverage {
        qint64 ink = 0;
        int rim = 0;
    };
    auto measure = [&](qreal ratio) {
        const QImage image = render(paint, size, ratio);
        Coverage coverage;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                coverage.ink += alpha;
                coverage.rim += alpha > 0 && alpha < 255;
            }
        return coverage;
    };
    const Coverage single = measure(1);
    const Coverage twice = measure(2);

    // The same shape covers four times the device pixels...
    const double inkRatio = double(twice.ink) / double(single.ink);
    QVERIFY2(inkRatio > 3.6 && inkRatio < 4.4, qPrintable(QString::number(inkRatio)));
    // ...but its antialiased rim is a line, so it only doubles in length;
    // a 1x drawing blown up would give it four times the pixels, or more if
    // smoothed.
    const double rimRatio = double(twice.rim) / double(single.rim);
    QVERIFY2(rimRatio < 3.0, qPrintable(QString::number(rimRatio)));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
