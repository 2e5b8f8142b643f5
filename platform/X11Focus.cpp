// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "X11Focus.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

enum class Holder { Nobody, Us, Other };

bool isOurs(xcb_connection_t *connection, xcb_window_t window)
{
    // The focus may sit on a child of a top-level window (Qt's own windows
    // have none, a window manager's frame is a parent): climbed up to the
    // root, any window of ours on the way counts.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    for (int depth = 0; window != XCB_NONE && window != root && depth < 8; ++depth) {
        for (const QWindow *own : QGuiApplication::allWindows())
            if (own->handle() && static_cast<xcb_window_t>(own->winId()) == window)
                return true;
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            return false;
        window = tree->parent;
        std::free(tree);
    }
    return false;
}

Holder focusHolder(xcb_connection_t *connection)
{
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply)
        return Holder::Other;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root)
        return Holder::Nobody;
    return isOurs(connection, focus) ? Holder::Us : Holder::Other;
}

xcb_connection_t *x11Connection()
{
    // The headless platform answers to the X11 interface too, without a
    // connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool takeFocusFrom(QWidget &window, bool fromUs)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    const Holder holder = focusHolder(connection);
    if (holder == Holder::Other || (holder == Holder::Us && !fromUs))
        return false;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
    return true;
}

} // namespace

bool takeFocusNobodyHas(QWidget &window)
{
    return takeFocusFrom(window, false);
}

bool takeFocusFromNobodyOrUs(QWidget &window)
{
    return takeFocusFrom(window, true);
}

namespace {

// Watches the X events for the keyboard leaving one of our windows; the
// window manager's own focus change arrives as such an event, so the answer
// comes right after it rather than at a guessed moment.
class FocusKeeper final : public QAbstractNativeEventFilter {
public:
    explicit FocusKeeper(QWidget &window) : m_window(&window) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !m_window)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_OUT)
            return false;
        // After Qt has seen the event too; the focus is where it went by then.
        QTimer::singleShot(0, m_window, [window = m_window] {
            if (window && window->isVisible() && window->isEnabled())
                takeFocusNobodyHas(*window);
        });
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void keepFocusWhileSettling(QWidget &window, int settleMs)
{
    if (!x11Connection())
        return;
    auto *keeper = new FocusKeeper(window);
    QCoreApplication::instance()->installNativeEventFilter(keeper);
    QTimer::singleShot(settleMs, QCoreApplication::instance(), [keeper] {
        QCoreApplication::instance()->removeNativeEventFilter(keeper);
        delete keeper;
    });
}
