// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "MessageBox.h"

#include <QTest>

#include <deque>
#include <functional>
#include <vector>

// A player who answers message boxes from a script and remembers every box
// shown. With the script empty it presses the box's default button; a hook
// lets a test act while a box is "open". A box that keeps coming back fails
// the row and is then answered OK, so the game, and the binary, go on.
class ScriptedBoxes final : public MessageBoxService {
public:
    MessageAnswer ask(const Message &message) override
    {
        shown.push_back(message);
        if (shown.size() > maxShown) {
            if (shown.size() == maxShown + 1)
                QTest::qFail("a message box keeps coming back: the script never ends it", __FILE__, __LINE__);
            return MessageAnswer::Ok;
        }
        if (whileOpen)
            whileOpen(message);
        if (answers.empty())
            return message.defaultAnswer;
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<MessageAnswer> answers;
    std::vector<Message> shown;
    std::function<void(const Message &)> whileOpen;

private:
    static constexpr size_t maxShown = 10000;
};
