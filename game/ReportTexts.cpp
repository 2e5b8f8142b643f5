// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "ReportTexts.h"

#include <cmath>
#include <limits>

namespace ReportTexts {

namespace {

// Words the game's message boxes and the Last Score caption from figures passed in, without
// changing them or showing anything. The report of a finished game comes in a detailed and a short
// form, chosen by comparing the banked score with the possible one, and the detailed form shares
// its guess lines with the last game's report. successRate has to be stored in the GameState
// before endOfGameReport is called, since the report prints the stored value.
std::string number(int64_t value)
{
    return std::to_string(value);
}

struct GuessFigures {
    int guesses;
    int right;
    int wrong;
    int rightFromHigher;
    int wrongFromHigher;
};

// The four lines both detailed reports share: guesses, rights and wrongs, and
// how each split between Higher and Lower.
std::string guessLines(const GuessFigures &g)
{
    // Only the Higher shares are passed in and Lower is the remainder: 7 right with 4 from Higher
    // leaves 3 from Lower. The text ends in a line break, so callers append their own lines
    // directly.
    return "Totally you guessed " + number(g.guesses) + "." + lineBreak
        + "Out of which " + number(g.right) + " were Right and " + number(g.wrong) + " were Wrong." + lineBreak
        + "Out of Right guesses, " + number(g.rightFromHigher) + " from Higher and "
        + number(g.right - g.rightFromHigher) + " from Lower." + lineBreak
        + "Out of Wrong guesses, " + number(g.wrongFromHigher) + " from Higher and "
        + number(g.wrong - g.wrongFromHigher) + " from Lower." + lineBreak;
}

} // namespace

int16_t successRate(Scores scores)
{
    // couldHaveScored must not be 0. reportGame ensures this by calling only with a banked score,
    // whose points were also added to couldHaveScored. In the default rounding mode halves go to
    // the even number: 100 of 800 is 12.5 and gives 12.
    const double rate = std::nearbyint(double(scores.totalScore) * 100.0 / double(scores.couldHaveScored));
    constexpr double top = std::numeric_limits<int16_t>::max();
    constexpr double bottom = std::numeric_limits<int16_t>::min();
    // Clamped first, because converting a double outside the range of int16_t is undefined.
    return static_cast<int16_t>(rate > top ? top : rate < bottom ? bottom : rate);
}

Message endOfGameReport(const GameState &s)
{
    const int32_t t = s.totalScore;
    const int32_t h = s.couldHaveScored;
    // A played guess adds at least 100 to couldHaveScored, but only banked points reach
    // totalScore. So the two differ after a wrong guess or when points were left unbanked: 300
    // banked and then a wrong guess on the first rung gives 300 of 400, a rate of 75%.
    if (h != t) {
        const std::string excuse = t == 0 ? "Score 0 because you did not Bank Score! " : "";
        return {guessLines({.guesses = s.guessCount,
                            .right = s.rightCount,
                            .wrong = s.wrongCount,
                            .rightFromHigher = s.rightFromHigher,
                            .wrongFromHigher = s.wrongFromHigher})
                    + "Your score is " + number(t) + " but you could have scored " + number(h) + "." + lineBreak
                    + excuse + "Your success rate is " + number(s.successRate) + "%",
                "Your score is " + number(t), MessageButtons::OkCancel, MessageIcon::None, MessageAnswer::Cancel};
    }
    // Both scores are 0 here, which means no guess was played, so no rate is given.
    if (h == 0)
        return {"Your score is " + number(t) + ". ", "Score", MessageButtons::Ok, MessageIcon::None, MessageAnswer::Ok};
    // Equal scores above 0 mean that every guess was right and banked, so the rate can be written
    // out as fixed text.
    return {"Your score is " + number(t) + "." + lineBreak + "Success Rate = 100%", "Score", MessageButtons::Ok,
            MessageIcon::None, MessageAnswer::Ok};
}

Message lastGameReport(const LastGame &g)
{
    // Prints the stored rate instead of working it out again, so a LastGame still at its defaults
    // gives a report of zeros and no division.
    return {guessLines({.guesses = g.lastGuessCount,
                        .right = g.lastRightCount,
                        .wrong = g.lastWrongCount,
                        .rightFromHigher = g.lastRightFromHigher,
                        .wrongFromHigher = g.lastWrongFromHigher})
                + "Your score was " + number(g.lastScore) + " but you could have scored " + number(g.lastCouldHave)
                + "." + lineBreak + "Your success rate was " + number(g.lastSuccessRate) + "%",
            "Your last score was " + number(g.lastScore), MessageButtons::Ok, MessageIcon::None, MessageAnswer::Ok};
}

Message help()
{
    static const char *const pieces[] = {
        "Klimbo! is a guessing game.",
        "In which you just have to guess",
        "whether the next number is greater ",
        "or smaller than the present number.",
        "You have to guess as many as possible ",
        "in 1 minute. The numbers are between ",
        "0 and 9. By pressing 'Bank Score!'",
        "your 'Current Score' will be added to your ",
        "'Total Score'. But if you guess wrong then",
        "your 'Current Score' will become 0 and will",
        "not be added to your 'Total Score'",
    };
    std::string text;
    for (const char *piece : pieces) {
        // Breaks go between the pieces only: the first finds the text empty, and the last is
        // followed by none.
        if (!text.empty())
            text += lineBreak;
        text += piece;
    }
    return {text, "Help", MessageButtons::Ok, MessageIcon::Information, MessageAnswer::Ok};
}

std::string lastScoreCaption(int32_t lastScore)
{
    // In a Qt menu the ampersand is not shown; it makes the o after it the item's mnemonic.
    return "          Last Sc&ore: " + number(lastScore);
}

} // namespace ReportTexts
