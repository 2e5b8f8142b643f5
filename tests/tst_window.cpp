// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The main window as a player meets it: its layout and colours, text that
// fits at every scale, the keys and menus that must and must not act, real
// message boxes, the keyboard poll from real key events, and the focus.
#include "BoxAnswerer.h"
#include "PictureBox.h"
#include "Pictures.h"
#include "SpokenStatus.h"
#include "WindowHarness.h"
#include "WindowSnapshot.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>

namespace {

// No digit equals its neighbour, so no guess is a draw unless a test scripts
// one: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, and again.
const std::deque<int> unequalNeighbours = ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3});

bool regionHasColour(const QImage &image, const QRect &region, const QColor &colour)
{
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

// Whether a screen reader is told the widget is there to be seen.
bool readAsShown(QWidget *widget)
{
    return !QAccessible::queryAccessibleInterface(widget)->state().invisible;
}

// A widget's rectangle in the grab of the whole window, in device pixels.
QRect inGrab(const QWidget *widget, const QWidget *window, qreal ratio)
{
    const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return QRect((r.topLeft() * ratio), (r.size() * ratio)).adjusted(0, 0, -1, -1);
}

// A key held down long enough for the poll that follows it, as a person
// presses it, then released.
void press(Qt::Key key, QWidget *target = nullptr)
{
    if (!target)
        target = QApplication::focusWidget();
    QTest::keyPress(target, key);
    QTest::qWait(10);
    QTest::keyRelease(target, key);
}

// The controls in each state of a game, as a snapshot writes them, with the
// Last Score item hidden or captioned with a score.
QString controlsWhen(const char *state, int lastScore = -1)
{
    const QString lastScoreItem = lastScore < 0
        ? QStringLiteral("LastScore-(hidden)") // a hidden menu item takes no keys either
        : QStringLiteral("LastScore+\"          Last Sc&ore: %1\"").arg(lastScore);
    const QString idle = QStringLiteral("start+ stop- pause- higher- lower- bank- | Start+ Stop- Pause- ");
    const QString running = QStringLiteral("start- stop+ pause+ higher+ lower+ bank+ | Start- Stop+ Pause+ ");
    const QString paused = QStringLiteral(
        "start- stop+ pause+\"&Resume\" higher- lower- bank- | Start- Stop+ Pause+\"&Resume\" ");
    const QString &buttons = qstrcmp(state, "idle") == 0 ? idle : qstrcmp(state, "paused") == 0 ? paused : running;
    return buttons + QStringLiteral("Exit+ Help+ About+ ") + lastScoreItem;
}

// Plays a script on the controller: S start, H Higher, L Lower, B bank,
// P pause or resume, E stop with the report answered OK.
void play(WindowHarness &h, BoxAnswerer &answerer, const QString &script)
{
    for (QChar op : script) {
        switch (op.toLatin1()) {
        case 'S': h.controller->startGame(); break;
        case 'H': h.controller->guessHigher(); break;
        case 'L': h.controller->guessLower(); break;
        case 'B': h.controller->bankScore(); break;
        case 'P': h.controller->togglePause(); break;
        case 'E':
            answerer.then([](QMessageBox &box) { box.button(QMessageBox::Ok)->click(); });
            h.controller->stopGame();
            break;
        }
    }
}

// Opens a box the way a player does: stop, time-out, help, last, exit.
void openBox(WindowHarness &h, const QString &how)
{
    if (how == QLatin1String("stop"))
        QTest::mouseClick(h.find<QPushButton>("cmdStop"), Qt::LeftButton);
    else if (how == QLatin1String("timeout"))
        while (h.controller->isRunning())
            h.controller->countdownTick();
    else if (how == QLatin1String("help"))
        h.window.findChild<QAction *>(QStringLiteral("mnuSubHelp"))->trigger();
    else if (how == QLatin1String("last"))
        h.window.findChild<QAction *>(QStringLiteral("mnuLastScore"))->trigger();
    else if (how == QLatin1String("exit"))
        h.window.close();
    else
        QFAIL(qPrintable(QStringLiteral("no way to open a box by \"%1\"").arg(how)));
}

// Hears what the window tells a screen reader: the words of every
// notification as it goes out. On a desktop each is an event on the
// accessibility bus; offscreen there is no bus, and no listener, so the
// window is asked to tell its news regardless.
class NewsListener final {
public:
    explicit NewsListener(SpokenStatus &spoken)
    {
        spoken.tellWithoutListener();
        QObject::connect(&spoken, &SpokenStatus::told, &spoken, [this](const QString &words) { heard << words; });
    }
    explicit NewsListener(GuessWindow &window)
        : NewsListener(*window.findChild<SpokenStatus *>())
    {
    }

    // Everything heard since the last call.
    QStringList take() { return std::exchange(heard, {}); }

    QStringList heard;
};

// Counts what the toolkit paints or shows anywhere in one window.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget &window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }

    int paints = 0;
    int shows = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (!object->isWidgetType() || static_cast<QWidget *>(object)->window() != &m_window)
            return false;
        if (event->type() == QEvent::Paint)
            ++paints;
        else if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }

