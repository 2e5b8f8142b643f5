// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "X11Focus.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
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

xcb_window_t windowManagerWindow(xcb_connection_t *connection, xcb_window_t root)
{
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return XCB_NONE;
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    if (check == XCB_NONE)
        return XCB_NONE;
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!property)
        return XCB_NONE;
    xcb_window_t window = XCB_NONE;
    if (property->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(property) >= 4)
        window = *static_cast<const xcb_window_t *>(xcb_get_property_value(property));
    std::free(property);
    return window;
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
    // Some window managers park the keyboard on a window of their own when
    // they mean no program to have it (openbox does, on a click on a window
    // that takes no input): nobody's too.
    if (focus == windowManagerWindow(connection, root))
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

// Watches while it lives; lives as a child of the window (so as long as the
// window at most), and is gone sooner when its time is up or, for a window
// that holds the keyboard while shown, when the window is hidden.
class FocusGuard final : public QObject {
public:
    static constexpr const char *whileShownName = "klimboFocusKeeper";

    FocusGuard(QWidget &window, bool whileShown) : QObject(&window), m_keeper(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(&m_keeper);
        if (whileShown) {
            setObjectName(QLatin1String(whileShownName));
            window.installEventFilter(this);
        }
    }

    ~FocusGuard() override
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(&m_keeper);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            deleteLater();
        return false;
    }

private:
    FocusKeeper m_keeper;
};

} // namespace

void keepFocusWhileSettling(QWidget &window, int settleMs)
{
    if (!x11Connection())
        return;
    auto *guard = new FocusGuard(window, false);
    QTimer::singleShot(settleMs, guard, &QObject::deleteLater);
}

void keepFocusWhileShown(QWidget &window)
{
    if (!x11Connection() ||
        window.findChild<QObject *>(QLatin1String(FocusGuard::whileShownName), Qt::FindDirectChildrenOnly))
        return;
    new FocusGuard(window, true);
}
