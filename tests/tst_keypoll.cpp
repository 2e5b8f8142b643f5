// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The keyboard poll against a scripted key state: which keys act, in which
// order, and when the poll must leave the keys alone.
#include "ControllerHarness.h"

#include <QTest>

namespace {

// No digit equals its neighbour, so no guess is a draw unless a test scripts
// one: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, and again.
const std::deque<int> unequalNeighbours = ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3});
constexpr KeyState pressed{.down = true, .pressedSinceLastQuery = true};
constexpr KeyState heldOnly{.down = true, .pressedSinceLastQuery = false};
constexpr KeyState tappedBetweenPolls{.down = false, .pressedSinceLastQuery = true};
constexpr KeyState released{};
} // namespace

Q_DECLARE_METATYPE(KeyState)

class TestKeyPoll : public QObject {
    Q_OBJECT

private slots:
    void poll_data();
    void poll();
    void aKeyHeldThroughAPauseActsOnResume();
};

void TestKeyPoll::poll_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<bool>("inFront");
    QTest::addColumn<KeyState>("up");
    QTest::addColumn<KeyState>("down");
    QTest::addColumn<KeyState>("space");
    // After the poll: guesses, of which from Higher, and the total score.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("queried");

    // Before every poll one right guess has put 100 on the current score;
    // the present number is then 7 and the hidden one 4.
    QTest::newRow("up alone") << "running" << true << pressed << released << released << "2 2 0" << true;
    QTest::newRow("down alone") << "running" << true << released << pressed << released << "2 1 0" << true;
    QTest::newRow("space alone") << "running" << true << released << released << pressed << "1 1 100" << true;
    // Higher (7 vs 4) is wrong; Lower is then judged on 4 vs 1 and is right;
    // the bank takes that 100.
    QTest::newRow("all three in one poll, in order") << "running" << true << pressed << pressed
                                                     << pressed << "3 2 100" << true;
    QTest::newRow("held, not pressed again") << "running" << true << heldOnly << heldOnly
                                             << heldOnly << "1 1 0" << true;
    QTest::newRow("pressed and released between polls")
        << "running" << true << tappedBetweenPolls << tappedBetweenPolls << tappedBetweenPolls
        << "1 1 0" << true;
    QTest::newRow("paused") << "paused" << true << pressed << pressed << pressed << "1 1 0"
                            << false;
    QTest::newRow("idle") << "idle" << true << pressed << pressed << pressed << "0 0 0" << false;
    QTest::newRow("another program in front") << "running" << false << pressed << pressed
                                              << pressed << "1 1 0" << false;
}

void TestKeyPoll::poll()
{
    QFETCH(QString, game);
    QFETCH(bool, inFront);
    QFETCH(KeyState, up);
    QFETCH(KeyState, down);
    QFETCH(KeyState, space);
    QFETCH(QString, expected);
    QFETCH(bool, queried);

    ControllerHarness h(unequalNeighbours);
    if (game != QLatin1String("idle")) {
        h.controller.startGame(); // 0, hidden 7
        h.controller.guessHigher(); // right: 7, hidden 4
    }
    if (game == QLatin1String("paused"))
        h.controller.togglePause();

    h.keys.inFront = inFront;
    h.keys.states = {{GameKey::Up, up}, {GameKey::Down, down}, {GameKey::Space, space}};
    h.controller.pollKeys();

    const GameState &s = h.controller.state();
    QCOMPARE(QStringLiteral("%1 %2 %3")
                 .arg(s.guessCount)
                 .arg(s.rightFromHigher + s.wrongFromHigher)
                 .arg(s.totalScore),
             expected);
    if (queried)
        QCOMPARE(h.keys.queried, (std::vector<GameKey>{GameKey::Up, GameKey::Down, GameKey::Space}));
    else
        QVERIFY(h.keys.queried.empty());
}

void TestKeyPoll::aKeyHeldThroughAPauseActsOnResume()
{
    ControllerHarness h(unequalNeighbours);
    h.controller.startGame();
    h.controller.togglePause();
    h.keys.states[GameKey::Up] = pressed; // pressed during the pause, still down
    h.controller.pollKeys();
    QCOMPARE(h.controller.state().guessCount, 0);

    h.controller.togglePause();
    QVERIFY(h.controller.keyPollTimer().isActive()); // resuming asks for a poll
    QTRY_COMPARE(h.controller.state().guessCount, 1);
}

QTEST_GUILESS_MAIN(TestKeyPoll)
#include "tst_keypoll.moc"
