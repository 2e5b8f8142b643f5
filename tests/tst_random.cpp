// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The numbers as the game draws them, re-seeding before every pair: uniform
// over 0 to 9, equal pairs about one time in a hundred, and no repeats when
// the clock has not moved between two re-seeds.
#include "ClockSeededRandom.h"
#include "GameRules.h"
#include "RecordingListener.h"

#include <QTest>

#include <array>
#include <vector>

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void drawsAreUniformAndEqualPairsRare_data();
    void drawsAreUniformAndEqualPairsRare();
    void reseedsAtOneClockReadingDoNotRepeat();
    void uniformValuesStayBelowOne();
};

void TestRandom::drawsAreUniformAndEqualPairsRare_data()
{
    QTest::addColumn<bool>("clockFrozen");
    // A frozen clock is the worst case: every re-seed folds in the same value.
    QTest::newRow("clock frozen") << true;
    QTest::newRow("clock ticking") << false;
}

void TestRandom::drawsAreUniformAndEqualPairsRare()
{
    QFETCH(bool, clockFrozen);
    uint64_t now = 1'700'000'000'000'000'000ULL;
    ClockSeededRandom random(2026, [&] { return clockFrozen ? now : now += 1000; });
    GameState state;
    RecordingListener listener;
    GameRules rules(state, random, listener);
    rules.initialiseGame();

    constexpr int pairs = 100000;
    std::array<int, 10> counts{};
    int equalPairs = 0;
    for (int i = 0; i < pairs; ++i) {
        rules.drawNumbers();
        ++counts[state.presentNumber];
        equalPairs += state.presentNumber == state.nextNumber;
    }

    // Chi-square with 9 degrees of freedom; 40 lies beyond the 0.9999 quantile
    // (33.7), and the fixed seed makes the figure the same on every run.
    double chiSquare = 0;
    for (int count : counts) {
        const double expected = pairs / 10.0;
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    QVERIFY2(chiSquare < 40.0, qPrintable(QStringLiteral("chi-square %1").arg(chiSquare)));

    // One retry leaves a 1 in 100 chance: 1000 expected, sd about 31.
    QVERIFY2(equalPairs > 850 && equalPairs < 1150, qPrintable(QString::number(equalPairs)));
}

void TestRandom::reseedsAtOneClockReadingDoNotRepeat()
{
    ClockSeededRandom random(7, [] { return uint64_t{42}; });
    std::vector<std::vector<double>> runs;
    for (int run = 0; run < 50; ++run) {
        random.reseedFromClock();
        runs.push_back({random.nextUniform(), random.nextUniform()});
    }
    for (size_t a = 0; a < runs.size(); ++a)
        for (size_t b = a + 1; b < runs.size(); ++b)
            QVERIFY2(runs[a] != runs[b], qPrintable(QStringLiteral("runs %1 and %2 repeat").arg(a).arg(b)));
}

void TestRandom::uniformValuesStayBelowOne()
{
    ClockSeededRandom random(99, [] { return uint64_t{0}; });
    double lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const double u = random.nextUniform();
        QVERIFY(u >= 0.0 && u < 1.0);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    QVERIFY(lowest < 0.001);
    QVERIFY(highest > 0.999);
}

QTEST_GUILESS_MAIN(TestRandom)
#include "tst_random.moc"
