// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// A seeded monkey: thousands of random sessions of everything a player can do,
// sensible or not, with the game's invariants checked after every action.
// A failure names its seed and the actions that led to it; run again with
// KLIMBO_MONKEY_SEED=<seed> to replay that one session.
#include "AboutWindow.h"
#include "BoxAnswerer.h"
#include "GameRules.h"
#include "PhaseName.h"
#include "VisibleAbout.h"
#include "WindowHarness.h"
#include "WindowSnapshot.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// No digit equals its neighbour, so no guess is a draw unless a test scripts
// one: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, and again.
const std::deque<int> unequalNeighbours = ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3});

constexpr int rungStep = GameRules::rungStep;
constexpr int topRung = GameRules::topRung;

// The current scores a climb can reach: each rung below the top adds its worth.
std::vector<int> reachableScores()
{
    std::vector<int> scores{0};
    for (int rung = rungStep; rung < topRung; rung += rungStep)
        scores.push_back(scores.back() + rung);
    return scores;
}
const std::vector<int> climbingScores = reachableScores();

// How much of the game the monkey reached, over all sessions.
struct Coverage {
    long long actions = 0;
    int sessions = 0;
    int games = 0; // games that ended in their report
    int climbedBelowTop = 0; // to the rung below the top
    int topRungBanks = 0; // the eighth right guess in a row, banked by itself
    int boxesChecked = 0;
    int aboutOpen = 0;
    int paused = 0;
    int closedWhileRunningAnswers = 0;
} coverage;

// What kind of box is open, told apart as a player tells them: by title.
enum class Box { Report, LastScore, Help, Exit };

Box kindOf(const QString &title)
{
    if (title == QLatin1String("Help"))
        return Box::Help;
    if (title == QLatin1String("Exit"))
        return Box::Exit;
    if (title.startsWith(QLatin1String("Your last score was ")))
        return Box::LastScore;
    return Box::Report;
}

class Session {
public:
    explicit Session(uint32_t seed)
        : m_seed(seed)
        , m_random(seed)
        , m_realBoxes(seed % 10 == 0)
        , m_h(unequalNeighbours, m_realBoxes ? WindowHarness::Boxes::Real : WindowHarness::Boxes::Scripted)
    {
        for (size_t i = 0; i < m_buttons.size(); ++i)
            m_buttons[i] = m_h.find<QPushButton>(buttonNames[i]);
        m_pauseAction = m_h.window.findChild<QAction *>(QStringLiteral("mnuPause"));
        for (const char *name : {"mnuStart", "mnuStop", "mnuPause"})
            m_menu.push_back(m_h.window.findChild<QAction *>(QLatin1String(name)));
        m_lastScoreAction = m_h.window.findChild<QAction *>(QStringLiteral("mnuLastScore"));

        // The monkey is after the game's logic; how the window paints is the
        // window tests' business, and painting took most of the monkey's time.
        m_h.window.setUpdatesEnabled(false);

        m_h.boxes.whileOpen = [this](const Message &message) { answerScripted(message); };
        if (m_realBoxes) {
            // Answers whatever real box is up, as a player would, from inside its wait.
            m_answerer = std::make_unique<BoxAnswerer>(5000, 0);
            m_answerer->always([this](QMessageBox &box) { answerReal(box); });
        }
        ++coverage.sessions;
    }

    ~Session()
    {
        m_answerer.reset();
        if (AboutWindow *about = visibleAbout())
            about->close();
    }

