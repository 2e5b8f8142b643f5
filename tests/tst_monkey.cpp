// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// A seeded monkey: thousands of random sessions of everything a player can do,
// sensible or not, with the game's invariants checked after every action.
// A failure names its seed and the actions that led to it; run again with
// KLIMBO_MONKEY_SEED=<seed> to replay that one session.
#include "AboutWindow.h"
#include "VisibleAbout.h"
#include "WindowHarness.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <random>

namespace {

// No digit equals its neighbour, so no guess is a draw unless a test scripts
// one: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, and again.
const std::deque<int> unequalNeighbours = ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3});

const std::array<int, 8> climbingScores{0, 100, 300, 600, 1000, 1500, 2100, 2800};

// How much of the game the monkey reached, over all sessions.
struct Coverage {
    int climbedTo700 = 0;
    int topRungBanks = 0;
    int aboutOpen = 0;
    int paused = 0;
    int games = 0;
    int closedWhileRunningAnswers = 0;
} coverage;

class Session {
public:
    explicit Session(uint32_t seed)
        : m_seed(seed)
        , m_random(seed)
        , m_realBoxes(seed % 10 == 0)
        , m_h(unequalNeighbours, m_realBoxes ? WindowHarness::Boxes::Real : WindowHarness::Boxes::Scripted)
    {
        m_h.boxes.whileOpen = [this](const Message &message) { answerScripted(message); };
        if (m_realBoxes) {
            // Answers whatever real box is up, as a player would, from inside its wait.
            m_answerer.setInterval(0);
            QObject::connect(&m_answerer, &QTimer::timeout, [this] { answerReal(); });
            m_answerer.start();
        }
    }

    ~Session()
    {
        m_answerer.stop();
        if (AboutWindow *about = visibleAbout())
            about->close();
    }

    // Plays until the window closes or the actions run out. Returns a fault,
    // or an empty string.
    QString play(int actions)
    {
        for (int i = 0; i < actions && !m_closed; ++i) {
            act();
            const QString fault = check();
            if (!fault.isEmpty())
                return QStringLiteral("seed %1: %2\nafter: %3").arg(m_seed).arg(fault, m_log.join(QLatin1String(", ")));
        }
        return {};
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    QWidget *keyTarget() const
    {
        if (QWidget *w = QApplication::focusWidget())
            return w;
        if (QWidget *w = QApplication::activeWindow())
            return w;
        return const_cast<GuessWindow *>(&m_h.window);
    }

    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void act()
    {
        static const char *const buttons[] = {"cmdStart", "cmdStop", "cmdPause", "cmdHigher", "cmdLower", "cmdBank"};
        static const Qt::Key accelerators[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5};
        static const Qt::Key gameKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Space};

        const int roll = pick(100);
        if (roll < 20) {
            const char *name = buttons[pick(6)];
            m_log << QStringLiteral("click %1").arg(QLatin1String(name));
            QTest::mouseClick(m_h.find<QPushButton>(name), pick(4) ? Qt::LeftButton : Qt::RightButton);
        } else if (roll < 30) {
            const Qt::Key key = accelerators[pick(5)];
            m_log << QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
            QTest::keyClick(keyTarget(), key);
        } else if (roll < 65) {
            // A person's press: down at the next poll, then up. Half the time
            // the player somehow knows the hidden number, so the ladder gets
            // climbed to the top now and then.
            const GameState &s = m_h.controller->state();
            const Qt::Key key = pick(2) ? gameKeys[pick(3)]
                : s.presentNumber < s.nextNumber ? Qt::Key_Up
                                                 : Qt::Key_Down;
            m_log << QStringLiteral("press %1").arg(QKeySequence(key).toString());
            QTest::keyPress(keyTarget(), key);
            settle();
            QTest::keyRelease(keyTarget(), key);
        } else if (roll < 73) {
            // Faster than a person: taps between polls, several keys at once.
            m_log << QStringLiteral("burst");
            for (int n = pick(6) + 1; n > 0; --n) {
                const Qt::Key key = gameKeys[pick(3)];
                QTest::keyPress(keyTarget(), key);
                if (pick(2))
                    settle();
                QTest::keyRelease(keyTarget(), key);
            }
        } else if (roll < 78) {
            const int kind = pick(3);
            m_log << (kind == 0 ? QStringLiteral("Enter") : kind == 1 ? QStringLiteral("Escape") : QStringLiteral("Alt+O"));
            if (kind == 2)
                QTest::keyClick(keyTarget(), Qt::Key_O, Qt::AltModifier);
            else
                QTest::keyClick(keyTarget(), kind == 0 ? Qt::Key_Return : Qt::Key_Escape);
        } else if (roll < 90) {
            // The countdown, driven directly, and only while it runs.
            if (m_h.controller->isRunning()) {
                const int ticks = pick(4) ? 1 : 20;
                m_log << QStringLiteral("tick x%1").arg(ticks);
                for (int t = 0; t < ticks && m_h.controller->isRunning(); ++t)
                    m_h.controller->countdownTick();
            }
        } else if (roll < 96) {
            closeAbout();
        } else if (roll < 98) {
            m_log << QStringLiteral("close window");
            m_h.window.close();
        } else {
            m_log << QStringLiteral("Ctrl+F4");
            QTest::keyClick(keyTarget(), Qt::Key_F4, Qt::ControlModifier);
        }
        m_closed = m_h.window.isHidden();
        settle();
    }