private:
    QWidget &m_window;
};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void noTextIsClipped();
    void picturesAndColoursAfterGuessesAndStop();
    void aMarkerReadsAsAShownOrAHiddenPictureWould();
    void disabledShortcutsDoNothing_data();
    void disabledShortcutsDoNothing();
    void enterPressesStartOnlyWhileItIsEnabled();
    void aRealReportComesBackOnEnterUntilOk();
    void theWindowWhileABoxIsOpen_data();
    void theWindowWhileABoxIsOpen();
    void theFourKindsOfMessage_data();
    void theFourKindsOfMessage();
    void anEarlierSuccessRateNeverLeaksIntoALaterGame();
    void theEighthRightGuessIsBankedOnScreen();
    void helpAndLastScoreLetARunningGameGoOn_data();
    void helpAndLastScoreLetARunningGameGoOn();
    void noRungIsRedRightAfterStartUp();
    void theLitRungSaysSoToAScreenReader();
    void lastScoreAppearsRightOfHelpAfterTheFirstGame();
    void ctrlF4AsksWithARealBoxWhileRunning_data();
    void ctrlF4AsksWithARealBoxWhileRunning();
    void arrowKeysAndSpacePlayFromAnyWidget();
    void clickingAGuessButtonLeavesTheFocusOffTheButtons_data();
    void clickingAGuessButtonLeavesTheFocusOffTheButtons();
    void newsComingFasterThanSpeechIsSaidOnceMerged();
    void aNewerGuessReplacesNewsTheScreenReaderIsStillFetching();
    void theGameIsHeardAsItIsPlayedAndNothingShows();
    void withNobodyListeningAGuessPaintsOnlyItself();
    void whereTheFocusRestsIsLabelledWithTheStateAsItIsRead();
};

void TestWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("frmScores") << "frmScores" << QRect(88, 165, 225, 47);
    QTest::newRow("frmControl, above the client area") << "frmControl" << QRect(88, -6, 225, 73);
    QTest::newRow("frmPoints") << "frmPoints" << QRect(0, -6, 81, 218);
    QTest::newRow("cmdBank") << "cmdBank" << QRect(146, 12, 73, 66);
    QTest::newRow("cmdStart") << "cmdStart" << QRect(8, 16, 67, 25);
    QTest::newRow("imgRight") << "imgRight" << QRect(97, 56, 34, 18);
    QTest::newRow("imgWrong") << "imgWrong" << QRect(105, 56, 18, 18);
    QTest::newRow("Picture1") << "Picture1" << QRect(2, 8, 76, 208);
    QTest::newRow("lblPoints_0 at the bottom") << "lblPoints_0" << QRect(24, 184, 31, 20);
}

void TestWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    WindowHarness h(unequalNeighbours);
    auto *widget = h.find(qPrintable(name));
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(h.window.centralWidget()->size(), QSize(318, 232));
}

void TestWindow::noTextIsClipped()
{
    // Run under several QT_SCALE_FACTOR settings by ctest.
    WindowHarness h(unequalNeighbours);
    h.controller->startGame();
    const QWidget *client = h.window.centralWidget();
    for (QLabel *label : client->findChildren<QLabel *>()) {
        // A label with no text has nothing to clip (the status bar's, there
        // for screen readers only).
        if (label->text().isEmpty())
            continue;
        const QSize text = label->fontMetrics().boundingRect(label->text()).size();
        QVERIFY2(text.width() <= label->width() && label->fontMetrics().height() <= label->height() + 1,
                 qPrintable(label->objectName()));
        const QRect inClient(label->mapTo(client, QPoint(0, 0)), label->size());
        QVERIFY2(client->rect().contains(inClient), qPrintable(label->objectName()));
    }
    for (QPushButton *button : client->findChildren<QPushButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QRect needed = button->fontMetrics().boundingRect(
            area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button->text());
        QVERIFY2(area.contains(needed), qPrintable(button->objectName()));
    }
}

void TestWindow::picturesAndColoursAfterGuessesAndStop()
{
    WindowHarness h(unequalNeighbours);
    h.controller->startGame(); // 0, hidden 7
    const qreal ratio = h.window.devicePixelRatioF();

    const QColor red(255, 0, 0);
    const QColor yellow(255, 255, 0);
    h.controller->guessHigher(); // right
    QImage shot = h.window.grab().toImage();
    QVERIFY(regionHasColour(shot, inGrab(h.find("imgRight"), &h.window, ratio), red));
    QVERIFY(!regionHasColour(shot, inGrab(h.find("imgWrong"), &h.window, ratio), yellow));
    QVERIFY(readAsShown(h.find("imgRight")) && !readAsShown(h.find("imgWrong")));

    h.controller->guessHigher(); // 7 against 4: wrong
    shot = h.window.grab().toImage();
    QVERIFY(regionHasColour(shot, inGrab(h.find("imgWrong"), &h.window, ratio), yellow));
    QVERIFY(!regionHasColour(shot, inGrab(h.find("imgRight"), &h.window, ratio), red));
    QVERIFY(!readAsShown(h.find("imgRight")) && readAsShown(h.find("imgWrong")));

    h.boxes.answers = {MessageAnswer::Ok};
    h.controller->stopGame();
    shot = h.window.grab().toImage();
    QVERIFY(regionHasColour(shot, inGrab(h.find("lblPoints_0"), &h.window, ratio), QColor(255, 0, 0)));
    QVERIFY(!regionHasColour(shot, inGrab(h.find("lblPoints_1"), &h.window, ratio), QColor(255, 0, 0)));
    QVERIFY(regionHasColour(shot, inGrab(h.find("lblTime"), &h.window, ratio), QColor(0, 192, 0)));
}

void TestWindow::aMarkerReadsAsAShownOrAHiddenPictureWould()
{
    // The events that tell a screen reader of the change are heard on the
    // desktop's accessibility bus, by the play tests.
    WindowHarness h(unequalNeighbours);
    QWidget *right = h.find("imgRight");
    QWidget *wrong = h.find("imgWrong");
    // What assistive technology is told of a picture box that is shown and
    // of one that is hidden, in the markers' place.
    PictureBox shownBox(Pictures::paintRightMarker, right->parentWidget());
    shownBox.setGeometry(right->geometry());
    shownBox.show();
    PictureBox hiddenBox(Pictures::paintRightMarker, right->parentWidget());
    hiddenBox.setGeometry(right->geometry());
    hiddenBox.hide();
    const auto reading = [](QWidget *widget) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        return std::pair(accessible->state().invisible, accessible->rect());
    };
    QCOMPARE(reading(right), reading(&hiddenBox));
    QCOMPARE(reading(wrong), reading(&hiddenBox));

    h.controller->startGame();
    h.controller->guessHigher(); // right
    QCOMPARE(reading(right), reading(&shownBox));
    QCOMPARE(reading(wrong), reading(&hiddenBox));

    h.controller->guessHigher(); // 7 against 4: wrong
    QCOMPARE(reading(right), reading(&hiddenBox));
    shownBox.setGeometry(wrong->geometry());
    QCOMPARE(reading(wrong), reading(&shownBox));

    h.boxes.answers = {MessageAnswer::Ok};
    h.controller->stopGame();
    QCOMPARE(reading(right), reading(&hiddenBox));
    QCOMPARE(reading(wrong), reading(&hiddenBox));
}

