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
constexpr int16_t pressed = KeyStateSource::newlyPressed;
constexpr int16_t heldOnly = KeyStateSource::keyDownBit;
constexpr int16_t tappedBetweenPolls = KeyStateSource::pressedSinceQueryBit;
} // namespace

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
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("down");
    QTest::addColumn<int>("space");
    // After the poll: guesses, of which from Higher, and the total score.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("queried");

    // Before every poll one right guess has put 100 on the current score;
    // the present number is then 7 and the hidden one 4.
    QTest::newRow("up alone") << "running" << true << int(pressed) << 0 << 0 << "2 2 0" << true;
    QTest::newRow("down alone") << "running" << true << 0 << int(pressed) << 0 << "2 1 0" << true;
    QTest::newRow("space alone") << "running" << true << 0 << 0 << int(pressed) << "1 1 100" << true;
    // Higher (7 vs 4) is wrong; Lower is then judged on 4 vs 1 and is right;
    // the bank takes that 100.
    QTest::newRow("all three in one poll, in order") << "running" << true << int(pressed) << int(pressed)
                                                     << int(pressed) << "3 2 100" << true;
    QTest::newRow("held, not pressed again") << "running" << true << int(heldOnly) << int(heldOnly)
                                             << int(heldOnly) << "1 1 0" << true;
    QTest::newRow("pressed and released between polls")
        << "running" << true << int(tappedBetweenPolls) << int(tappedBetweenPolls) << int(tappedBetweenPolls)
        << "1 1 0" << true;
    QTest::newRow("paused") << "paused" << true << int(pressed) << int(pressed) << int(pressed) << "1 1 0"
                            << false;
    QTest::newRow("idle") << "idle" << true << int(pressed) << int(pressed) << int(pressed) << "0 0 0" << false;
    QTest::newRow("another program in front") << "running" << false << int(pressed) << int(pressed)
                                              << int(pressed) << "1 1 0" << false;
}

void TestKeyPoll::poll()
{
    QFETCH(QString, game);
    QFETCH(bool, inFront);
    QFETCH(int, up);
    QFETCH(int, down);
    QFETCH(int, space);
    QFETCH(QString, expected);
    QFETCH(bool, queried);

    ControllerHarness h(unequalNeighbours);
    if (game != QLatin1String("idle")) {
        h.controller.StartGame(); // 0, hidden 7
        h.controller.GuessHigher(); // right: 7, hidden 4
    }
    if (game == QLatin1String("paused"))
        h.controller.TogglePause();

    h.keys.inFront = inFront;
    h.keys.states = {{GameKey::Up, int16_t(up)}, {GameKey::Down, int16_t(down)}, {GameKey::Space, int16_t(space)}};
    h.controller.PollKeys();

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
    h.controller.StartGame();
    h.controller.TogglePause();
    h.keys.states[GameKey::Up] = pressed; // pressed during the pause, still down
    h.controller.PollKeys();
    QCOMPARE(h.controller.state().guessCount, 0);

    h.controller.TogglePause();
    QVERIFY(h.controller.keyPollTimer().isActive()); // resuming asks for a poll
    QTRY_COMPARE(h.controller.state().guessCount, 1);
}

QTEST_GUILESS_MAIN(TestKeyPoll)
#include "tst_keypoll.moc"