    void closeAbout()
    {
        AboutWindow *about = visibleAbout();
        if (!about)
            return;
        switch (pick(5)) {
        case 0:
            m_log << QStringLiteral("About: Escape");
            QTest::keyClick(about, Qt::Key_Escape);
            break;
        case 1:
            m_log << QStringLiteral("About: click X");
            QTest::mouseClick(about->findChild<QLabel *>(QStringLiteral("lblExit")), Qt::LeftButton);
            break;
        case 2:
            m_log << QStringLiteral("About: click background");
            QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(3, about->height() - 3));
            break;
        case 3:
            m_log << QStringLiteral("About: click a label");
            QTest::mouseClick(about->findChild<QLabel *>(QStringLiteral("lblKlimbo")), Qt::LeftButton);
            break;
        default:
            m_log << QStringLiteral("About: closed by the desktop");
            about->close();
            break;
        }
    }

    void answerScripted(const Message &message)
    {
        // Timers fire while a box waits: sometimes a tick arrives meanwhile.
        if (m_depth < 2 && m_h.controller->isRunning() && pick(6) == 0) {
            ++m_depth;
            m_log << QStringLiteral("tick under \"%1\"").arg(QString::fromStdString(message.title));
            m_h.controller->countdownTick();
            --m_depth;
        }
        MessageAnswer answer = message.defaultAnswer;
        switch (message.buttons) {
        case MessageButtons::Ok: answer = MessageAnswer::Ok; break;
        case MessageButtons::OkCancel: answer = pick(3) ? MessageAnswer::Ok : MessageAnswer::Cancel; break;
        case MessageButtons::YesNo: answer = pick(2) ? MessageAnswer::Yes : MessageAnswer::No; break;
        }
        coverage.games += message.buttons != MessageButtons::YesNo && message.title != "Help"
            && message.title.rfind("Your last", 0) != 0;
        coverage.closedWhileRunningAnswers += message.buttons == MessageButtons::YesNo;
        m_log << QStringLiteral("answer \"%1\" %2").arg(QString::fromStdString(message.title)).arg(int(answer));
        m_h.boxes.answers.push_front(answer);
    }

    void answerReal()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const QList<QAbstractButton *> choices = box->buttons();
        switch (pick(3)) {
        case 0: QTest::keyClick(box, Qt::Key_Return); break;
        case 1: QTest::keyClick(box, Qt::Key_Escape); break;
        default: choices[pick(int(choices.size()))]->click(); break;
        }
        m_log << QStringLiteral("answered box \"%1\"").arg(box->windowTitle());
    }

    QString check()
    {
        const GameState &s = m_h.controller->state();
        coverage.climbedTo700 += s.ladderPoints == 700;
        coverage.topRungBanks += s.totalScore >= 3600;
        coverage.aboutOpen += visibleAbout() != nullptr;
        coverage.paused += m_h.find<QPushButton>("cmdPause")->text() == QLatin1String("&Resume");
        if (s.ladderPoints % 100 != 0 || s.ladderPoints < 0 || s.ladderPoints >= 800)
            return QStringLiteral("ladder at %1").arg(s.ladderPoints);
        if (std::find(climbingScores.begin(), climbingScores.end(), s.currentScore) == climbingScores.end())
            return QStringLiteral("current score %1").arg(s.currentScore);
        if (s.guessCount < 0 || s.rightCount < 0 || s.wrongCount < 0 || s.rightFromHigher < 0
            || s.wrongFromHigher < 0 || s.rightCount + s.wrongCount != s.guessCount
            || s.rightFromHigher > s.rightCount || s.wrongFromHigher > s.wrongCount)
            return QStringLiteral("counters %1 = %2 + %3, from Higher %4 and %5")
                .arg(s.guessCount).arg(s.rightCount).arg(s.wrongCount).arg(s.rightFromHigher).arg(s.wrongFromHigher);
        if (s.totalScore > s.couldHaveScored || s.totalScore < 0)
            return QStringLiteral("total %1 above could-have %2").arg(s.totalScore).arg(s.couldHaveScored);
        if (s.secondsLeft < 0 || s.secondsLeft > 60)
            return QStringLiteral("seconds left %1").arg(s.secondsLeft);

        const bool running = m_h.controller->isRunning();
        const bool paused = !running && m_h.find<QPushButton>("cmdPause")->text() == QLatin1String("&Resume");
        auto enabled = [this](const char *name) { return m_h.find(name)->isEnabledTo(&m_h.window); };
        auto actionEnabled = [this](const char *name) {
            return m_h.window.findChild<QAction *>(QLatin1String(name))->isEnabled();
        };
        const bool idle = !running && !paused;
        const QString pauseCaption = paused ? QStringLiteral("&Resume") : QStringLiteral("&Pause");
        const bool tableHolds = enabled("cmdStart") == idle && enabled("cmdHigher") == running
            && enabled("cmdLower") == running && enabled("cmdBank") == running && enabled("cmdStop") == !idle
            && enabled("cmdPause") == !idle && actionEnabled("mnuStart") == idle && actionEnabled("mnuStop") == !idle
            && actionEnabled("mnuPause") == !idle
            && m_h.window.findChild<QAction *>(QStringLiteral("mnuPause"))->text() == pauseCaption;
        if (!tableHolds)
            return QStringLiteral("controls do not match the %1 state")
                .arg(running ? "running" : paused ? "paused" : "idle");
        auto *number = m_h.find<QLabel>("lblNumber");
        if ((idle && !number->text().isEmpty()) || (paused && number->isVisible())
            || (running && (!number->isVisible() || number->text().isEmpty())))
            return QStringLiteral("the present number shows wrongly");
        if (!running && (m_h.find("imgRight")->isVisible() || m_h.find("imgWrong")->isVisible()))
            return QStringLiteral("a marker shows outside a running game");
        if (m_h.find("imgRight")->isVisible() && m_h.find("imgWrong")->isVisible())
            return QStringLiteral("both markers show");

        int lit = 0;
        for (int i = 0; i < GuessWindow::ladderRungs; ++i) {
            const auto *rung = m_h.find<QLabel>(qPrintable(QStringLiteral("lblPoints_%1").arg(i)));
            lit += rung->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
        }
        if (lit > 1)
            return QStringLiteral("%1 rungs lit").arg(lit);
        if (!visibleAbout() && !m_h.window.isEnabled())
            return QStringLiteral("main window left disabled");
        if (QApplication::activeModalWidget())
            return QStringLiteral("a message box was left open");
        return {};
    }

    uint32_t m_seed;
    std::mt19937 m_random;
    bool m_realBoxes;
    WindowHarness m_h;
    QTimer m_answerer;
    QStringList m_log;
    bool m_closed = false;
    int m_depth = 0;
};

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void randomSessionsKeepTheInvariants();
};