    // Plays until the window closes or the actions run out. Returns a fault,
    // or an empty string.
    QString play(int actions)
    {
        for (int i = 0; i < actions && !m_closed && m_fault.isEmpty() && !QTest::currentTestFailed(); ++i) {
            const GameState before = m_h.controller->state();
            m_oneGuess = false;
            act();
            ++coverage.actions;
            if (m_fault.isEmpty())
                m_fault = check(nullptr);
            if (m_fault.isEmpty())
                m_fault = checkGuess(before);
            if (m_fault.isEmpty() && m_answerer)
                m_fault = m_answerer->problems();
        }
        if (m_fault.isEmpty())
            return {};
        return QStringLiteral("seed %1: %2\nafter: %3").arg(m_seed).arg(m_fault, m_log.join(QLatin1String(", ")));
    }

private:
    static constexpr const char *buttonNames[] = {"cmdStart", "cmdStop", "cmdPause", "cmdHigher", "cmdLower", "cmdBank"};

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // One entry of a list, each as likely.
    template <class T, size_t n> const T &pickFrom(const T (&list)[n]) { return list[pick(int(n))]; }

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
        static const Qt::Key accelerators[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5};
        static const Qt::Key gameKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Space};
        struct OtherKey {
            const char *name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        static const OtherKey otherKeys[] = {
            {"Enter", Qt::Key_Return, {}}, {"Escape", Qt::Key_Escape, {}}, {"Alt+O", Qt::Key_O, Qt::AltModifier}};

        const int roll = pick(1000);
        if (roll < 200) {
            const int index = pick(int(std::size(buttonNames)));
            const bool left = pick(4) != 0;
            m_log << QStringLiteral("click %1").arg(QLatin1String(buttonNames[index]));
            m_oneGuess = left && (index == 3 || index == 4);
            QTest::mouseClick(m_buttons[index], left ? Qt::LeftButton : Qt::RightButton);
        } else if (roll < 300) {
            const Qt::Key key = pickFrom(accelerators);
            m_log << QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
            QTest::keyClick(keyTarget(), key);
        } else if (roll < 650) {
            // A person's press: down at the next poll, then up. Half the time
            // the player somehow knows the hidden number, so the ladder gets
            // climbed to the top now and then.
            const GameState &s = m_h.controller->state();
            const Qt::Key key = pick(2) ? pickFrom(gameKeys)
                : s.presentNumber < s.nextNumber ? Qt::Key_Up
                                                 : Qt::Key_Down;
            m_log << QStringLiteral("press %1").arg(QKeySequence(key).toString());
            m_oneGuess = key != Qt::Key_Space;
            QTest::keyPress(keyTarget(), key);
            settle();
            QTest::keyRelease(keyTarget(), key);
        } else if (roll < 730) {
            // Faster than a person: taps between polls, several keys at once.
            m_log << QStringLiteral("burst");
            for (int n = pick(6) + 1; n > 0; --n) {
                const Qt::Key key = pickFrom(gameKeys);
                QTest::keyPress(keyTarget(), key);
                if (pick(2))
                    settle();
                QTest::keyRelease(keyTarget(), key);
            }
        } else if (roll < 780) {
            const OtherKey &other = pickFrom(otherKeys);
            m_log << QLatin1String(other.name);
            QTest::keyClick(keyTarget(), other.key, other.modifiers);
        } else if (roll < 900) {
            // The countdown, driven directly, and only while it runs.
            if (m_h.controller->isRunning()) {
                const int ticks = pick(4) ? 1 : 20;
                m_log << QStringLiteral("tick x%1").arg(ticks);
                for (int t = 0; t < ticks && m_h.controller->isRunning(); ++t)
                    m_h.controller->countdownTick();
            }
        } else if (roll < 990) {
            closeAbout();
        } else if (roll < 995) {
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
        using Close = void (*)(AboutWindow &);
        static const std::pair<const char *, Close> ways[] = {
            {"About: Escape", [](AboutWindow &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
            {"About: click X",
             [](AboutWindow &w) {
                 QTest::mouseClick(w.findChild<QLabel *>(QStringLiteral("lblExit")), Qt::LeftButton);
             }},
            {"About: click background",
             [](AboutWindow &w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(3, w.height() - 3)); }},
            {"About: click a label",
             [](AboutWindow &w) {
                 QTest::mouseClick(w.findChild<QLabel *>(QStringLiteral("lblKlimbo")), Qt::LeftButton);
             }},
            {"About: closed by the desktop", [](AboutWindow &w) { w.close(); }},
        };
        const auto &[name, close] = pickFrom(ways);
        m_log << QLatin1String(name);
        close(*about);
    }

    // Everything that must hold while a box is open, before it is answered.
    void checkWhileOpen(const QString &title)
    {
        ++coverage.boxesChecked;
        const Box box = kindOf(title);
        if (m_fault.isEmpty()) {
            m_fault = check(&box);
            if (!m_fault.isEmpty())
                m_fault = QStringLiteral("while \"%1\" is open: %2").arg(title, m_fault);
        }
        if (m_fault.isEmpty() && box == Box::Report) {
            const GameState &s = m_h.controller->state();
            const QString expected = s.totalScore == s.couldHaveScored ? QStringLiteral("Score")
                                                                       : QStringLiteral("Your score is %1").arg(s.totalScore);
            if (title != expected)
                m_fault = QStringLiteral("report \"%1\" for a game with %2 of %3").arg(title).arg(s.totalScore).arg(s.couldHaveScored);
        }
        if (m_fault.isEmpty() && box == Box::LastScore
            && title != QStringLiteral("Your last score was %1").arg(m_h.controller->lastGame().lastScore))
            m_fault = QStringLiteral("\"%1\" for a last score of %2").arg(title).arg(m_h.controller->lastGame().lastScore);
        if (box == Box::Report)
            ++m_reportsShown;
    }

    void answerScripted(const Message &message)
    {
        const QString title = QString::fromStdString(message.title);
        checkWhileOpen(title);
        // Timers fire while a box waits: sometimes a tick arrives meanwhile.
        if (m_depth < 2 && m_h.controller->isRunning() && pick(6) == 0) {
            ++m_depth;
            m_log << QStringLiteral("tick under \"%1\"").arg(title);
            m_h.controller->countdownTick();
            --m_depth;
        }
        MessageAnswer answer = message.defaultAnswer;
        switch (message.buttons) {
        case MessageButtons::Ok: answer = MessageAnswer::Ok; break;
        case MessageButtons::OkCancel: answer = pick(3) ? MessageAnswer::Ok : MessageAnswer::Cancel; break;
        case MessageButtons::YesNo: answer = pick(2) ? MessageAnswer::Yes : MessageAnswer::No; break;
        }
        coverage.closedWhileRunningAnswers += kindOf(title) == Box::Exit;
        m_log << QStringLiteral("answer \"%1\" %2").arg(title).arg(int(answer));
        m_h.boxes.answers.push_front(answer);
    }

    void answerReal(QMessageBox &box)
    {
        checkWhileOpen(box.windowTitle());
        const QList<QAbstractButton *> choices = box.buttons();
        coverage.closedWhileRunningAnswers += kindOf(box.windowTitle()) == Box::Exit;
        m_log << QStringLiteral("answered box \"%1\"").arg(box.windowTitle());
        switch (pick(3)) {
        case 0: QTest::keyClick(&box, Qt::Key_Return); break;
        case 1: QTest::keyClick(&box, Qt::Key_Escape); break;
        default: choices[pick(int(choices.size()))]->click(); break;
        }
    }

    // The rules of one guess, seen from outside: an action that made exactly
    // one guess moved the ladder and the scores as that guess must.
    QString checkGuess(const GameState &before)
    {
        const GameState &s = m_h.controller->state();
        coverage.climbedBelowTop += s.ladderPoints == topRung - rungStep && before.ladderPoints != topRung - rungStep;
        if (!m_oneGuess || s.guessCount != before.guessCount + 1)
            return {};
        const bool right = s.rightCount == before.rightCount + 1;
        const int rung = before.ladderPoints + rungStep;
        if (s.couldHaveScored != before.couldHaveScored + rung)
            return QStringLiteral("a guess worth %1 took could-have from %2 to %3").arg(rung).arg(before.couldHaveScored).arg(s.couldHaveScored);
        if (!right)
            return s.ladderPoints == 0 && s.currentScore == 0 && s.totalScore == before.totalScore
                ? QString()
                : QStringLiteral("a wrong guess left ladder %1, score %2").arg(s.ladderPoints).arg(s.currentScore);
        if (rung < topRung)
            return s.ladderPoints == rung && s.currentScore == before.currentScore + rung && s.totalScore == before.totalScore
                ? QString()
                : QStringLiteral("a right guess to %1 left ladder %2, score %3").arg(rung).arg(s.ladderPoints).arg(s.currentScore);
        // The eighth right guess in a row banks itself.
        if (s.ladderPoints != 0 || s.currentScore != 0 || s.totalScore != before.totalScore + before.currentScore + topRung
            || m_figures.score->text() != QLatin1String("0") || m_figures.total->text() != QString::number(s.totalScore))
            return QStringLiteral("the eighth right guess left ladder %1, score %2, total %3 (was %4)")
                .arg(s.ladderPoints).arg(s.currentScore).arg(s.totalScore).arg(before.totalScore);
        ++coverage.topRungBanks;
        return {};
    }

    // The game's invariants and the window's agreement with them, after an
    // action (box null) or while the box is open.
    QString check(const Box *box)
    {
        const GameState &s = m_h.controller->state();
        if (!box) {
            coverage.aboutOpen += visibleAbout() != nullptr;
            coverage.paused += m_buttons[2]->text() == QLatin1String("&Resume");
        }
        if (s.ladderPoints % rungStep != 0 || s.ladderPoints < 0 || s.ladderPoints >= topRung)
            return QStringLiteral("ladder at %1").arg(s.ladderPoints);
        if (std::find(climbingScores.begin(), climbingScores.end(), s.currentScore) == climbingScores.end())
            return QStringLiteral("current score %1").arg(s.currentScore);
        if (s.guessCount < 0 || s.rightCount < 0 || s.wrongCount < 0 || s.rightFromHigher < 0
            || s.wrongFromHigher < 0 || s.rightCount + s.wrongCount != s.guessCount
            || s.rightFromHigher > s.rightCount || s.wrongFromHigher > s.wrongCount)
            return QStringLiteral("counters %1 = %2 + %3, from Higher %4 and %5")
                .arg(s.guessCount).arg(s.rightCount).arg(s.wrongCount).arg(s.rightFromHigher).arg(s.wrongFromHigher);
        if (s.totalScore > s.couldHaveScored || s.totalScore < 0 || s.couldHaveScored > static_cast<long long>(topRung) * s.guessCount)
            return QStringLiteral("total %1, could-have %2 after %3 guesses").arg(s.totalScore).arg(s.couldHaveScored).arg(s.guessCount);
        if (s.secondsLeft < 0 || s.secondsLeft > GameState::gameSeconds)
            return QStringLiteral("seconds left %1").arg(s.secondsLeft);
        if (m_figures.score->text() != QString::number(s.currentScore) || m_figures.total->text() != QString::number(s.totalScore)
            || m_figures.time->text() != QString::number(s.secondsLeft))
            return QStringLiteral("the window shows score %1, total %2, time %3 for %4, %5, %6")
                .arg(m_figures.score->text(), m_figures.total->text(), m_figures.time->text())
                .arg(s.currentScore).arg(s.totalScore).arg(s.secondsLeft);

        // Which table of control states the window is in. While a report is
        // open the countdown is off but the controls are still as the game
        // left them; the exit question comes after the pause.
        const bool countdown = m_h.controller->isRunning();
        const bool resume = m_buttons[2]->text() == QLatin1String("&Resume");
        const bool guessing = m_buttons[3]->isEnabledTo(&m_h.window);
        const bool report = box && *box == Box::Report;
        const bool exitQuestion = box && *box == Box::Exit;
        if (countdown && (report || exitQuestion))
            return QStringLiteral("the countdown runs under the %1").arg(report ? "report" : "exit question");
        const bool running = report ? !resume : countdown;
        const bool paused = resume;
        const bool idle = !running && !paused;
        if (report && idle)
            return QStringLiteral("the report is shown over an idle window");
        if (exitQuestion && !paused)
            return QStringLiteral("the exit question is asked before the pause");
        // The controller's own phase agrees with what the window shows.
        const GamePhase shown = report ? GamePhase::reporting
            : running                  ? GamePhase::running
            : paused                   ? GamePhase::paused
                                       : GamePhase::idle;
        if (m_h.controller->phase() != shown)
            return QStringLiteral("the controller is %1, the window shows %2")
                .arg(phaseName(m_h.controller->phase()), phaseName(shown));
        const QString pauseCaption = paused ? QStringLiteral("&Resume") : QStringLiteral("&Pause");
        auto enabled = [this](int button) { return m_buttons[button]->isEnabledTo(&m_h.window); };
        const bool tableHolds = enabled(0) == idle && guessing == running && enabled(4) == running
            && enabled(5) == running && enabled(1) == !idle && enabled(2) == !idle && m_menu[0]->isEnabled() == idle
            && m_menu[1]->isEnabled() == !idle && m_menu[2]->isEnabled() == !idle && m_pauseAction->text() == pauseCaption
            && m_buttons[2]->text() == pauseCaption;
        if (!tableHolds)
            return QStringLiteral("controls do not match the %1 state%2")
                .arg(running ? "running" : paused ? "paused" : "idle", report ? " under the report" : "");
        if ((idle && !m_figures.number->text().isEmpty()) || (paused && m_figures.number->isVisible())
            || (running && (!m_figures.number->isVisible() || m_figures.number->text() != QString::number(s.presentNumber))))
            return QStringLiteral("the present number shows wrongly");
        const bool right = m_figures.right->isVisible() && m_figures.right->pictureShown();
        const bool wrong = m_figures.wrong->isVisible() && m_figures.wrong->pictureShown();
        if (!running && (right || wrong))
            return QStringLiteral("a marker shows outside a running game");
        if (right && wrong)
            return QStringLiteral("both markers show");
        if (report && m_lastScoreAction->isVisible() != (m_gamesEnded > 0))
            return QStringLiteral("the Last Score item changed before the report was answered");

        // The ladder: all nine in the default colour until the first refresh
        // (the first guess, bank or stop), then exactly one lit, the rung
        // worth the ladder's points, and the other eight black. A bank of
        // nothing before any guess is the one refresh not told apart here.
        int lit = 0;
        int black = 0;
        int plain = 0;
        int litValue = -1;
        for (QLabel *rung : m_figures.rungs) {
            // As an enabled window shows it: behind the About window the
            // whole main window is drawn disabled.
            const QColor colour = rung->palette().color(QPalette::Active, QPalette::WindowText);
            if (colour == QColor(255, 0, 0)) {
                ++lit;
                litValue = rung->text().toInt();
            }
            black += colour == QColor(0, 0, 0);
            plain += colour == m_figures.defaultRungColour;
        }
        const bool refreshed = m_gamesEnded > 0 || s.guessCount > 0 || s.totalScore > 0;
        if (plain == GuessWindow::ladderRungs && !refreshed)
            ; // nothing has lit a rung yet
        else if (lit != 1 || black != GuessWindow::ladderRungs - 1)
            return QStringLiteral("%1 rungs lit, %2 black").arg(lit).arg(black);
        else if (litValue != s.ladderPoints)
            return QStringLiteral("rung %1 lit at ladder %2").arg(litValue).arg(s.ladderPoints);

        if (!visibleAbout() && !m_h.window.isEnabled())
            return QStringLiteral("main window left disabled");
        if (!box && QApplication::activeModalWidget())
            return QStringLiteral("a message box was left open");
        if (!box) {
            // A report shown during the action ended a game: its stop has run.
            coverage.games += m_reportsShown > 0;
            m_gamesEnded += m_reportsShown > 0;
            m_reportsShown = 0;
        }
        return {};
    }

    uint32_t m_seed;
    std::mt19937 m_random;
    bool m_realBoxes;
    WindowHarness m_h;
    std::array<QPushButton *, 6> m_buttons{};
    QAction *m_pauseAction = nullptr;
    std::vector<QAction *> m_menu;
    QAction *m_lastScoreAction = nullptr;
    WindowFigureControls m_figures{m_h.window};
    std::unique_ptr<BoxAnswerer> m_answerer;
    QStringList m_log;
    QString m_fault;
    bool m_closed = false;
    bool m_oneGuess = false;
    int m_depth = 0;
    int m_reportsShown = 0;
    int m_gamesEnded = 0;
};

} // namespace

