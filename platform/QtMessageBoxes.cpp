// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "QtMessageBoxes.h"

#include "FocusReturn.h"
#include "ScreenFit.h"
#include "TitleBar.h"
#include "Transient.h"
#include "X11Frame.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

QMessageBox::StandardButton buttonFor(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons buttonsFor(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconFor(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Whether a box ever had the keyboard: only then does the keyboard go back
// to the game when it closes.
class ActivationWatch final : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

// Shows the box without taking the keyboard, asks for attention, and waits
// for its answer with the owner disabled, so nothing behind it acts.
int waitUnobtrusively(QMessageBox &box, QWidget *owner)
{
    const QPointer<QWidget> disabled = owner && owner->isEnabled() ? owner : nullptr;
    const QPointer<QWidget> focused = disabled ? disabled->focusWidget() : nullptr;
    if (disabled)
        disabled->setEnabled(false);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::exit);
    box.show();
    QApplication::alert(&box);
    const int answer = loop.exec();
    if (disabled) {
        disabled->setEnabled(true);
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

} // namespace

void QtMessageBoxes::prepare(QMessageBox &box, const Message &message)
{
    // The game writes its line breaks as CR LF; a label breaks on LF alone
    // and would show the CR as a stray glyph.
    QString text = QString::fromStdString(message.text);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(QString::fromStdString(message.title));
    box.setIcon(iconFor(message.icon));
    box.setStandardButtons(buttonsFor(message.buttons));
    box.setDefaultButton(buttonFor(message.defaultAnswer));
    // No parent: the main window may be disabled behind the About window, and
    // a box must still take its answer then.
    box.setWindowModality(Qt::ApplicationModal);
}

MessageAnswer QtMessageBoxes::ask(const Message &message)
{
    QMessageBox box;
    prepare(box, message);
    // With another program in front (a game that times out while the player
    // is elsewhere), the box does not take the keyboard from it: it asks
    // for the player's attention and waits to be gone to. The toolkit hands
    // the keyboard to every modal window it shows, so this box is not modal:
    // the window it belongs to is disabled instead while it waits. (Set
    // before anything makes the box's window, which takes it when made.)
    const bool away = QGuiApplication::applicationState() != Qt::ApplicationActive;
    if (away) {
        box.setAttribute(Qt::WA_ShowWithoutActivating);
        box.setWindowModality(Qt::NonModal);
    }
    TitleBar::fitWhereNeeded(box);
    ScreenFit::fitWhenShown(box, m_owner);
    // The About window may be the one in front when a game times out behind
    // it; the keyboard goes back there then.
    QPointer<QWidget> returnTo = QApplication::activeWindow();
    if (!returnTo)
        returnTo = m_owner;
    makeTransientFor(box, m_owner);
    keepPlaceTrue(box);
    ActivationWatch activation;
    box.installEventFilter(&activation);
    if (m_beforeShowing)
        m_beforeShowing();
    const int answer = away ? waitUnobtrusively(box, m_owner) : box.exec();
    if (activation.seen)
        giveBackFocus(returnTo);
    switch (answer) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return MessageAnswer::Ok;
    }
}