void TestMonkey::randomSessionsKeepTheInvariants()
{
    const QByteArray replay = qgetenv("KLIMBO_MONKEY_SEED");
    const int sessions = replay.isEmpty() ? qEnvironmentVariableIntValue("KLIMBO_MONKEY_SESSIONS") : 1;
    const uint32_t firstSeed = replay.isEmpty() ? 20261222u : replay.toUInt();
    for (int i = 0; i < std::max(sessions, 1); ++i) {
        Session session(firstSeed + uint32_t(i));
        const QString fault = session.play(400);
        if (!fault.isEmpty())
            QFAIL(qPrintable(fault));
    }
    // The monkey must have reached the places where faults hide.
    const Coverage &c = coverage;
    qInfo("monkey: %d sessions, %d reports, climbed to 700 %d times, paused %d, About open %d, exit questions %d",
          std::max(sessions, 1), c.games, c.climbedTo700, c.paused, c.aboutOpen, c.closedWhileRunningAnswers);
    if (replay.isEmpty() && sessions >= 100) {
        QVERIFY(c.games > sessions);
        QVERIFY(c.climbedTo700 > 0 && c.topRungBanks > 0);
        QVERIFY(c.paused > 0 && c.aboutOpen > 0 && c.closedWhileRunningAnswers > 0);
    }
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
