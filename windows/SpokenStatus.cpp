// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "SpokenStatus.h"

#include "StatusLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <functional>

namespace {

// Empty widgets whose only job is what assistive technology sees in them.
class StatusLine final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

class StatusNotice final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

class StatusWords final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    QString words;
    std::function<void()> whenRead;
};

// The label's name is read from the widget when asked for, so that new words
// send no name-change event of their own: the one event per piece of news is
// the notification's.
class StatusWordsAccessibility final : public QAccessibleWidget {
public:
    explicit StatusWordsAccessibility(StatusWords *words)
        : QAccessibleWidget(words, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            auto *words = static_cast<StatusWords *>(widget());
            if (words->whenRead)
                words->whenRead();
            return words->words;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *statusAccessibility(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("StatusLine"))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (className == QLatin1String("StatusNotice"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (className == QLatin1String("StatusWords"))
        return new StatusWordsAccessibility(static_cast<StatusWords *>(widget));
    return nullptr;
}

QWidget *unseen(QWidget *widget)
{
    // Nothing painted, nothing to click, no place in the Tab chain: only the
    // accessibility tree knows it is there.
    widget->setFixedSize(1, 1);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

QWidget *invisible(QWidget *widget)
{
    unseen(widget)->hide();
    return widget;
}

} // namespace

SpokenStatus::SpokenStatus(QWidget *host)
    : QObject(host)
{
    static const bool registered = [] {
        QAccessible::installFactory(statusAccessibility);
        return true;
    }();
    (void)registered;

    // Shown, for a screen reader looks for a status bar among what is on the
    // screen; nameless, as its role says what it is. A plain widget paints
    // nothing of its own, so the pixel shows the window beneath it.
    m_bar = unseen(new StatusLine(host));
    m_bar->setObjectName(QStringLiteral("spokenStatus"));
    m_bar->move(host->width() - 1, host->height() - 1);
    // Nameless: a screen reader speaks the label in it, and would drop the
    // label as a repeat if the notification bore the same words.
    m_notice = invisible(new StatusNotice(m_bar));
    m_notice->setObjectName(QStringLiteral("spokenNews"));
    m_words = invisible(new StatusWords(m_notice));
    m_words->setObjectName(QStringLiteral("spokenWords"));
    static_cast<StatusWords *>(m_words)->whenRead = [this] { wordsRead(); };

    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &SpokenStatus::speak);
}

void SpokenStatus::showState(std::function<QString()> words)
{
    auto *state = new StatusLabel(std::move(words), m_bar);
    state->setObjectName(QStringLiteral("spokenState"));
    unseen(state);
}

bool SpokenStatus::listened() const
{
    return m_tellWithoutListener || QAccessible::isActive();
}

void SpokenStatus::say(News news, const QString &text)
{
    // With no screen reader there is nobody to tell, not even a timer to run.
    if (!listened())
        return;
    if (news == News::clock) {
        m_clock = text;
    } else {
        m_game = text;
        ++m_gameNews;
        // A screen reader still fetching the last notification's words gets
        // these: a player's newer key makes the older news stale.
        setWords(merged());
    }
    // Not restarted by later news: what the player did is heard within the
    // settling time however fast the keys come.
    if (!m_settle.isActive())
        m_settle.start();
}

QString SpokenStatus::lastTold() const
{
    return static_cast<StatusWords *>(m_words)->words;
}

QString SpokenStatus::merged() const
{
    if (m_clock.isEmpty())
        return m_game;
    return m_game.isEmpty() ? m_clock : m_game + QStringLiteral(" ") + m_clock;
}

void SpokenStatus::setWords(const QString &words)
{
    static_cast<StatusWords *>(m_words)->words = words;
}

void SpokenStatus::wordsRead()
{
    if (!m_awaitingRead)
        return;
    m_awaitingRead = false;
    m_readAtNews = m_gameNews;
}

void SpokenStatus::flush()
{
    if (!m_settle.isActive())
        return;
    m_settle.stop();
    speak();
}

void SpokenStatus::speak()
{
    const QString text = merged();
    m_game.clear();
    m_clock.clear();
    if (text.isEmpty())
        return;
    // Already read, as the words of the notification before, since the
    // newest of the game's news came: a screen reader is saying them.
    const bool heard = m_readAtNews == m_gameNews && lastTold() == text;
    m_readAtNews = -1;
    if (heard)
        return;
    // Told again even when the words are those of last time: two wrong
    // guesses against the same number are two pieces of news.
    setWords(text);
    m_awaitingRead = true;
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(m_notice, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    emit told(text);
}

#include "SpokenStatus.moc"
