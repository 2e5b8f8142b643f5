// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// Every box fits the screen, with all its text and buttons in view, at every
// scale factor at which the main window itself fits: at large ones the Help
// box and the long report used to run off the bottom, their buttons with them.
// Run at several scale factors (QT_SCALE_FACTOR), one ctest entry each.
#include "Beeper.h"
#include "ClockSeededRandom.h"
#include "KlimboGame.h"
#include "QtMessageBoxes.h"
#include "ReportTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(Message)

namespace {

class Silent final : public Beeper {
public:
    void beep() override {}
};

QString describe(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The longest report a game can bring: every figure at its widest.
Message longestReport()
{
    GameState s;
    s.guessCount = s.rightCount = s.rightFromHigher = 32767;
    s.wrongCount = s.wrongFromHigher = 32767;
    s.totalScore = 2147483000;
    s.couldHaveScored = 2147483647;
    s.successRate = 99;
    return ReportTexts::endOfGameReport(s);
}

} // namespace

class TestBoxFit : public QObject {
    Q_OBJECT

private slots:
    void everyBoxFitsWhereTheGameFits_data();
    void everyBoxFitsWhereTheGameFits();
};

void TestBoxFit::everyBoxFitsWhereTheGameFits_data()
{
    QTest::addColumn<Message>("message");
    QTest::newRow("help") << ReportTexts::help();
    QTest::newRow("the longest report") << longestReport();
    QTest::newRow("exit question") << Message{"Are you sure you want to exit?", "Exit", MessageButtons::YesNo,
                                              MessageIcon::Question, MessageAnswer::No};
}

void TestBoxFit::everyBoxFitsWhereTheGameFits()
{
    QFETCH(Message, message);

    QtMessageBoxes boxes;
    ClockSeededRandom random;
    Silent beeper;
    KlimboGame game(boxes, random, beeper);
    boxes.setOwner(&game.window());
    game.window().showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&game.window()));
    const QRect screen = game.window().screen()->availableGeometry();
    if (!screen.contains(game.window().frameGeometry()))
        QSKIP(qPrintable(QStringLiteral("the main window, %1, does not fit the screen, %2, at this scale")
                             .arg(describe(game.window().frameGeometry()), describe(screen))));

    QString problems;
    bool seen = false;
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        look.stop();
        seen = true;
        // Checked as it is shown, the moment it must hold.
        const QRect frame = box->frameGeometry();
        if (!screen.contains(frame))
            problems += QStringLiteral("the box, %1, is off the screen, %2; ").arg(describe(frame), describe(screen));
        for (QAbstractButton *button : box->buttons()) {
            const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
            if (!screen.contains(at) || !box->geometry().contains(at))
                problems += QStringLiteral("%1 is out of view at %2; ").arg(button->text(), describe(at));
        }
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            problems += QStringLiteral("no text; ");
        else if (label->heightForWidth(label->width()) > label->height()
                 || !box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size())))
            problems += QStringLiteral("the text is cut off; ");
        box->buttons().first()->click();
    });
    look.start();
    boxes.ask(message);
    QVERIFY(seen);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestBoxFit)
#include "tst_boxfit.moc"
