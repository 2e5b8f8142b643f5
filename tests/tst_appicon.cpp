// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The window icon, whose pictures are decoded only once a window asks: it
// offers the sizes and draws the pictures that an icon holding every picture
// from the start would.
#include "AppIcon.h"

#include <QDirIterator>
#include <QImage>
#include <QTest>

#include <algorithm>

namespace {

QIcon decodedAtOnce()
{
    QIcon icon;
    QDirIterator pngs(QStringLiteral(":/icons"), {QStringLiteral("klimbo-*.png")}, QDir::Files);
    while (pngs.hasNext())
        icon.addFile(pngs.next());
    return icon;
}

QList<QSize> sorted(QList<QSize> sizes)
{
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    return sizes;
}

} // namespace

class TestAppIcon : public QObject {
    Q_OBJECT

private slots:
    void sameSizesAsTheFiles();
    void drawsWhatTheFilesHold_data();
    void drawsWhatTheFilesHold();
};

void TestAppIcon::sameSizesAsTheFiles()
{
    const QList<QSize> sizes = sorted(AppIcon::icon().availableSizes());
    QVERIFY(!sizes.isEmpty());
    QCOMPARE(sizes, sorted(decodedAtOnce().availableSizes()));
}

void TestAppIcon::drawsWhatTheFilesHold_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    // Sizes between and beyond the files' too, and a screen of twice the
    // density, as title bars and docks ask.
    for (qreal ratio : {1.0, 2.0})
        for (int size : {16, 24, 32, 48, 64, 128})
            QTest::addRow("%d px at %g", size, ratio) << size << ratio;
}

void TestAppIcon::drawsWhatTheFilesHold()
{
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    const QImage drawn = AppIcon::icon().pixmap(QSize(size, size), ratio).toImage();
    QVERIFY(!drawn.isNull());
    QCOMPARE(drawn, decodedAtOnce().pixmap(QSize(size, size), ratio).toImage());
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
