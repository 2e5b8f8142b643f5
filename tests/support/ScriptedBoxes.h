// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "MessageBox.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

// A player who answers message boxes from a script and remembers every box
// shown. With the script empty it presses the box's default button; a hook
// lets a test act while a box is "open".
class ScriptedBoxes final : public MessageBoxService {
public:
    MessageAnswer ask(const Message &message) override
    {
        shown.push_back(message);
        if (shown.size() > 10000)
            throw std::logic_error("a message box keeps coming back: the script never ends it");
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
};
