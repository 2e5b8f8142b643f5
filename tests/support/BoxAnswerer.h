// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

// Answers the program's real message boxes from inside their wait, as a
// player would: each box that opens gets the next answer in line, a function
// that looks at the box and clicks or types. It belongs to the test that
// made it: its timer dies with it, so no answer can land in a later test.
//
// Nothing hangs: a box still open the deadline after its answer ran, a box
// that opens with no answer waiting, and an answer still waiting the deadline
// after the last box closed are faults. The box is then closed by its OK or
// Yes button, so the game goes on, and the test fails where the answerer goes
// out of scope, if it has not failed already. A box that keeps coming back
// however it is closed ends the whole run, with the fault, at once.
class BoxAnswerer {
public:
    using Answer = std::function<void(QMessageBox &)>;

    // pollMs is how often it looks for a box: 0 answers at once, for a test
    // that opens thousands.
    explicit BoxAnswerer(int deadlineMs = 5000, int pollMs = 2)
        : m_deadlineMs(deadlineMs)
    {
        m_poll.setInterval(pollMs);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
        m_quiet.start();
    }

    ~BoxAnswerer()
    {
        m_poll.stop();
        if (!QTest::currentTestFailed() && !problems().isEmpty())
            QTest::qFail(qPrintable(problems()), __FILE__, __LINE__);
    }

    BoxAnswerer(const BoxAnswerer &) = delete;
    BoxAnswerer &operator=(const BoxAnswerer &) = delete;

    // The answer to the next box that opens.
    BoxAnswerer &then(Answer answer)
    {
        m_answers.push_back(std::move(answer));
        m_quiet.restart();
        return *this;
    }

    // The answer to every box from now on, for a test that cannot know how
    // many boxes come.
    void always(Answer answer) { m_always = std::move(answer); }

    // Waits until every answer in line has been given, or a fault.
    bool waitUntilAnswered()
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_answers.empty() && m_fault.isEmpty() && waited.elapsed() < 2 * m_deadlineMs)
            QTest::qWait(5);
        return m_answers.empty() && m_fault.isEmpty();
    }

    // Empty when every box had its answer and every answer its box.
    QString problems() const
    {
        if (!m_fault.isEmpty())
            return m_fault;
        if (!m_answers.empty())
            return QStringLiteral("%1 answer(s) still wait for a box that never opened").arg(m_answers.size());
        return {};
    }

    int opened() const { return m_opened; }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (!m_answers.empty() && m_quiet.elapsed() > m_deadlineMs) {
                fault(QStringLiteral("no box opened within %1 ms").arg(m_deadlineMs));
                m_answers.clear();
            }
            return;
        }
        if (box == m_answering)
            return; // its answer is still at work, and may wait on purpose
        if (box == m_answered) {
            if (m_quiet.elapsed() > m_deadlineMs) {
                fault(QStringLiteral("box \"%1\" still open %2 ms after its answer")
                          .arg(box->windowTitle())
                          .arg(m_deadlineMs));
                giveUp(*box);
            }
            return;
        }
        ++m_opened;
        Answer answer = m_always;
        if (!m_answers.empty()) {
            answer = std::move(m_answers.front());
            m_answers.pop_front();
        }
        if (!answer) {
            fault(QStringLiteral("box \"%1\" opened with no answer waiting: \"%2\"")
                      .arg(box->windowTitle(), box->text()));
            giveUp(*box);
            return;
        }
        // A box may open inside an answer that waits (a report above Help):
        // it is answered in turn, and the outer answer goes on afterwards.
        QPointer<QMessageBox> outer = m_answering;
        QPointer<QMessageBox> open = box;
        m_answering = box;
        answer(*box);
        m_answering = outer;
        m_answered = box;
        m_quiet.restart();
        // An answer that failed on its way left its box open: close it now
        // rather than at the deadline, so the test ends with its own failure.
        if (open && open->isVisible() && QTest::currentTestFailed())
            giveUp(*open);
    }

    void fault(const QString &what)
    {
        if (m_fault.isEmpty())
            m_fault = what;
    }

    void giveUp(QMessageBox &box)
    {
        // A game that shows its box again whatever the answer never returns
        // to the test: end the run here rather than at ctest's time-out.
        if (++m_givenUp > maxGivenUp)
            qFatal("%s; box \"%s\" still came back after %d tries to close it", qPrintable(m_fault),
                   qPrintable(box.windowTitle()), maxGivenUp);
        for (QAbstractButton *button : box.buttons()) {
            const QMessageBox::ButtonRole role = box.buttonRole(button);
            if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) {
                button->click();
                return;
            }
        }
        box.done(0);
    }

    int m_deadlineMs;
    QTimer m_poll;
    QElapsedTimer m_quiet;
    std::deque<Answer> m_answers;
    Answer m_always;
    QPointer<QMessageBox> m_answering;
    QPointer<QMessageBox> m_answered;
    QString m_fault;
    int m_opened = 0;
    static constexpr int maxGivenUp = 20;
    int m_givenUp = 0;
};
