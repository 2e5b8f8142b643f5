// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "MessageBox.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QMessageBox;

// The game's message boxes as Qt message boxes, modal to the whole program.
// The timers keep firing while one waits for its answer.
class QtMessageBoxes final : public MessageBoxService {
public:
    MessageAnswer ask(const Message &message) override;

    // The window the boxes belong to: they open over it, and the keyboard
    // goes back to it when they close.
    void setOwner(QWidget *owner) { m_owner = owner; }
    // Called just before each box opens: the news it follows goes first.
    void setBeforeShowing(std::function<void()> call) { m_beforeShowing = std::move(call); }

    // The box as it will be shown, for a look at it before it runs.
    static void prepare(QMessageBox &box, const Message &message);

private:
    QPointer<QWidget> m_owner;
    std::function<void()> m_beforeShowing;
};
