// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The reports word for word, the success rate's rounding, and the end of a
// game: Cancel brings the report back, the figures become the last game and
// the Last Score item appears.
#include "GameReports.h"
#include "RecordingListener.h"
#include "ReportTexts.h"
#include "ScriptedBoxes.h"

#include <QTest>

// Checks the report texts and the flow that shows them at the end of a game. The text tests pass
// plain figures to ReportTexts and compare the returned Message. The flow tests fill a Reporting,
// call reportGame() and perhaps showLastScore(), then read back the boxes shown, the remembered
// last game and the menu caption. Each flow test builds its own Reporting, so no figures carry
// over between tests. The figures must be in the state before reportGame() runs, because that call
// is what turns them into the last game.
Q_DECLARE_METATYPE(Message)

namespace {

// One game's worth of collaborators for GameReports, with scripted boxes in place of real ones.
// The order of the members matters: they are initialised from top to bottom, so the four that
// reports is built on must be declared above it.
struct Reporting {
    GameState state;
    LastGame last;
    ScriptedBoxes boxes;
    RecordingListener listener;
    GameReports reports{state, last, boxes, listener};
};

} // namespace

class TestReports : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot whose name ends in _data first, then calls its namesake once for each
    // row.
    void successRateRounding_data();
    void successRateRounding();
    void endOfGameReportForms_data();
    void endOfGameReportForms();
    void cancelShowsTheReportAgainUntilOk();
    void aGameWithoutGuessesIsReportedAsZeroEverywhere();
    void aPerfectGameIsRememberedAtOneHundredPercent();
    void lastScoreReportsTheLastGameInDetail();
    void theLastGameKeepsEachFigureInItsOwnPlace();
    void helpIsTheRulesInElevenLines();
};

void TestReports::successRateRounding_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("could");
    QTest::addColumn<int>("rate");
    // 100 * 300 / 400 is exactly 75, so no rounding is involved.
    QTest::newRow("300 of 400") << 300 << 400 << 75;
    // 100 * 100 / 600 is 16.67, which cutting off the fraction would turn into 16.
    QTest::newRow("100 of 600 rounds up") << 100 << 600 << 17;
    // The exact rate is 12.5, and a half goes to the even neighbour, 12. Ordinary rounding of
    // halves upwards would give 13.
    QTest::newRow("100 of 800 halves to even below") << 100 << 800 << 12;
    // The exact rate is 37.5, and here the even neighbour is the upper one, 38. Together with the
    // row before, this tells halves-to-even from always up and always down.
    QTest::newRow("300 of 800 halves to even above") << 300 << 800 << 38;
    QTest::newRow("everything") << 3600 << 3600 << 100;
    // The rate is 95.24. Multiplying the total by 100 in 32 bits would overflow, since
    // 200,000,000,000 is far above 2,147,483,647.
    QTest::newRow("large totals do not overflow") << 2'000'000'000 << 2'100'000'000 << 95;
}

void TestReports::successRateRounding()
{
    QFETCH(int, total);
    QFETCH(int, could);
    QFETCH(int, rate);
    // QCOMPARE wants both sides to have the same type, hence the cast to int.
    QCOMPARE(int(ReportTexts::successRate({.totalScore = total, .couldHaveScored = could})), rate);
}

void TestReports::endOfGameReportForms_data()
{
    QTest::addColumn<GameState>("state");
    QTest::addColumn<Message>("expected");

    // The from Lower figures are not in the state but follow by subtraction: 4 right less 3 from
    // Higher leaves 1, and 3 wrong less 1 leaves 2. Cancel is the default answer here, unlike in
    // the short forms.
    QTest::newRow("detailed")
        << GameState{.couldHaveScored = 800, .successRate = 38, .guessCount = 7, .rightCount = 4, .wrongCount = 3,
                     .rightFromHigher = 3, .wrongFromHigher = 1, .totalScore = 300}
        << Message{"Totally you guessed 7.\r\n"
                   "Out of which 4 were Right and 3 were Wrong.\r\n"
                   "Out of Right guesses, 3 from Higher and 1 from Lower.\r\n"
                   "Out of Wrong guesses, 1 from Higher and 2 from Lower.\r\n"
                   "Your score is 300 but you could have scored 800.\r\n"
                   "Your success rate is 38%",
                   "Your score is 300", MessageButtons::OkCancel, MessageIcon::None, MessageAnswer::Cancel};
    // A score of 0 after guessing keeps the detailed form but adds a sentence before the success
    // rate. successRate is left unset and must read as 0%.
    QTest::newRow("detailed, nothing banked")
        << GameState{.couldHaveScored = 300, .guessCount = 2, .rightCount = 1, .wrongCount = 1,
                     .rightFromHigher = 0, .wrongFromHigher = 1, .totalScore = 0}
        << Message{"Totally you guessed 2.\r\n"
                   "Out of which 1 were Right and 1 were Wrong.\r\n"
                   "Out of Right guesses, 0 from Higher and 1 from Lower.\r\n"
                   "Out of Wrong guesses, 1 from Higher and 0 from Lower.\r\n"
                   "Your score is 0 but you could have scored 300.\r\n"
                   "Score 0 because you did not Bank Score! Your success rate is 0%",
                   "Your score is 0", MessageButtons::OkCancel, MessageIcon::None, MessageAnswer::Cancel};
    // With no guesses there is nothing to break down, so only the score is given, with a single Ok
    // button. The space after the full stop is part of the expected text.
    QTest::newRow("no guesses") << GameState{.couldHaveScored = 0, .guessCount = 0, .totalScore = 0}
        << Message{"Your score is 0. ", "Score", MessageButtons::Ok, MessageIcon::None, MessageAnswer::Ok};
    // Total and possible score are equal, which selects the short form. The row sets no
    // successRate, yet 100% is expected.
    QTest::newRow("everything banked")
        << GameState{.couldHaveScored = 600, .guessCount = 3, .rightCount = 3, .wrongCount = 0,
                     .rightFromHigher = 2, .wrongFromHigher = 0, .totalScore = 600}
        << Message{"Your score is 600.\r\nSuccess Rate = 100%", "Score", MessageButtons::Ok, MessageIcon::None,
                   MessageAnswer::Ok};
}

