// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The rules engine on scripted numbers: scoring, the ladder and its automatic
// bank, the counters, and what carries over from one game to the next.
#include "ClockSeededRandom.h"
#include "GameRules.h"
#include "RecordingListener.h"
#include "ScriptedRandom.h"

#include <QTest>

#include <algorithm>
#include <limits>

namespace {

struct Game {
    GameState state;
    ScriptedRandom random;
    RecordingListener listener;
    GameRules rules{state, random, listener};
};

// Every field a guess can change, plus what the window was told, in one line
// so a failing step shows all of it.
QString snapshot(const Game &g)
{
    const GameState &s = g.state;
    const QString lit = g.listener.litRung ? QString::number(*g.listener.litRung) : QStringLiteral("-");
    const QString marker = !g.listener.marker                           ? QStringLiteral("-")
        : *g.listener.marker == GuessOutcome::Right ? QStringLiteral("R")
                                                    : QStringLiteral("W");
    return QStringLiteral("%1 %2 %3 %4 %5 | %6 %7 %8 %9 %10 | %11 %12")
        .arg(s.presentNumber)
        .arg(s.ladderPoints)
        .arg(s.currentScore)
        .arg(s.totalScore)
        .arg(s.couldHaveScored)
        .arg(s.guessCount)
        .arg(s.rightCount)
        .arg(s.wrongCount)
        .arg(s.rightFromHigher)
        .arg(s.wrongFromHigher)
        .arg(lit, marker);
}

// The figures the report sets side by side must agree however many guesses
// a scripted player makes.
bool figuresAgree(const GameState &s)
{
    return s.rightCount + s.wrongCount == s.guessCount && s.guessCount >= 0 && s.rightFromHigher >= 0
        && s.wrongFromHigher >= 0 && s.rightFromHigher <= s.rightCount && s.wrongFromHigher <= s.wrongCount
        && s.totalScore <= s.couldHaveScored
        && int64_t{s.couldHaveScored} <= int64_t{GameRules::topRung} * s.guessCount;
}

} // namespace

class TestGameRules : public QObject {
    Q_OBJECT

private slots:
    void initialiseDrawsOnlyThePresentNumber();
    void guessSequences_data();
    void guessSequences();
    void eighthRightIsBankedBeforeTheNextNumberShows();
    void laterGamesStartWithTheHiddenNumberOfTheGameBefore();
    void everyPairIsDrawnAfterAReseed();
    void guessesPastTheCountersLimitChangeNothing();
    void totalsSaturateInsteadOfWrapping();
    void aScriptedBurstNeverBreaksTheInvariants();
};

void TestGameRules::initialiseDrawsOnlyThePresentNumber()
{
    Game g;
    g.random.digits = {4};
    g.rules.initialiseGame();

    QCOMPARE(g.state.presentNumber, 4);
    QCOMPARE(g.state.firstDraw, 1);
    QCOMPARE(g.state.secondsLeft, GameState::gameSeconds);
    QVERIFY(g.random.digits.empty());
    QCOMPARE(g.random.reseeds, 1);
    // Nothing is shown until a game starts, and no rung is lit yet.
    QVERIFY(g.listener.log.empty());
}

