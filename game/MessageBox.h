// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <string>

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Information, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// One message box as the game words it. Line breaks in the text are CR LF.
struct Message {
    std::string text;
    std::string title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;

    bool operator==(const Message &) const = default;
};

// Shows a message modal to the whole program and waits for the answer.
// The window toolkit implements it; tests script a player's answers.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MessageAnswer ask(const Message &message) = 0;
};