void TestWindow::disabledShortcutsDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("startsRunning");
    QTest::addColumn<bool>("endsRunning");
    QTest::addColumn<int>("reports");
    QTest::newRow("F4 while idle") << int(Qt::Key_F4) << false << false << 0;
    QTest::newRow("F3 while idle") << int(Qt::Key_F3) << false << false << 0;
    QTest::newRow("F2 while idle starts") << int(Qt::Key_F2) << false << true << 0;
    QTest::newRow("F2 while running") << int(Qt::Key_F2) << true << true << 0;
    QTest::newRow("F3 while running stops") << int(Qt::Key_F3) << true << false << 1;
}

void TestWindow::disabledShortcutsDoNothing()
{
    QFETCH(int, key);
    QFETCH(bool, startsRunning);
    QFETCH(bool, endsRunning);
    QFETCH(int, reports);
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    if (startsRunning)
        h.controller->startGame();
    const int shownBefore = int(h.random.digits.size());

    QTest::keyClick(&h.window, Qt::Key(key));
    QCOMPARE(h.controller->isRunning(), endsRunning);
    QCOMPARE(int(h.boxes.shown.size()), reports);
    if (startsRunning && endsRunning)
        QCOMPARE(int(h.random.digits.size()), shownBefore); // no second draw
}

void TestWindow::enterPressesStartOnlyWhileItIsEnabled()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    h.window.centralWidget()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(h.controller->isRunning());
    const QString number = h.find<QLabel>("lblNumber")->text();

    h.controller->togglePause();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!h.controller->isRunning()); // still paused: Start is disabled
    QCOMPARE(h.find<QLabel>("lblNumber")->text(), number); // and no new draw

    h.boxes.answers = {MessageAnswer::Ok};
    h.controller->stopGame();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the main keyboard's Enter
    QVERIFY(h.controller->isRunning());
}

void TestWindow::aRealReportComesBackOnEnterUntilOk()
{
    WindowHarness h(unequalNeighbours, WindowHarness::Boxes::Real);
    BoxAnswerer answerer;
    h.controller->startGame();
    h.controller->guessHigher(); // right, not banked: the detailed report

    QString firstText;
    QString secondText;
    answerer
        .then([&](QMessageBox &box) {
            firstText = box.text();
            QTest::keyClick(&box, Qt::Key_Return); // the default button: Cancel
        })
        .then([&](QMessageBox &box) {
            secondText = box.text();
            box.button(QMessageBox::Ok)->click();
        });
    h.controller->stopGame();

    QVERIFY2(answerer.problems().isEmpty(), qPrintable(answerer.problems()));
    QCOMPARE(answerer.opened(), 2);
    QCOMPARE(secondText, firstText);
    QVERIFY(!firstText.contains(QLatin1Char('\r')));
    QCOMPARE(firstText.count(QLatin1Char('\n')), 5);
    QVERIFY(firstText.startsWith(QLatin1String("Totally you guessed 1.\nOut of which 1 were Right")));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(h.find<QLabel>("lblScore")->text(), QStringLiteral("0"));
}

void TestWindow::theWindowWhileABoxIsOpen_data()
{
    // The digits are 0, 7, 4, 1, 8, 5, 2, 9, 6, 3: the game starts on 0 with
    // 7 hidden; every later game starts on the number hidden before.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("expected");
    const QString fullTime = QStringLiteral(" | time %1").arg(GameState::gameSeconds);
    const QString off = QStringLiteral(" | countdown off");
    const QString on = QStringLiteral(" | countdown on");
    // The report comes before anything is put back: the window shows the
    // game as it ended, its controls as the game left them.
    QTest::newRow("detailed report after Stop")
        << "SHHL" << "stop"
        << controlsWhen("running") + " | number 1 | score 100 total 0" + fullTime + " | rung 100 | marker right" + off;
    QTest::newRow("detailed report at the time-out")
        << "SHH" << "timeout"
        << controlsWhen("running") + " | number 4 | score 0 total 0 | time 0 | rung 000 | marker wrong" + off;
    QTest::newRow("short report with 0")
        << "S" << "stop" << controlsWhen("running") + " | number 0 | score 0 total 0" + fullTime + " | rung - | marker -" + off;
    QTest::newRow("short report at 100%")
        << "SHB" << "stop"
        << controlsWhen("running") + " | number 7 | score 0 total 100" + fullTime + " | rung 000 | marker right" + off;
    QTest::newRow("report of a paused game")
        << "SHP" << "stop"
        << controlsWhen("paused") + " | number hidden 7 | score 100 total 0" + fullTime + " | rung 100 | marker -" + off;
    QTest::newRow("second report, the first game's Last Score item still up")
        << "SHBESH" << "stop"
        << controlsWhen("running", 100) + " | number 1 | score 0 total 0" + fullTime + " | rung 000 | marker wrong" + off;
    QTest::newRow("Last Score during a game")
        << "SHBESH" << "last"
        << controlsWhen("running", 100) + " | number 1 | score 0 total 0" + fullTime + " | rung 000 | marker wrong" + on;
    QTest::newRow("Last Score between games")
        << "SHBE" << "last"
        << controlsWhen("idle", 100) + " | number empty | score 0 total 0" + fullTime + " | rung 000 | marker -" + off;
    QTest::newRow("Help at start-up")
        << "" << "help" << controlsWhen("idle") + " | number empty | score 0 total 0" + fullTime + " | rung - | marker -" + off;
    QTest::newRow("Help during a game")
        << "SH" << "help"
        << controlsWhen("running") + " | number 7 | score 100 total 0" + fullTime + " | rung 100 | marker right" + on;
    // The exit question comes after the pause.
    QTest::newRow("the exit question")
        << "SH" << "exit"
        << controlsWhen("paused") + " | number hidden 7 | score 100 total 0" + fullTime + " | rung 100 | marker -" + off;
}