void TestReports::endOfGameReportForms()
{
    QFETCH(GameState, state);
    QFETCH(Message, expected);
    const Message report = ReportTexts::endOfGameReport(state);
    // The text is compared first because QCOMPARE prints both strings on a failure; the equality
    // check below then covers the title, buttons, icon and default answer.
    QCOMPARE(QString::fromStdString(report.text), QString::fromStdString(expected.text));
    QVERIFY(report == expected);
}

void TestReports::cancelShowsTheReportAgainUntilOk()
{
    Reporting r;
    r.state = GameState{.couldHaveScored = 600, .guessCount = 4, .rightCount = 2, .wrongCount = 2,
                        .rightFromHigher = 1, .wrongFromHigher = 1, .totalScore = 100};
    // The first answer is what Enter gives: the default button.
    r.boxes.whileOpen = [&](const Message &shown) {
        // Only the first box puts its own default in front of the scripted answers. The sequence
        // becomes Cancel, Cancel, Ok, which is why three boxes are expected below.
        if (r.boxes.shown.size() == 1)
            r.boxes.answers.push_front(shown.defaultAnswer);
    };
    r.boxes.answers = {MessageAnswer::Cancel, MessageAnswer::Ok};

    r.reports.reportGame();

    QCOMPARE(r.boxes.shown.size(), size_t(3));
    QVERIFY(r.boxes.shown[0] == r.boxes.shown[1] && r.boxes.shown[1] == r.boxes.shown[2]);
    QVERIFY(r.boxes.answers.empty());
    // 100 of 600 is 16.67%, rounded to 17. The state started without a rate, so reportGame() has
    // to work it out and store it both here and in the last game.
    QCOMPARE(r.state.successRate, 17);
    QCOMPARE(r.last.lastSuccessRate, 17);
    QCOMPARE(r.last.lastScore, 100);
    QCOMPARE(r.last.lastCouldHave, 600);
    QCOMPARE(r.last.lastWrongFromHigher, 1);
    QCOMPARE(r.listener.lastScoreCaption.value(), std::string("          Last Sc&ore: 100"));
}

void TestReports::aGameWithoutGuessesIsReportedAsZeroEverywhere()
{
    Reporting r;
    r.last.lastScore = 900; // an earlier game's figures are replaced
    // The state is left at its defaults, so the possible score is 0 too, and the rate must come
    // out as 0 with nothing to divide by.
    r.reports.reportGame();
    QCOMPARE(r.boxes.shown.size(), size_t(1));
    QCOMPARE(r.boxes.shown[0].title, std::string("Score"));
    QCOMPARE(r.listener.lastScoreCaption.value(), std::string("          Last Sc&ore: 0"));

    r.reports.showLastScore();
    QCOMPARE(r.boxes.shown.back().text, std::string("Totally you guessed 0.\r\n"
                                                    "Out of which 0 were Right and 0 were Wrong.\r\n"
                                                    "Out of Right guesses, 0 from Higher and 0 from Lower.\r\n"
                                                    "Out of Wrong guesses, 0 from Higher and 0 from Lower.\r\n"
                                                    "Your score was 0 but you could have scored 0.\r\n"
                                                    "Your success rate was 0%"));
    QCOMPARE(r.boxes.shown.back().title, std::string("Your last score was 0"));
}

