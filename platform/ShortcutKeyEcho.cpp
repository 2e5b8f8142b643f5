// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "ShortcutKeyEcho.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

// A key event as the accessibility bus's device event controller takes it.
struct DeviceEvent {
    quint32 type = 0; // a press
    qint32 keysym = 0;
    qint16 scanCode = 0;
    qint16 modifiers = 0;
    qint32 timestamp = 0;
    QString name;
    bool isText = false;
};

QDBusArgument &operator<<(QDBusArgument &argument, const DeviceEvent &event)
{
    argument.beginStructure();
    argument << event.type << event.keysym << event.scanCode << event.modifiers << event.timestamp << event.name
             << event.isText;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DeviceEvent &event)
{
    argument.beginStructure();
    argument >> event.type >> event.keysym >> event.scanCode >> event.modifiers >> event.timestamp >> event.name
        >> event.isText;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(DeviceEvent)

bool ShortcutKeyEcho::eventFilter(QObject *watched, QEvent *event)
{
    // Every key press is first offered to the focused widget as a possible
    // shortcut; only when a shortcut then acts does a Shortcut event follow.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint();
        m_pending = {key->nativeVirtualKey(),
                     key->nativeScanCode(),
                     key->nativeModifiers(),
                     key->timestamp(),
                     printable ? key->text() : QKeySequence(key->key()).toString(QKeySequence::PortableText),
                     printable};
        m_hasPending = true;
    } else if (event->type() == QEvent::Shortcut && m_hasPending) {
        m_hasPending = false;
        if (QAccessible::isActive())
            tell(m_pending);
    } else if (event->type() == QEvent::KeyPress) {
        m_hasPending = false; // delivered as a key, which the toolkit tells itself
    }
    return QObject::eventFilter(watched, event);
}

void ShortcutKeyEcho::tell(const Press &press) const
{
    // The toolkit's own connection to the accessibility bus, by its name.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    static const QMetaType registered = qDBusRegisterMetaType<DeviceEvent>();
    (void)registered;
    DeviceEvent device;
    device.keysym = static_cast<qint32>(press.keysym);
    device.scanCode = static_cast<qint16>(press.scanCode);
    device.modifiers = static_cast<qint16>(press.modifiers);
    device.timestamp = static_cast<qint32>(press.timestamp);
    device.name = press.name;
    device.isText = press.isText;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
    call << QVariant::fromValue(device);
    // Nothing waits for the answer: the game acts on its key at once.
    bus.send(call);
}
