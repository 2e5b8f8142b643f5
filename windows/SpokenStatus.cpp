// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "SpokenStatus.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Two empty widgets whose only job is what assistive technology sees in them.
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

QAccessibleInterface *statusAccessibility(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("StatusLine"))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (className == QLatin1String("StatusNotice"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

QWidget *invisible(QWidget *widget)
{
    // Nothing painted, nothing to click, no place in the Tab chain: only the
    // accessibility tree knows it is there.
    widget->setFixedSize(1, 1);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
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

    m_bar = invisible(new StatusLine(host));
    m_bar->setObjectName(QStringLiteral("spokenStatus"));
    m_bar->setAccessibleName(QStringLiteral("Game news"));
    m_notice = invisible(new StatusNotice(m_bar));
    m_notice->setObjectName(QStringLiteral("spokenNews"));
    m_notice->hide();

    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &SpokenStatus::speak);
}

void SpokenStatus::say(News news, const QString &text)
{
    (news == News::clock ? m_clock : m_game) = text;
    // Not restarted by later news: what the player did is heard within the
    // settling time however fast the keys come.
    if (!m_settle.isActive())
        m_settle.start();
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
    QString text = m_game;
    if (!m_clock.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + m_clock;
    m_game.clear();
    m_clock.clear();
    if (text.isEmpty())
        return;
    // Shown again even when the words are those of last time: two wrong
    // guesses against the same number are two pieces of news.
    m_notice->hide();
    m_notice->setAccessibleName(text);
    m_notice->show();
}

#include "SpokenStatus.moc"