// Rows: the digits drawn (the first at load, the next when the game starts,
// then one or two after every guess), the moves (H higher, L lower, B bank),
// and after each move: "present ladder current total could-have |
// guesses right wrong right-from-higher wrong-from-higher | lit-rung marker".
void TestGameRules::guessSequences_data()
{
    QTest::addColumn<QList<int>>("digits");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("eight rights in a row bank the sum of all rungs")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << "HHHHHHHH"
        << QStringList{"1 100 100 0 100 | 1 1 0 1 0 | 100 R",   "2 200 300 0 300 | 2 2 0 2 0 | 200 R",
                       "3 300 600 0 600 | 3 3 0 3 0 | 300 R",   "4 400 1000 0 1000 | 4 4 0 4 0 | 400 R",
                       "5 500 1500 0 1500 | 5 5 0 5 0 | 500 R", "6 600 2100 0 2100 | 6 6 0 6 0 | 600 R",
                       "7 700 2800 0 2800 | 7 7 0 7 0 | 700 R", "8 0 0 3600 3600 | 8 8 0 8 0 | 0 R"};
    QTest::newRow("a wrong guess at 700 adds 800 and banks nothing")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 3, 5} << "HHHHHHHH"
        << QStringList{"1 100 100 0 100 | 1 1 0 1 0 | 100 R",   "2 200 300 0 300 | 2 2 0 2 0 | 200 R",
                       "3 300 600 0 600 | 3 3 0 3 0 | 300 R",   "4 400 1000 0 1000 | 4 4 0 4 0 | 400 R",
                       "5 500 1500 0 1500 | 5 5 0 5 0 | 500 R", "6 600 2100 0 2100 | 6 6 0 6 0 | 600 R",
                       "7 700 2800 0 2800 | 7 7 0 7 0 | 700 R", "3 0 0 0 3600 | 8 7 1 7 1 | 0 W"};
    QTest::newRow("right, wrong, right could have scored 100 + 200 + 100")
        << QList<int>{2, 5, 1, 4, 0} << "HHH"
        << QStringList{"5 100 100 0 100 | 1 1 0 1 0 | 100 R", "1 0 0 0 300 | 2 1 1 1 1 | 0 W",
                       "4 100 100 0 400 | 3 2 1 2 1 | 100 R"};
    QTest::newRow("equal numbers make Higher and Lower both wrong")
        << QList<int>{5, 5, 5, 5, 5, 5, 5} << "HL"
        << QStringList{"5 0 0 0 100 | 1 0 1 0 1 | 0 W", "5 0 0 0 200 | 2 0 2 0 1 | 0 W"};
    QTest::newRow("the one retry can still draw a different number")
        << QList<int>{3, 3, 8, 2} << "H" << QStringList{"8 100 100 0 100 | 1 1 0 1 0 | 100 R"};
    QTest::newRow("Higher from 9 and Lower from 0 are wrong")
        << QList<int>{9, 3, 0, 7, 1} << "HLL"
        << QStringList{"3 0 0 0 100 | 1 0 1 0 1 | 0 W", "0 100 100 0 200 | 2 1 1 0 1 | 100 R",
                       "7 0 0 0 400 | 3 1 2 0 1 | 0 W"};
    QTest::newRow("Lower guesses leave the from-Higher counts alone")
        << QList<int>{8, 2, 6, 1} << "LL"
        << QStringList{"2 100 100 0 100 | 1 1 0 0 0 | 100 R", "6 0 0 0 300 | 2 1 1 0 0 | 0 W"};
    QTest::newRow("banking moves the current score; banking 0 changes nothing")
        << QList<int>{1, 4, 6, 8} << "HBBH"
        << QStringList{"4 100 100 0 100 | 1 1 0 1 0 | 100 R", "4 0 0 100 100 | 1 1 0 1 0 | 0 R",
                       "4 0 0 100 100 | 1 1 0 1 0 | 0 R", "6 100 100 100 200 | 2 2 0 2 0 | 100 R"};
    QTest::newRow("a bank in the middle restarts the ladder at the bottom")
        << QList<int>{0, 1, 2, 3, 4} << "HHBH"
        << QStringList{"1 100 100 0 100 | 1 1 0 1 0 | 100 R", "2 200 300 0 300 | 2 2 0 2 0 | 200 R",
                       "2 0 0 300 300 | 2 2 0 2 0 | 0 R", "3 100 100 300 400 | 3 3 0 3 0 | 100 R"};
}

void TestGameRules::guessSequences()
{
    QFETCH(QList<int>, digits);
    QFETCH(QString, moves);
    QFETCH(QStringList, after);
    QCOMPARE(moves.size(), after.size());

    Game g;
    g.random.digits.assign(digits.begin(), digits.end());
    g.rules.initialiseGame();
    g.rules.drawNumbers();

    for (qsizetype i = 0; i < moves.size(); ++i) {
        bool right = false;
        switch (moves[i].toLatin1()) {
        case 'H': right = g.rules.guessHigher(); break;
        case 'L': right = g.rules.guessLower(); break;
        default: g.rules.bankScore(); right = g.listener.marker == GuessOutcome::Right; break;
        }
        QCOMPARE(snapshot(g), after[i]);
        QCOMPARE(right, g.listener.marker == GuessOutcome::Right);
    }
    QVERIFY2(g.random.digits.empty(), "every scripted digit should have been drawn");
}

void TestGameRules::eighthRightIsBankedBeforeTheNextNumberShows()
{
    Game g;
    g.random.digits = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    g.rules.initialiseGame();
    g.rules.drawNumbers();
    for (int i = 0; i < 7; ++i)
        g.rules.guessHigher();
    g.listener.log.clear();

    QVERIFY(g.rules.guessHigher());
    // The 800 rung is never lit: the bank lights the bottom rung, then the
    // next number appears.
    const std::vector<std::string> expected{"right", "rung 0", "rung 0", "number 8"};
    QCOMPARE(g.listener.log, expected);
}

