// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// How the benchmark's key-to-screen timer reads what the X server reports
// drawn after a press: the press's own repaint up to its last rectangle, the
// repaints after it counted apart, a running clock left out, and a slow press
// counted as slow rather than dropped.
#include "DamageBursts.h"

#include <QTest>

#include <vector>

using Drawn = std::vector<Damage>;
Q_DECLARE_METATYPE(Drawn)

namespace {

const Rect clockRect{186, 56, 25, 25};
const Rect number{104, 88, 13, 25};
const Rect marker{97, 128, 34, 18};
const Rect notice{0, 0, 1, 1};

Damage at(double ms, Rect area)
{
    return {ms * 1e3, area};
}

} // namespace

class TestDamageBursts : public QObject {
    Q_OBJECT

private slots:
    void splitsAPress_data();
    void splitsAPress();
    void learnsOnlyWhatIsDrawnAgain();
};

void TestDamageBursts::splitsAPress_data()
{
    QTest::addColumn<Drawn>("drawn");
    QTest::addColumn<double>("ownLastMs");
    QTest::addColumn<int>("ownRects");
    QTest::addColumn<int>("laterRepaints");
    QTest::addColumn<int>("laterRects");

    QTest::newRow("one repaint, to its last rectangle")
        << Drawn{at(1.0, number), at(1.4, marker), at(1.9, number)} << 1.9 << 3 << 0 << 0;
    QTest::newRow("the clock's rectangle is left out before and after")
        << Drawn{at(0.3, clockRect), at(1.2, number), at(15.0, clockRect), at(40.0, clockRect)} << 1.2 << 1 << 0
        << 0;
    QTest::newRow("a rectangle only partly over the clock's counts")
        << Drawn{at(1.0, number), at(2.0, Rect{180, 50, 40, 40})} << 2.0 << 2 << 0 << 0;
    QTest::newRow("a notification shown again 100 ms later is a repaint after")
        << Drawn{at(1.1, number), at(1.3, marker), at(101.0, notice), at(101.2, notice)} << 1.3 << 2 << 1
        << 2;
    QTest::newRow("two repaints after, apart by more than a frame")
        << Drawn{at(1.0, number), at(60.0, notice), at(160.0, notice)} << 1.0 << 1 << 2 << 2;
    QTest::newRow("rectangles just under the gap apart are one repaint")
        << Drawn{at(1.0, number), at(20.9, marker)} << 20.9 << 2 << 0 << 0;
    QTest::newRow("a slow press is timed, not dropped")
        << Drawn{at(90.0, number), at(90.5, marker)} << 90.5 << 2 << 0 << 0;
    QTest::newRow("nothing but the clock") << Drawn{at(5.0, clockRect)} << -1.0 << 0 << 0 << 0;
}

void TestDamageBursts::splitsAPress()
{
    QFETCH(Drawn, drawn);
    QFETCH(double, ownLastMs);
    QFETCH(int, ownRects);
    QFETCH(int, laterRepaints);
    QFETCH(int, laterRects);

    // The press came 10 s into the run: every time is measured from it.
    const double pressedAtUs = 10e6;
    for (Damage &one : drawn)
        one.atUs += pressedAtUs;
    const PressDamage split = splitPress(pressedAtUs, drawn, {clockRect});
    QCOMPARE(split.ownLastUs, ownLastMs < 0 ? -1.0 : ownLastMs * 1e3);
    QCOMPARE(split.ownRects, ownRects);
    QCOMPARE(split.laterRepaints, laterRepaints);
    QCOMPARE(split.laterRects, laterRects);
}

void TestDamageBursts::learnsOnlyWhatIsDrawnAgain()
{
    // The whole window as it gains the focus, then the clock every second,
    // its repaint sometimes reported twice.
    const Rect window{0, 0, 318, 249};
    const std::vector<Damage> unprompted{at(0.0, window), at(0.5, clockRect), at(1000.0, clockRect), at(1000.2, clockRect),
                                         at(2000.0, clockRect), at(2000.1, number)};
    QCOMPARE(repeatedRects(unprompted), std::vector<Rect>{clockRect});
    QVERIFY(repeatedRects({at(0.0, number), at(0.4, number)}).empty());
}

QTEST_GUILESS_MAIN(TestDamageBursts)
#include "tst_damagebursts.moc"
