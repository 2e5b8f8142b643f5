// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "WaylandDialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>

namespace {

// GNOME's shell protocol, as far as the game uses it: the shell hands out a
// companion object for a surface, whose set_modal makes the window a modal
// dialog for the compositor. Version 1 of both: the requests below, and the
// one event each that version sends (unheard here; no listener is set, so
// the library drops them).
extern const wl_interface gnomeSurfaceInterface;

const wl_interface *getSurfaceTypes[] = {&gnomeSurfaceInterface, &wl_surface_interface};
const wl_message shellRequests[] = {
    {"get_gtk_surface", "no", getSurfaceTypes},
};
const wl_message shellEvents[] = {
    {"capabilities", "u", nullptr},
};
const wl_interface gnomeShellInterface = {"gtk_shell1", 1, 1, shellRequests, 1, shellEvents};

const wl_interface *noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message surfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", noTypes},
    {"set_modal", "", nullptr},
    {"unset_modal", "", nullptr},
};
const wl_message surfaceEvents[] = {
    {"configure", "a", nullptr},
};
const wl_interface gnomeSurfaceInterface = {"gtk_surface1", 1, 3, surfaceRequests, 1, surfaceEvents};

constexpr uint32_t getSurfaceOpcode = 0;
constexpr uint32_t setModalOpcode = 1;

QPlatformNativeInterface *waylandNative()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    return QGuiApplication::platformNativeInterface();
}

// The shell, bound once on the toolkit's own connection (the surfaces are
// its); null where the compositor offers none.
wl_proxy *gnomeShell()
{
    static wl_proxy *shell = [] () -> wl_proxy * {
        QPlatformNativeInterface *native = waylandNative();
        auto *display = native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"))
                               : nullptr;
        if (!display)
            return nullptr;
        // A queue of our own for the look-up, so the toolkit's events are
        // neither read nor held up here.
        wl_event_queue *queue = wl_display_create_queue(display);
        auto *wrapped = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), queue);
        wl_registry *registry = wl_display_get_registry(wrapped);
        struct Found {
            wl_registry *registry;
            wl_proxy *shell = nullptr;
        } found{registry};
        const wl_registry_listener listener{
            [](void *data, wl_registry *, uint32_t name, const char *interface, uint32_t) {
                auto *found = static_cast<Found *>(data);
                if (!found->shell && std::strcmp(interface, gnomeShellInterface.name) == 0)
                    found->shell = static_cast<wl_proxy *>(
                        wl_registry_bind(found->registry, name, &gnomeShellInterface, 1));
            },
            [](void *, wl_registry *, uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, &found);
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
        wl_proxy_wrapper_destroy(wrapped);
        if (found.shell)
            wl_proxy_set_queue(found.shell, nullptr); // its events to the toolkit's queue, which drops them
        wl_event_queue_destroy(queue);
        return found.shell;
    }();
    return shell;
}

void markModal(QWindow &handle)
{
    wl_proxy *shell = gnomeShell();
    QPlatformNativeInterface *native = waylandNative();
    auto *surface = native ? static_cast<wl_surface *>(native->nativeResourceForWindow("surface", &handle)) : nullptr;
    if (!shell || !surface)
        return;
    wl_proxy *companion = wl_proxy_marshal_constructor(shell, getSurfaceOpcode, &gnomeSurfaceInterface, nullptr,
                                                       surface);
    if (!companion)
        return;
    wl_proxy_marshal(companion, setModalOpcode);
    // The companion stays as long as the surface: a surface has one only,
    // and the compositor forgets it with the surface. Its proxy goes with
    // the window.
    QObject::connect(&handle, &QObject::destroyed, [companion] { wl_proxy_destroy(companion); });
}

class FirstExposure final : public QObject {
public:
    explicit FirstExposure(QWindow &handle) : QObject(&handle) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            markModal(*static_cast<QWindow *>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

void markAsDialogWhereHeeded(QWidget &window)
{
    if (!waylandNative())
        return;
    window.winId();
    QWindow *handle = window.windowHandle();
    if (!handle)
        return;
    // At its first exposure: the compositor has the window by then (the
    // toolkit gives it its role when it shows it), and places it only when
    // its first picture arrives, which is painted after this.
    handle->installEventFilter(new FirstExposure(*handle));
}