void TestGameRules::laterGamesStartWithTheHiddenNumberOfTheGameBefore()
{
    Game g;
    g.random.digits = {4, 7, 2, 9};
    g.rules.initialiseGame();
    g.rules.drawNumbers(); // first game: the number drawn at load
    g.rules.guessHigher(); // shows 7, hides 2
    g.rules.bankScore();

    g.rules.resetGame();
    QCOMPARE(snapshot(g), QStringLiteral("7 0 0 0 0 | 0 0 0 0 0 | 0 R"));
    QCOMPARE(g.state.nextNumber, 2);
    QCOMPARE(g.state.firstDraw, 0);
    QCOMPARE(g.state.successRate, 0);
    QCOMPARE(g.state.secondsLeft, GameState::gameSeconds);

    g.rules.drawNumbers(); // second game
    QCOMPARE(g.listener.shownNumbers, (std::vector<int>{4, 7, 2}));
    QCOMPARE(g.state.nextNumber, 9);
}

void TestGameRules::everyPairIsDrawnAfterAReseed()
{
    Game g;
    g.random.digits = {1, 1, 1, 3, 6};
    g.rules.initialiseGame();
    QCOMPARE(g.random.reseeds, 1);
    g.rules.drawNumbers(); // 1 equals 1: one retry, no extra reseed
    QCOMPARE(g.random.reseeds, 2);
    QCOMPARE(g.state.nextNumber, 1);
    g.rules.guessLower();
    QCOMPARE(g.random.reseeds, 3);
    QCOMPARE(g.state.nextNumber, 3);
}

void TestGameRules::guessesPastTheCountersLimitChangeNothing()
{
    constexpr int16_t top = std::numeric_limits<int16_t>::max();
    Game g;
    g.random.digits = {2, 5, 9, 1, 7};
    g.rules.initialiseGame();
    g.rules.drawNumbers(); // 2 shown, 5 hidden: Higher would be right
    // A full game's worth of figures, every one at what its guesses allow.
    g.state.guessCount = top;
    g.state.rightCount = 30000;
    g.state.wrongCount = top - 30000;
    g.state.rightFromHigher = 20000;
    g.state.wrongFromHigher = 1000;
    g.state.ladderPoints = 300;
    g.state.currentScore = 600;
    g.state.couldHaveScored = int32_t{GameRules::topRung} * top;
    g.state.totalScore = g.state.couldHaveScored - 600;
    QVERIFY(figuresAgree(g.state));
    const QString before = snapshot(g);
    const size_t told = g.listener.log.size();

    QVERIFY(!g.rules.guessHigher());
    QVERIFY(!g.rules.guessLower());
    QCOMPARE(snapshot(g), before);
    QCOMPARE(g.listener.log.size(), told);
    QCOMPARE(g.random.digits.size(), size_t{3}); // no number drawn either
    // Banking still works and keeps the figures true.
    g.rules.bankScore();
    QCOMPARE(g.state.totalScore, g.state.couldHaveScored);
    QVERIFY(figuresAgree(g.state));
}

void TestGameRules::totalsSaturateInsteadOfWrapping()
{
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    Game g;
    g.random.digits = {2, 5, 9};
    g.rules.initialiseGame();
    g.rules.drawNumbers();
    g.state.couldHaveScored = top - 50;
    g.state.totalScore = top - 50;

    g.rules.guessHigher();
    QCOMPARE(g.state.couldHaveScored, top);
    g.rules.bankScore();
    QCOMPARE(g.state.totalScore, top);
    QVERIFY(g.state.totalScore <= g.state.couldHaveScored);
}

void TestGameRules::aScriptedBurstNeverBreaksTheInvariants()
{
    // Guesses at the rate of three scripted key loops for a whole minute:
    // far past what 16 bits hold.
    GameState state;
    RecordingListener listener;
    ClockSeededRandom random(12345, [] { return uint64_t{0}; });
    GameRules rules(state, random, listener);
    rules.initialiseGame();
    rules.drawNumbers();

    for (int i = 0; i < 450000; ++i) {
        switch (i % 3) {
        case 0: rules.guessHigher(); break;
        case 1: rules.guessLower(); break;
        default: if (i % 7 == 0) rules.bankScore(); break;
        }
        if (!figuresAgree(state) || state.ladderPoints % 100 != 0 || state.ladderPoints >= 800
            || state.ladderPoints < 0)
            QFAIL(qPrintable(QStringLiteral("invariant broken after action %1: %2 could have, %3 guesses")
                                 .arg(i)
                                 .arg(state.couldHaveScored)
                                 .arg(state.guessCount)));
    }
    QCOMPARE(state.guessCount, std::numeric_limits<int16_t>::max());
    QVERIFY(state.totalScore > 0);
}

QTEST_GUILESS_MAIN(TestGameRules)
#include "tst_gamerules.moc"
