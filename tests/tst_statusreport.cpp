// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The status key's words for each moment of a game: the figures the window
// shows, never the present number, and the report's score while it is up.
#include "StatusReport.h"

#include <QTest>

class TestStatusReport : public QObject {
    Q_OBJECT

private slots:
    void wordsForEachMoment_data();
    void wordsForEachMoment();
};

void TestStatusReport::wordsForEachMoment_data()
{
    using StatusReport::Moment;
    QTest::addColumn<int>("moment");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("words");
    QTest::newRow("running") << int(Moment::running) << 42 << "42 seconds left. Score 600. Total 900. Rung 300.";
    QTest::newRow("the last second") << int(Moment::running) << 1 << "1 second left. Score 600. Total 900. Rung 300.";
    QTest::newRow("paused") << int(Moment::paused) << 42 << "Paused. 42 seconds left. Score 600. Total 900. Rung 300.";
    QTest::newRow("idle") << int(Moment::idle) << 60 << "No game running. 60 seconds left. Score 600. Total 900. Rung 300.";
    QTest::newRow("the report is up") << int(Moment::reporting) << 0 << "Game over. Your score is 900.";
}

void TestStatusReport::wordsForEachMoment()
{
    QFETCH(int, moment);
    QFETCH(int, seconds);
    QFETCH(QString, words);
    GameState state;
    state.presentNumber = 7;
    state.secondsLeft = int16_t(seconds);
    state.currentScore = 600;
    state.totalScore = 900;
    state.ladderPoints = 300;
    const QString said = QString::fromStdString(StatusReport::describe(state, StatusReport::Moment(moment)));
    QCOMPARE(said, words);
    QVERIFY2(!said.contains(QLatin1Char('7')), "the present number is never said");
}

QTEST_GUILESS_MAIN(TestStatusReport)
#include "tst_statusreport.moc"