void TestWindow::theWindowWhileABoxIsOpen()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(QString, expected);
    WindowHarness h(unequalNeighbours, WindowHarness::Boxes::Real);
    const WindowReader reader(h.window, *h.controller);
    QVERIFY(reader.complete());
    BoxAnswerer answerer;
    play(h, answerer, script);

    QString whileOpen;
    answerer.then([&](QMessageBox &box) {
        whileOpen = reader.take().toString();
        box.button(opened == QLatin1String("exit") ? QMessageBox::No : QMessageBox::Ok)->click();
    });
    openBox(h, opened);

    QVERIFY2(answerer.problems().isEmpty(), qPrintable(answerer.problems()));
    QCOMPARE(whileOpen, expected);
}

void TestWindow::theFourKindsOfMessage_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<MessageAnswer>("escape");
    QTest::addColumn<MessageAnswer>("closeButton");
    const int ok = QMessageBox::Ok;
    const int okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    // Escape and the close button answer Cancel at the detailed report, so
    // it comes back; at the exit question they answer No.
    QTest::newRow("detailed report")
        << "SH" << "stop" << "Your score is 0"
        << "Totally you guessed 1.\nOut of which 1 were Right and 0 were Wrong.\n"
           "Out of Right guesses, 1 from Higher and 0 from Lower.\n"
           "Out of Wrong guesses, 0 from Higher and 0 from Lower.\n"
           "Your score is 0 but you could have scored 100.\n"
           "Score 0 because you did not Bank Score! Your success rate is 0%"
        << int(QMessageBox::NoIcon) << okCancel << int(QMessageBox::Cancel) << MessageAnswer::Cancel
        << MessageAnswer::Cancel;
    QTest::newRow("short report with 0") << "S" << "stop" << "Score" << "Your score is 0. " << int(QMessageBox::NoIcon)
                                         << ok << ok << MessageAnswer::Ok << MessageAnswer::Ok;
    QTest::newRow("short report at 100%")
        << "SHB" << "stop" << "Score" << "Your score is 100.\nSuccess Rate = 100%" << int(QMessageBox::NoIcon) << ok
        << ok << MessageAnswer::Ok << MessageAnswer::Ok;
    QTest::newRow("Last Score")
        << "SHBE" << "last" << "Your last score was 100"
        << "Totally you guessed 1.\nOut of which 1 were Right and 0 were Wrong.\n"
           "Out of Right guesses, 1 from Higher and 0 from Lower.\n"
           "Out of Wrong guesses, 0 from Higher and 0 from Lower.\n"
           "Your score was 100 but you could have scored 100.\n"
           "Your success rate was 100%"
        << int(QMessageBox::NoIcon) << ok << ok << MessageAnswer::Ok << MessageAnswer::Ok;
    QTest::newRow("Help") << "" << "help" << "Help"
                          << "Klimbo! is a guessing game.\nIn which you just have to guess\n"
                             "whether the next number is greater \nor smaller than the present number.\n"
                             "You have to guess as many as possible \nin 1 minute. The numbers are between \n"
                             "0 and 9. By pressing 'Bank Score!'\nyour 'Current Score' will be added to your \n"
                             "'Total Score'. But if you guess wrong then\nyour 'Current Score' will become 0 and will\n"
                             "not be added to your 'Total Score'"
                          << int(QMessageBox::Information) << ok << ok << MessageAnswer::Ok << MessageAnswer::Ok;
    QTest::newRow("exit question") << "S" << "exit" << "Exit" << "Are you sure you want to exit?"
                                   << int(QMessageBox::Question) << yesNo << int(QMessageBox::Yes) << MessageAnswer::No
                                   << MessageAnswer::No;
}

void TestWindow::theFourKindsOfMessage()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(MessageAnswer, escape);
    QFETCH(MessageAnswer, closeButton);

    for (const bool byEscape : {true, false}) {
        WindowHarness h(unequalNeighbours, WindowHarness::Boxes::Real);
        BoxAnswerer answerer;
        play(h, answerer, script);
        QVERIFY2(answerer.problems().isEmpty(), qPrintable(answerer.problems()));
        const size_t before = h.realBoxes.asked.size();

        QString seen;
        answerer.then([&](QMessageBox &box) {
            // The short figures first, so a failure shows them whole.
            seen = QStringLiteral("icon %1 | buttons %2 | default %3 | %4 | %5")
                       .arg(int(box.icon()))
                       .arg(int(box.standardButtons()))
                       .arg(int(box.standardButton(box.defaultButton())))
                       .arg(box.windowTitle(), box.text());
            if (byEscape)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.close();
        });
        const MessageAnswer expected = byEscape ? escape : closeButton;
        if (expected == MessageAnswer::Cancel) // the report comes back
            answerer.then([](QMessageBox &box) { box.button(QMessageBox::Ok)->click(); });
        openBox(h, opened);

        QVERIFY2(answerer.problems().isEmpty(), qPrintable(answerer.problems()));
        QCOMPARE(seen, QStringLiteral("icon %1 | buttons %2 | default %3 | %4 | %5")
                           .arg(icon)
                           .arg(buttons)
                           .arg(defaultButton)
                           .arg(title, text));
        QVERIFY(h.realBoxes.asked.size() > before);
        QCOMPARE(h.realBoxes.asked[before].answer, expected);
        if (opened == QLatin1String("exit")) {
            QVERIFY(h.window.isVisible()); // No: the game goes on
            QVERIFY(h.controller->isRunning());
        }
    }
}