void TestReports::aPerfectGameIsRememberedAtOneHundredPercent()
{
    Reporting r;
    r.state = GameState{.couldHaveScored = 300, .guessCount = 2, .rightCount = 2, .wrongCount = 0,
                        .rightFromHigher = 1, .wrongFromHigher = 0, .totalScore = 300};
    r.reports.reportGame();
    QCOMPARE(r.boxes.shown.back().text, std::string("Your score is 300.\r\nSuccess Rate = 100%"));
    r.reports.showLastScore();
    // The end-of-game box used the short form, but the last score is told in the detailed one, so
    // the remembered rate must be 100 as well.
    QVERIFY(r.boxes.shown.back().text.ends_with("\r\nYour success rate was 100%"));
}

void TestReports::lastScoreReportsTheLastGameInDetail()
{
    // The figures agree with each other: 1500 of 2100 is 71.4%, and the from Lower counts are 6 -
    // 4 = 2 and 3 - 2 = 1.
    const LastGame last{.lastScore = 1500,
                        .lastCouldHave = 2100,
                        .lastSuccessRate = 71,
                        .lastGuessCount = 9,
                        .lastRightCount = 6,
                        .lastWrongCount = 3,
                        .lastRightFromHigher = 4,
                        .lastWrongFromHigher = 2};
    const Message m = ReportTexts::lastGameReport(last);
    QCOMPARE(m.text, std::string("Totally you guessed 9.\r\n"
                                 "Out of which 6 were Right and 3 were Wrong.\r\n"
                                 "Out of Right guesses, 4 from Higher and 2 from Lower.\r\n"
                                 "Out of Wrong guesses, 2 from Higher and 1 from Lower.\r\n"
                                 "Your score was 1500 but you could have scored 2100.\r\n"
                                 "Your success rate was 71%"));
    QVERIFY(m == (Message{m.text, "Your last score was 1500", MessageButtons::Ok, MessageIcon::None,
                          MessageAnswer::Ok}));
}

void TestReports::theLastGameKeepsEachFigureInItsOwnPlace()
{
    // Every figure differs from every other, so no two can trade places
    // unseen: 1500 of 2100 banked (71%), 11 guesses, 7 right (5 from Higher,
    // 2 from Lower), 4 wrong (3 from Higher, 1 from Lower).
    Reporting r;
    r.state = GameState{.couldHaveScored = 2100, .guessCount = 11, .rightCount = 7, .wrongCount = 4,
                        .rightFromHigher = 5, .wrongFromHigher = 3, .totalScore = 1500};
    // This game gets the OkCancel form, so one Ok closes it at the first showing and leaves the
    // last score as the second box.
    r.boxes.answers = {MessageAnswer::Ok};
    r.reports.reportGame();
    r.reports.showLastScore();

    // A failed check returns from the test, so the count is verified before the boxes are indexed.
    QCOMPARE(r.boxes.shown.size(), size_t(2));
    // Line by line, so a failure names the line whose figures moved.
    auto lines = [](const std::string &text) { return QString::fromStdString(text).split(QLatin1String("\r\n")); };
    // Both reports share these four lines; only the tense of the last two differs.
    const QStringList counts{"Totally you guessed 11.", "Out of which 7 were Right and 4 were Wrong.",
                             "Out of Right guesses, 5 from Higher and 2 from Lower.",
                             "Out of Wrong guesses, 3 from Higher and 1 from Lower."};
    QCOMPARE(lines(r.boxes.shown[0].text),
             (counts + QStringList{"Your score is 1500 but you could have scored 2100.", "Your success rate is 71%"}));
    QCOMPARE(lines(r.boxes.shown[1].text),
             (counts
              + QStringList{"Your score was 1500 but you could have scored 2100.", "Your success rate was 71%"}));
    QCOMPARE(r.boxes.shown[1].title, std::string("Your last score was 1500"));
    QCOMPARE(r.listener.lastScoreCaption.value(), std::string("          Last Sc&ore: 1500"));
}

void TestReports::helpIsTheRulesInElevenLines()
{
    const Message m = ReportTexts::help();
    // Four of the lines end in a space before the line break, and the last has neither full stop
    // nor break. The comparison is exact, so trimming them would fail.
    QCOMPARE(m.text, std::string("Klimbo! is a guessing game.\r\n"
                                 "In which you just have to guess\r\n"
                                 "whether the next number is greater \r\n"
                                 "or smaller than the present number.\r\n"
                                 "You have to guess as many as possible \r\n"
                                 "in 1 minute. The numbers are between \r\n"
                                 "0 and 9. By pressing 'Bank Score!'\r\n"
                                 "your 'Current Score' will be added to your \r\n"
                                 "'Total Score'. But if you guess wrong then\r\n"
                                 "your 'Current Score' will become 0 and will\r\n"
                                 "not be added to your 'Total Score'"));
    QVERIFY(m == (Message{m.text, "Help", MessageButtons::Ok, MessageIcon::Information, MessageAnswer::Ok}));
}

// No widgets are needed because the boxes are scripted, so this main creates only a core
// application and runs without a display.
QTEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
