// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "AboutWindow.h"

#include "Centring.h"
#include "FormHelpers.h"
#include "GameFonts.h"
#include "Twips.h"
#include "X11Focus.h"
#include "X11Frame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

using FormHelpers::setColours;
using GameFonts::Weight;

namespace {

const QString authorName = QStringLiteral("K-Team");
const QString homePage = QStringLiteral("https://klimbo.example.org/");
const QString emailAddress = QStringLiteral("k-team@example.org");

QLabel *makeLabel(const char *name, const QString &text, QRect geometry, const QFont &font, const QColor &colour,
                  QWidget *parent)
{
    QLabel *label = FormHelpers::makeLabel(name, text, geometry, font, parent);
    FormHelpers::autoSize(label);
    setColours(label, colour, Qt::black);
    return label;
}

QLineEdit *makeTextBox(const char *name, const QString &text, QRect geometry, const QColor &colour,
                       const QString &tooltip, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setFont(GameFonts::sansSerif(9.75));
    box->setFrame(false);
    box->setReadOnly(true); // the address can be selected and copied, not changed
    box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box->setToolTip(tooltip);
    box->setTextMargins(0, 0, 0, 0);
    box->setCursorPosition(0);
    setColours(box, colour, Qt::black);
    return box;
}

} // namespace

AboutWindow::AboutWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Me"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(GameFonts::windowDefault()); // for "X", which has no font of its own
    setFixedSize(twipsToPixels(2820), twipsToPixels(1815));
    setColours(this, Qt::white, Qt::black);
    setAutoFillBackground(true);

    QLabel *author = makeLabel("lblAuthor", authorName, twipsRect(698, 120, 1230, 405),
                               GameFonts::arial(18), Qt::white, this);
    author->setToolTip(QStringLiteral("Programmed by"));
    QLabel *title = makeLabel("lblKlimbo", QStringLiteral("Klimbo!  v1.2"), twipsRect(518, 600, 1785, 360),
                              GameFonts::sansSerif(13.5, Weight::Bold), QColor(255, 255, 0), this);
    // A click on the name or the version is not a click on the background.
    for (QLabel *label : {author, title})
        label->setAttribute(Qt::WA_NoMousePropagation);

    QLineEdit *web = makeTextBox("txtWeb", homePage, twipsRect(41, 1080, 2738, 285), Qt::white,
                                 QStringLiteral("Home Page"), this);
    QLineEdit *email = makeTextBox("Text1", emailAddress, twipsRect(323, 1440, 2175, 285), QColor(192, 192, 255),
                                   QStringLiteral("Email"), this);
    setTabOrder(web, email);
    // Escape released in a text box closes the window like Escape on it.
    web->installEventFilter(this);
    email->installEventFilter(this);

    m_exit = makeLabel("lblExit", QStringLiteral("X"), twipsRect(2700, 0, 105, 195), font(), Qt::white, this);
    m_exit->installEventFilter(this);

    web->setFocus(Qt::OtherFocusReason);

    // The game behind is disabled while this window is up, but a window
    // manager gives it the keyboard all the same when it is clicked or
    // pointed at ; openbox instead parks the keyboard on a window of its own, which
    // keepFocusWhileShown takes back from: handed
    // straight back here, so Escape still closes this.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focused) {
        const QWindow *handle = windowHandle();
        if (focused && isVisible() && handle && focused == handle->transientParent())
            holdKeyboard();
    });
}

void AboutWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    keepFocusWhileShown(*this);
    keepPlaceTrue(*this);
}

void AboutWindow::holdKeyboard()
{
    activateWindow();
    takeFocusFromNobodyOrUs(*this);
}

void AboutWindow::showCentred()
{
    // Over the game wherever the player has moved it, as its boxes are.
    centreOverOwner(*this);
    show();
    activateWindow();
}

void AboutWindow::closeAbout()
{
    if (!m_closedSaid) {
        m_closedSaid = true;
        emit closed();
    }
    close();
}

void AboutWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        closeAbout();
}

void AboutWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat())
        closeAbout();
    else
        QWidget::keyReleaseEvent(event);
}

void AboutWindow::closeEvent(QCloseEvent *event)
{
    // Alt+F4 and the desktop's own close come here without closeAbout.
    if (!m_closedSaid) {
        m_closedSaid = true;
        emit closed();
    }
    QWidget::closeEvent(event);
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && watched != m_exit) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            closeAbout();
            return true;
        }
    }
    if (watched == m_exit && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_exit->rect().contains(mouse->position().toPoint())) {
            closeAbout();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