void TestWindow::anEarlierSuccessRateNeverLeaksIntoALaterGame()
{
    WindowHarness h(unequalNeighbours, WindowHarness::Boxes::Real);
    BoxAnswerer answerer;
    QStringList lastLines;
    auto keepLastLine = [&](QMessageBox &box) {
        lastLines << box.text().section(QLatin1Char('\n'), -1);
        box.button(QMessageBox::Ok)->click();
    };
    // 300 banked of 400: 75%.
    h.controller->startGame(); // 0, hidden 7
    h.controller->guessHigher(); // right: 7, hidden 4
    h.controller->guessLower(); // right: 4, hidden 1
    h.controller->bankScore();
    h.controller->guessHigher(); // wrong
    answerer.then(keepLastLine);
    h.controller->stopGame();
    // Then a game with a guess and nothing banked.
    h.controller->startGame(); // 8, hidden 5
    h.controller->guessLower(); // right, not banked
    answerer.then(keepLastLine);
    h.controller->stopGame();
    answerer.then(keepLastLine);
    h.window.findChild<QAction *>(QStringLiteral("mnuLastScore"))->trigger();

    QVERIFY2(answerer.problems().isEmpty(), qPrintable(answerer.problems()));
    QCOMPARE(lastLines, (QStringList{"Your success rate is 75%",
                                     "Score 0 because you did not Bank Score! Your success rate is 0%",
                                     "Your success rate was 0%"}));
}

void TestWindow::theEighthRightGuessIsBankedOnScreen()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    const WindowReader reader(h.window, *h.controller);
    h.controller->startGame();
    auto guessRight = [&] {
        const GameState &s = h.controller->state();
        QTest::mouseClick(h.find<QPushButton>(s.presentNumber < s.nextNumber ? "cmdHigher" : "cmdLower"),
                          Qt::LeftButton);
    };
    for (int i = 0; i < 7; ++i)
        guessRight();
    QCOMPARE(h.find<QLabel>("lblScore")->text(), QStringLiteral("2800"));
    QCOMPARE(h.find<QLabel>("lblMainScore")->text(), QStringLiteral("0"));
    QCOMPARE(reader.take().ladder, QStringLiteral("700"));

    guessRight();
    QCOMPARE(h.controller->state().rightCount, 8);
    QCOMPARE(h.find<QLabel>("lblScore")->text(), QStringLiteral("0"));
    QCOMPARE(h.find<QLabel>("lblMainScore")->text(), QStringLiteral("3600"));
    QCOMPARE(reader.take().ladder, QStringLiteral("000"));
    const qreal ratio = h.window.devicePixelRatioF();
    const QImage shot = h.window.grab().toImage();
    QVERIFY(regionHasColour(shot, inGrab(h.find("lblPoints_0"), &h.window, ratio), QColor(255, 0, 0)));
    QVERIFY(!regionHasColour(shot, inGrab(h.find("lblPoints_8"), &h.window, ratio), QColor(255, 0, 0)));
}

void TestWindow::helpAndLastScoreLetARunningGameGoOn_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");
    QTest::newRow("Help") << "SH" << "help";
    QTest::newRow("Last Score") << "SHBESH" << "last";
}

void TestWindow::helpAndLastScoreLetARunningGameGoOn()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    WindowHarness h(unequalNeighbours, WindowHarness::Boxes::Real);
    QVERIFY(h.active);
    BoxAnswerer answerer;
    play(h, answerer, script);
    const GameState &s = h.controller->state();
    const int guesses = s.guessCount;
    const int seconds = s.secondsLeft;

    bool ticked = false;
    bool markerStayed = false;
    bool upGuessed = false;
    answerer.then([&](QMessageBox &box) {
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // The countdown's own timer, not a test's tick.
        QTRY_VERIFY_WITH_TIMEOUT(s.secondsLeft < seconds, 3000);
        ticked = h.find<QLabel>("lblTime")->text() == QString::number(s.secondsLeft);
        markerStayed = readAsShown(h.find("imgRight")) || readAsShown(h.find("imgWrong"));
        QTest::keyPress(&box, Qt::Key_Up);
        QTRY_VERIFY_WITH_TIMEOUT(s.guessCount == guesses + 1, 1000);
        QTest::keyRelease(&box, Qt::Key_Up);
        upGuessed = true;
        box.button(QMessageBox::Ok)->click();
    });
    openBox(h, opened);

    QVERIFY2(answerer.problems().isEmpty(), qPrintable(answerer.problems()));
    QVERIFY(ticked);
    QVERIFY(markerStayed);
    QVERIFY(upGuessed);
    QVERIFY(h.controller->isRunning());
}

void TestWindow::noRungIsRedRightAfterStartUp()
{
    WindowHarness h(unequalNeighbours);
    const qreal ratio = h.window.devicePixelRatioF();
    const QImage shot = h.window.grab().toImage();
    for (int i = 0; i < GuessWindow::ladderRungs; ++i) {
        const QWidget *rung = h.find(qPrintable(QStringLiteral("lblPoints_%1").arg(i)));
        QVERIFY2(!regionHasColour(shot, inGrab(rung, &h.window, ratio), QColor(255, 0, 0)), qPrintable(rung->objectName()));
    }
    QCOMPARE(WindowReader(h.window, *h.controller).take().ladder, QStringLiteral("-")); // the default colours
}

