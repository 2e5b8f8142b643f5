// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "X11Frame.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// A window manager answers at once; one that is busy is not waited for long,
// as the window then opens a little off the middle rather than late.
constexpr int answerWaitMs = 250;
constexpr qint64 eagerLookNs = 2'000'000;

// The atoms asked for all at once: one wait on the X server, not one each.
// An atom nobody has made yet comes back as XCB_NONE, and a window manager
// that supports a request has made its atom.
template <std::size_t Count>
std::array<xcb_atom_t, Count> existingAtoms(xcb_connection_t *connection, const std::array<const char *, Count> &names)
{
    std::array<xcb_intern_atom_cookie_t, Count> cookies{};
    for (std::size_t i = 0; i < Count; ++i)
        cookies[i] = xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, Count> atoms{};
    for (std::size_t i = 0; i < Count; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : XCB_NONE;
        std::free(reply);
    }
    return atoms;
}

bool windowManagerSupports(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t supported, xcb_atom_t wanted)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    if (!reply)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = atoms[i] == wanted;
    std::free(reply);
    return found;
}

// left, right, top, bottom, as the window manager sets them
bool readExtents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents, QMargins &margins)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (!reply)
        return false;
    const bool there = reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
                       xcb_get_property_value_length(reply) == 4 * 4;
    if (there) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        margins = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    std::free(reply);
    return there;
}

} // namespace

QMargins frameMarginsBeforeShow(QWidget &window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto [supported, request, extents] = existingAtoms<3>(
        connection, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    if (supported == XCB_NONE || request == XCB_NONE || extents == XCB_NONE
        || !windowManagerSupports(connection, root, supported, request))
        return {};
    // The window with its type and hints set, as the window manager will
    // see it when it is shown.
    const auto target = static_cast<xcb_window_t>(window.winId());

    // Asked even where the window has the frame already: the first look after
    // asking finds it then, for no more waiting than looking first would cost.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    QMargins margins;
    QElapsedTimer waited;
    waited.start();
    // Every wait here is start-up the player sits through. The answer is
    // usually there within a fraction of a millisecond: at first each look
    // is asked as soon as the last is answered, the X server's answer the
    // only wait; a window manager that has not answered by then is looked
    // at less often.
    while (!readExtents(connection, target, extents, margins)) {
        if (waited.elapsed() > answerWaitMs)
            return {};
        if (waited.nsecsElapsed() > eagerLookNs)
            QThread::usleep(250);
    }
    return margins;
}

namespace {

// The frame comes with the window manager's first answers to the mapping.
constexpr int frameWaitMs = 2000;

class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget &window, void (*placeFramed)(QWidget &)) : QObject(&window), m_place(placeFramed)
    {
        window.installEventFilter(this);
        QTimer::singleShot(frameWaitMs, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        const bool news = event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                          event->type() == QEvent::Show || event->type() == QEvent::UpdateRequest;
        if (news && m_place && window->isVisible() && window->frameGeometry().size() != window->size()) {
            auto place = std::exchange(m_place, nullptr);
            // After the toolkit has finished with this event.
            QTimer::singleShot(0, window, [window, place] { place(*window); });
            deleteLater();
        }
        return false;
    }

private:
    void (*m_place)(QWidget &);
};

} // namespace

void onceFrameKnown(QWidget &window, void (*placeFramed)(QWidget &))
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    new FrameWatch(window, placeFramed);
}

namespace {

// A desktop under load can take seconds to frame a new window: a watch
// that ended first would leave the toolkit's idea of the place wrong for
// as long as the window stays up.
constexpr int placeWatchMs = 10000;
constexpr int placeCheckMs = 100;

// Where the X server has the window's top left corner, on the screen.
bool serverPlace(QWidget &window, QPoint &place)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window.winId()), root, 0, 0),
        nullptr);
    if (!reply)
        return false;
    place = QPoint(reply->dst_x, reply->dst_y);
    std::free(reply);
    return true;
}

} // namespace

void keepPlaceTrue(QWidget &window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *timer = new QTimer(&window);
    timer->setInterval(placeCheckMs);
    QObject::connect(timer, &QTimer::timeout, &window, [&window] {
        QPoint place;
        if (!window.isVisible() || !serverPlace(window, place))
            return;
        const qreal ratio = window.devicePixelRatioF();
        const QPoint logical(qRound(place.x() / ratio), qRound(place.y() / ratio));
        // Under a scale factor the two differ by the rounding of a pixel,
        // which is no wrong place; unscaled, a pixel off is (evilwm's border).
        const int slack = ratio == 1.0 ? 0 : 2;
        const auto off = [&](QPoint believed) { return (believed - logical).manhattanLength() > slack; };
        if (off(window.geometry().topLeft())) {
            window.setGeometry(QRect(logical, window.size()));
            return;
        }
        // The widget can be right while its window is not: a window placed
        // before it was shown, whose first news from the X server came while
        // the window manager still had its frame in the screen's corner,
        // keeps the corner as its place, and every place mapped to the
        // screen (the accessible ones) with it. Only the window is told.
        QWindow *handle = window.windowHandle();
        if (handle && off(handle->position()))
            handle->setPosition(logical);
    });
    QTimer::singleShot(placeWatchMs, timer, &QObject::deleteLater);
    timer->start();
}
