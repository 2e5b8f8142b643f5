// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "MessageBox.h"
#include "QtMessageBoxes.h"

#include <vector>

// Qt's own message boxes, remembering what each was asked and answered.
class RecordingQtBoxes final : public MessageBoxService {
public:
    struct Asked {
        Message message;
        MessageAnswer answer;
    };

    MessageAnswer ask(const Message &message) override
    {
        const MessageAnswer answer = m_qt.ask(message);
        asked.push_back({message, answer});
        return answer;
    }

    // The window the boxes belong to, as the program sets it.
    void setOwner(QWidget *owner) { m_qt.setOwner(owner); }

    std::vector<Asked> asked;

private:
    QtMessageBoxes m_qt;
};