// A screen reader reads a rung's name and no colour: the lit one says it.
void TestWindow::theLitRungSaysSoToAScreenReader()
{
    WindowHarness h(unequalNeighbours);
    auto names = [&h] {
        QStringList names;
        for (int i = 0; i < GuessWindow::ladderRungs; ++i) {
            QAccessibleInterface *rung =
                QAccessible::queryAccessibleInterface(h.find(qPrintable(QStringLiteral("lblPoints_%1").arg(i))));
            names << rung->text(QAccessible::Name);
            if (rung->text(QAccessible::Description) != QLatin1String("Points ladder rung"))
                names << QStringLiteral("(described \"%1\")").arg(rung->text(QAccessible::Description));
        }
        return names.join(QLatin1Char(' '));
    };
    QCOMPARE(names(), QStringLiteral("000 100 200 300 400 500 600 700 800"));
    h.controller->startGame();  // 0, hidden 7
    h.controller->guessHigher(); // right: 7, hidden 4
    h.controller->guessLower();  // right: 4, hidden 1
    QCOMPARE(names(), QStringLiteral("000 100 200, lit 300 400 500 600 700 800"));
    h.controller->guessHigher(); // wrong
    QCOMPARE(names(), QStringLiteral("000, lit 100 200 300 400 500 600 700 800"));
}

void TestWindow::lastScoreAppearsRightOfHelpAfterTheFirstGame()
{
    WindowHarness h(unequalNeighbours);
    auto *lastScore = h.window.findChild<QAction *>(QStringLiteral("mnuLastScore"));
    QVERIFY(lastScore && !lastScore->isVisible());
    h.controller->startGame();
    h.boxes.answers = {MessageAnswer::Ok};
    h.controller->stopGame();

    QVERIFY(lastScore->isVisible());
    QCOMPARE(lastScore->text(), QStringLiteral("          Last Sc&ore: 0"));
    QVERIFY(!lastScore->menu());
    const QList<QAction *> bar = h.window.menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[1]->text(), QStringLiteral("H&elp"));
    QCOMPARE(bar[2], lastScore);

    // Alt+O, its access key, shows the last game again.
    QTest::keyClick(&h.window, Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(h.boxes.shown.size(), size_t(2));
    QCOMPARE(h.boxes.shown[1].title, std::string("Your last score was 0"));
}

void TestWindow::ctrlF4AsksWithARealBoxWhileRunning_data()
{
    QTest::addColumn<QKeySequence>("quitKey");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Ctrl+F4, Enter answers Yes") << ctrlF4 << "Return" << true;
    QTest::newRow("Ctrl+F4, No resumes the game") << ctrlF4 << "No" << false;
    QTest::newRow("Ctrl+F4, Escape is No") << ctrlF4 << "Escape" << false;
    // The desktop's own quit key, for desktops that keep Ctrl+F4.
    QTest::newRow("Ctrl+Q, Enter answers Yes") << ctrlQ << "Return" << true;
    QTest::newRow("Ctrl+Q, No resumes the game") << ctrlQ << "No" << false;
}