// How much the monkey plays: enough games and actions to reach the rare
// corners in the release build; the sanitizers make every action many times
// slower, so their build plays fewer.
#ifdef KLIMBO_SANITIZED_BUILD
constexpr long long defaultActions = 100'000;
constexpr int defaultGames = 1'000;
#else
constexpr long long defaultActions = 1'000'000;
constexpr int defaultGames = 10'000;
#endif
constexpr int actionsPerSession = 2'000;

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void randomSessionsKeepTheInvariants();
};

void TestMonkey::randomSessionsKeepTheInvariants()
{
    const QByteArray replay = qgetenv("KLIMBO_MONKEY_SEED");
    const QByteArray actionsAsked = qgetenv("KLIMBO_MONKEY_ACTIONS");
    const long long actions = !replay.isEmpty() ? 0 : !actionsAsked.isEmpty() ? actionsAsked.toLongLong() : defaultActions;
    const int games = !replay.isEmpty() || !actionsAsked.isEmpty() ? 0 : defaultGames;
    const uint32_t firstSeed = replay.isEmpty() ? 20261222u : replay.toUInt();
    QElapsedTimer clock;
    clock.start();
    uint32_t seed = firstSeed;
    do {
        Session session(seed++);
        const QString fault = session.play(actionsPerSession);
        if (!fault.isEmpty())
            QFAIL(qPrintable(fault));
        // A stand-in has failed the test already (the scripted digits ran out).
        if (QTest::currentTestFailed())
            return;
    } while (coverage.actions < actions || coverage.games < games);

    // The monkey must have reached the places where faults hide.
    const Coverage &c = coverage;
    qInfo("monkey: %d sessions, %lld actions, %d games reported, %d boxes checked open, climbed below the top %d times, "
          "%d automatic banks, paused %d, About open %d, exit questions %d, %.1f s",
          c.sessions, c.actions, c.games, c.boxesChecked, c.climbedBelowTop, c.topRungBanks, c.paused, c.aboutOpen,
          c.closedWhileRunningAnswers, clock.elapsed() / 1000.0);
    if (replay.isEmpty() && c.actions >= 100'000) {
        QVERIFY(c.games > c.sessions);
        QVERIFY(c.climbedBelowTop > 0 && c.topRungBanks > 0);
        QVERIFY(c.paused > 0 && c.aboutOpen > 0 && c.closedWhileRunningAnswers > 0);
    }
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
