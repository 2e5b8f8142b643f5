// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// Labels that take the size of their text: the score is sized again on every
// guess by a quicker measure than the label's own, and that measure must come
// to the same size the label would ask for, in each of the game's faces and
// for every kind of label it falls back on the label's own for.
#include "FormHelpers.h"
#include "GameFonts.h"

#include <QLabel>
#include <QTest>

#include <functional>

namespace {

using GameFonts::Weight;
using Tweak = std::function<void(QLabel &)>;

} // namespace

Q_DECLARE_METATYPE(Tweak)

class TestLabelSize : public QObject
{
    Q_OBJECT

private slots:
    void takesTheSizeItsLabelAsksFor_data();
    void takesTheSizeItsLabelAsksFor();
};

void TestLabelSize::takesTheSizeItsLabelAsksFor_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Tweak>("tweak");

    const Tweak none = [](QLabel &) {};
    const QFont score = GameFonts::sansSerif(9.75, Weight::Bold);
    const QFont rung = GameFonts::sansSerif(12, Weight::Bold);
    const QFont window = GameFonts::windowDefault();

    // What the game sizes this way.
    QTest::newRow("score, one digit") << score << QStringLiteral("0") << none;
    QTest::newRow("score, four digits") << score << QStringLiteral("3600") << none;
    QTest::newRow("rung") << rung << QStringLiteral("700") << none;
    QTest::newRow("shortcut keys")
        << window << QStringLiteral("Shortcut Keys: Higher = Up, Lower = Down, Bank Score! = Space") << none;
    QTest::newRow("author") << GameFonts::arial(18) << QStringLiteral("K-Team") << none;
    QTest::newRow("title") << GameFonts::sansSerif(13.5, Weight::Bold) << QStringLiteral("Klimbo!  v1.2") << none;
    QTest::newRow("close cross") << window << QStringLiteral("X") << none;
    QTest::newRow("empty") << score << QString() << none;

    // Labels whose size is more than their text's bounding box.
    QTest::newRow("mnemonic") << score << QStringLiteral("&Bank")
                              << Tweak([](QLabel &l) { l.setBuddy(l.parentWidget()); });
    QTest::newRow("rich text") << score << QStringLiteral("<b>900</b> points") << none;
    QTest::newRow("two lines") << score << QStringLiteral("Total\nScore") << none;
    QTest::newRow("word wrap") << window << QStringLiteral("A long line that wraps around")
                               << Tweak([](QLabel &l) { l.setWordWrap(true); });
    QTest::newRow("margin") << score << QStringLiteral("900") << Tweak([](QLabel &l) { l.setMargin(3); });
    QTest::newRow("indent") << score << QStringLiteral("900") << Tweak([](QLabel &l) { l.setIndent(5); });
    QTest::newRow("frame") << score << QStringLiteral("900") << Tweak([](QLabel &l) {
        l.setFrameStyle(QFrame::Box | QFrame::Plain);
        l.setLineWidth(2);
    });
    QTest::newRow("minimum size")
        << score << QStringLiteral("0") << Tweak([](QLabel &l) { l.setMinimumSize(60, 40); });
    QTest::newRow("right to left, centred") << score << QStringLiteral("Score 900") << Tweak([](QLabel &l) {
        l.setLayoutDirection(Qt::RightToLeft);
        l.setAlignment(Qt::AlignCenter);
    });
}

void TestLabelSize::takesTheSizeItsLabelAsksFor()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(Tweak, tweak);

    QWidget parent;
    QLabel *label = FormHelpers::makeLabel("label", text, QRect(17, 23, 5, 5), font, &parent);
    tweak(*label);
    // What resizing a label to its size hint comes to.
    const auto asked = [label] {
        return label->sizeHint().expandedTo(label->minimumSize()).boundedTo(label->maximumSize());
    };
    const QSize first = asked();

    FormHelpers::autoSize(label);
    QCOMPARE(label->size(), first);
    QCOMPARE(label->pos(), QPoint(17, 23));

    // Again, as on every guess, once the label has a size of its own.
    label->setText(text + text);
    const QSize second = asked();
    FormHelpers::autoSize(label);
    QCOMPARE(label->size(), second);
}

QTEST_MAIN(TestLabelSize)
#include "tst_labelsize.moc"