void TestWindow::ctrlF4AsksWithARealBoxWhileRunning()
{
    QFETCH(QKeySequence, quitKey);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    WindowHarness h(unequalNeighbours, WindowHarness::Boxes::Real);
    QVERIFY(h.active);
    BoxAnswerer answerer;
    h.controller->startGame();
    h.controller->countdownTick();
    bool closed = false;
    connect(&h.window, &GuessWindow::closed, this, [&] { closed = true; });

    QString asked;
    bool pausedWhileAsked = false;
    bool overTheGame = false;
    answerer.then([&](QMessageBox &box) {
        asked = box.windowTitle() + QLatin1Char('|') + box.text();
        // Tied to the main window for the desktop, so it is placed over it.
        overTheGame = box.windowHandle() && box.windowHandle()->transientParent() == h.window.windowHandle();
        pausedWhileAsked = !h.controller->isRunning();
        if (answer == QLatin1String("No"))
            box.button(QMessageBox::No)->click();
        else
            QTest::keyClick(&box, answer == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
    });
    // The menu names Ctrl+F4 alone.
    QCOMPARE(h.window.findChild<QAction *>(QStringLiteral("mnuExit"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    QTest::keySequence(&h.window, quitKey);

    QVERIFY2(answerer.problems().isEmpty(), qPrintable(answerer.problems()));
    QCOMPARE(asked, QStringLiteral("Exit|Are you sure you want to exit?"));
    QVERIFY(pausedWhileAsked);
    QVERIFY(overTheGame);
    QCOMPARE(closed, closes);
    QCOMPARE(h.window.isVisible(), !closes);
    QCOMPARE(h.controller->isRunning(), !closes);
    QCOMPARE(h.controller->state().secondsLeft, GameState::gameSeconds - 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestWindow::arrowKeysAndSpacePlayFromAnyWidget()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    h.controller->startGame(); // 0, hidden 7
    const GameState &s = h.controller->state();

    // A key acts while it is down; a press and release that both come before
    // the poll are a tap between two polls and do nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::qWait(20);
    QCOMPARE(s.guessCount, 0);

    press(Qt::Key_Up); // right: 7, hidden 4
    QCOMPARE(s.guessCount, 1);
    QCOMPARE(h.find<QLabel>("lblScore")->text(), QStringLiteral("100"));
    press(Qt::Key_Space);
    QCOMPARE(s.totalScore, 100);
    QCOMPARE(h.find<QLabel>("lblMainScore")->text(), QStringLiteral("100"));

    // An open menu takes the arrow keys, and they still guess.
    auto *menu = h.window.findChild<QMenu *>(QStringLiteral("mnuGuess"));
    menu->popup(h.window.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    press(Qt::Key_Down, menu); // 4 against 1: right
    QCOMPARE(s.guessCount, 2);
    QCOMPARE(s.rightFromHigher, 1);
    menu->close();
    QVERIFY(h.controller->isRunning());
    QTRY_COMPARE(QGuiApplication::focusWindow(), h.window.windowHandle());

    // Auto-repeat is not a new press. A held key repeats as a release and a
    // press, both marked as repeats, each pair at a later time than the last.
    auto sendKey = [](QEvent::Type type, bool repeat, quint64 timestamp) {
        QKeyEvent event(type, Qt::Key_Up, Qt::NoModifier, QString(), repeat);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    const quint64 pressedAt = 1'000'000;
    sendKey(QEvent::KeyPress, false, pressedAt);
    QTRY_COMPARE(s.guessCount, 3);
    for (quint64 t = pressedAt + 500; t < pressedAt + 800; t += 33) {
        sendKey(QEvent::KeyRelease, true, t);
        sendKey(QEvent::KeyPress, true, t);
        QTest::qWait(2);
    }
    QTest::qWait(20);
    QCOMPARE(s.guessCount, 3);
    sendKey(QEvent::KeyRelease, false, pressedAt + 900);
    // The next real press is one.
    sendKey(QEvent::KeyPress, false, pressedAt + 1200);
    QTRY_COMPARE(s.guessCount, 4);
    sendKey(QEvent::KeyRelease, false, pressedAt + 1300);

    // A press held for 40 ms whose events come late and together, as when a
    // slow screen reader passes keys on: one guess, made as it is let go.
    // Down and up within the same millisecond, it is a tap between polls.
    sendKey(QEvent::KeyPress, false, pressedAt + 2000);
    sendKey(QEvent::KeyRelease, false, pressedAt + 2040);
    QCOMPARE(s.guessCount, 5);
    sendKey(QEvent::KeyPress, false, pressedAt + 3000);
    sendKey(QEvent::KeyRelease, false, pressedAt + 3000);
    QTest::qWait(20);
    QCOMPARE(s.guessCount, 5);
    // A screen reader's accessibility layer passes keys on as posted copies
    // without the display's time: a press and its release that come that
    // way together are still the player's press.
    QCoreApplication::postEvent(QApplication::focusWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
    QCoreApplication::postEvent(QApplication::focusWidget(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier));
    QTRY_COMPARE(s.guessCount, 6);
    QTest::qWait(20);
    QCOMPARE(s.guessCount, 6);
}

void TestWindow::clickingAGuessButtonLeavesTheFocusOffTheButtons_data()
{
    QTest::addColumn<int>("mouseButton");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TestWindow::clickingAGuessButtonLeavesTheFocusOffTheButtons()
{
    QFETCH(int, mouseButton);
    const bool left = mouseButton == Qt::LeftButton;
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    h.controller->startGame(); // 0, hidden 7: Higher is right, then 7 against 4 Lower is right
    h.controller->guessHigher(); // something on the current score for Space to bank
    for (const char *name : {"cmdHigher", "cmdLower", "cmdBank"}) {
        auto *button = h.find<QPushButton>(name);
        button->setFocus(Qt::TabFocusReason); // as if Tab had put it there
        const GameState before = h.controller->state();
        QTest::mouseClick(button, Qt::MouseButton(mouseButton));
        const GameState &after = h.controller->state();
        if (!left || qstrcmp(name, "cmdBank") == 0)
            QCOMPARE(after.guessCount, before.guessCount);
        else
            QCOMPARE(after.guessCount, before.guessCount + 1); // exactly once
        if (left && qstrcmp(name, "cmdBank") == 0) {
            QCOMPARE(after.totalScore, before.totalScore + before.currentScore);
            QCOMPARE(after.currentScore, 0);
        }
        QVERIFY2(!qobject_cast<QPushButton *>(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
        QVERIFY(!h.find<QPushButton>("cmdStart")->isEnabled());

        // So Space only banks.
        const GameState &s = h.controller->state();
        if (s.presentNumber < s.nextNumber)
            h.controller->guessHigher();
        else
            h.controller->guessLower();
        QVERIFY(s.currentScore > 0);
        const GameState beforeSpace = h.controller->state();
        press(Qt::Key_Space);
        QCOMPARE(after.guessCount, beforeSpace.guessCount);
        QCOMPARE(after.totalScore, beforeSpace.totalScore + beforeSpace.currentScore);
        QVERIFY(h.controller->isRunning());
    }
}

void TestWindow::newsComingFasterThanSpeechIsSaidOnceMerged()
{
    QWidget host;
    SpokenStatus spoken(&host);
    host.show();
    NewsListener listener(spoken);
    spoken.say(News::game, QStringLiteral("7. Right. Score 300."));
    spoken.say(News::clock, QStringLiteral("4 seconds."));
    spoken.say(News::game, QStringLiteral("3. Wrong. Score 0."));
    QCOMPARE(listener.heard, QStringList{});
    QTRY_COMPARE(listener.heard, QStringList{"3. Wrong. Score 0. 4 seconds."});

    // The same words again are news again; the clock's old words are gone.
    spoken.say(News::game, QStringLiteral("3. Wrong. Score 0."));
    QTRY_COMPARE(listener.heard, (QStringList{"3. Wrong. Score 0. 4 seconds.", "3. Wrong. Score 0."}));
    QTest::qWait(3 * SpokenStatus::settleMilliseconds);
    QCOMPARE(listener.heard.size(), 2);
    // Word for word the news told last, from a newer guess: news again too.
    spoken.say(News::game, QStringLiteral("3. Wrong. Score 0."));
    QTRY_COMPARE(listener.heard.size(), 3);
    QCOMPARE(listener.heard.last(), QStringLiteral("3. Wrong. Score 0."));
}

// A screen reader hears a key before the game acts on it and fetches a
// notification's words a moment after it goes out: news told just before a
// newer key was spoken whole after that key, the newer news queued behind.
void TestWindow::aNewerGuessReplacesNewsTheScreenReaderIsStillFetching()
{
    QWidget host;
    SpokenStatus spoken(&host);
    host.show();
    NewsListener listener(spoken);
    QAccessibleInterface *label =
        QAccessible::queryAccessibleInterface(host.findChild<QWidget *>(QStringLiteral("spokenWords")));
    QVERIFY(label);
    QCOMPARE(label->role(), QAccessible::StaticText);
    auto read = [label] { return label->text(QAccessible::Name); };
    auto heardWithin = [&listener](int milliseconds) {
        QTest::qWait(milliseconds);
        return listener.take();
    };
    const int settled = 3 * SpokenStatus::settleMilliseconds;

    spoken.say(News::game, QStringLiteral("7. Right. Score 100."));
    QCOMPARE(heardWithin(settled), QStringList{"7. Right. Score 100."});
    // The newer guess comes before the screen reader reads the notification:
    // it reads the newer words, and they are not told a second time.
    spoken.say(News::game, QStringLiteral("4. Right. Score 300."));
    QCOMPARE(read(), QStringLiteral("4. Right. Score 300."));
    QCOMPARE(heardWithin(settled), QStringList{});

    // The same words from a newer guess are news again.
    spoken.say(News::game, QStringLiteral("4. Right. Score 300."));
    QCOMPARE(heardWithin(settled), QStringList{"4. Right. Score 300."});
    // Read once told, as a screen reader does, they hold back nothing later.
    QCOMPARE(read(), QStringLiteral("4. Right. Score 300."));
    spoken.say(News::game, QStringLiteral("1. Wrong. Score 0."));
    QCOMPARE(heardWithin(settled), QStringList{"1. Wrong. Score 0."});
    // A clock's news after words read early is still told, with them.
    spoken.say(News::game, QStringLiteral("5. Right. Score 100."));
    QCOMPARE(read(), QStringLiteral("5. Right. Score 100."));
    spoken.say(News::clock, QStringLiteral("3 seconds."));
    QCOMPARE(heardWithin(settled), QStringList{"5. Right. Score 100. 3 seconds."});
}

void TestWindow::theGameIsHeardAsItIsPlayedAndNothingShows()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    NewsListener listener(h.window);
    // What is heard once there is something to hear, and the settling time
    // after it, when anything said twice would have come too.
    auto heard = [&listener] {
        QStringList words;
        // Nothing at all within the limit is what the comparison then shows.
        (void)QTest::qWaitFor([&] { return !(words << listener.take()).isEmpty(); }, 5000);
        QTest::qWait(2 * SpokenStatus::settleMilliseconds);
        return words << listener.take();
    };

    QTest::keyClick(&h.window, Qt::Key_F2); // 0, hidden 7
    QCOMPARE(heard(), QStringList{"Go. 0."});

    press(Qt::Key_Up); // right: 7, hidden 4
    QCOMPARE(h.controller->state().guessCount, 1);
    // Told, the window looks exactly as it did before.
    const QImage before = h.window.grab().toImage();
    QCOMPARE(heard(), QStringList{"7. Right. Score 100."});
    QCOMPARE(h.window.grab().toImage(), before);

    press(Qt::Key_Space);
    QCOMPARE(heard(), QStringList{"Banked. Total 100."});

    // Two guesses quicker than speech: only the newest is heard.
    h.controller->guessLower(); // 7 against 4: right
    h.controller->guessLower(); // 4 against 1: right
    QCOMPARE(heard(), QStringList{"1. Right. Score 300."});

    QTest::keyClick(&h.window, Qt::Key_F4);
    QCOMPARE(heard(), QStringList{"Paused."});
}

// The news once went out by hiding and showing a one-pixel notification
// after every guess: a second paint and a round trip to the display for a
// player who has no screen reader to hear it.
void TestWindow::withNobodyListeningAGuessPaintsOnlyItself()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    QTest::keyClick(&h.window, Qt::Key_F2);
    QTest::qWait(3 * SpokenStatus::settleMilliseconds);
    PaintCounter counter(h.window);
    press(Qt::Key_Up);
    QCOMPARE(h.controller->state().guessCount, 1);
    QTRY_VERIFY(counter.paints > 0); // the guess's own repaint
    counter.paints = 0;
    counter.shows = 0;
    QTest::qWait(3 * SpokenStatus::settleMilliseconds);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(counter.shows, 0);
    QCOMPARE(h.window.findChild<SpokenStatus *>()->lastTold(), QString());
}

// Where-am-I where the focus rests reads the hidden status label. Its words
// were once refreshed on the next turn of the event loop, each refresh a name
// change a listening screen reader had to work through: now they are the
// state of the game at the moment a screen reader reads them.
void TestWindow::whereTheFocusRestsIsLabelledWithTheStateAsItIsRead()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    auto *status = h.find<QLabel>("lblStatus");
    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(status);
    QAccessibleInterface *rest = QAccessible::queryAccessibleInterface(h.window.centralWidget());
    QVERIFY(label && rest);
    QCOMPARE(label->role(), QAccessible::StaticText);
    QVERIFY(label->state().invisible);
    const auto labelled = label->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->object(), h.window.centralWidget());
    const auto labels = rest->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), status);

    // Read straight after each change, before the event loop turns.
    auto read = [label] { return label->text(QAccessible::Name); };
    const QString idle = read();
    QVERIFY(!idle.isEmpty());
    h.controller->startGame(); // 0, hidden 7
    const QString started = read();
    QVERIFY(started != idle);
    h.controller->guessHigher(); // right: 7
    QCOMPARE(read(), QStringLiteral("60 seconds left. Score 100. Total 0. Rung 100."));
    h.controller->bankScore();
    QCOMPARE(read(), QStringLiteral("60 seconds left. Score 0. Total 100. Rung 0."));
    QCOMPARE(read(), h.window.statusText());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
