// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// Watches a program start from the X server's side, so the program itself
// needs no hook: the time from exec until its window is mapped, and until
// the program first draws into it (a DAMAGE report after which the window no
// longer shows the black root beneath it).
//
//   bench_watch [--timeout SECONDS] -- PROGRAM [ARGS...]
//       Runs PROGRAM and prints, once its window has been painted:
//       pid=N window=0xW map_ms=M paint_ms=P
//       then lets go of the display and waits for PROGRAM to end.
//   bench_watch --wait-wm [SECONDS]
//       Returns once a window manager manages the screen.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Free {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Free>;

xcb_window_t rootOf(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// A window manager holds SubstructureRedirect on the root; only one client
// can, so asking for it fails exactly while one is running.
int waitForWindowManager(xcb_connection_t *c, double seconds)
{
    const xcb_window_t root = rootOf(c);
    const double deadline = nowMs() + seconds * 1e3;
    while (nowMs() < deadline) {
        const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        Reply<xcb_generic_error_t> error(
            xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &redirect)));
        if (error)
            return 0;
        const uint32_t none = 0;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &none);
        xcb_flush(c);
        usleep(50 * 1000);
    }
    std::fprintf(stderr, "bench_watch: no window manager came up\n");
    return 1;
}

// Paints the root black, so that a window the program has not drawn into yet
// shows black: with no background of its own it shows what was beneath it.
void blackenRoot(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t black = screen->black_pixel;
    xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXEL, &black);
    xcb_clear_area(c, 0, screen->root, 0, 0, 0, 0);
}

// A window left on screen would show through where the program's window
// comes up, and count as the program's drawing.
bool screenIsClear(xcb_connection_t *c)
{
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, rootOf(c)), nullptr));
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return false;
    }
    return true;
}

class Watch {
public:
    Watch(xcb_connection_t *c, uint8_t damageEvent)
        : m_c(c)
        , m_damageEvent(damageEvent)
    {
    }

    // Handles one event; true once the program's window has been painted.
    bool handle(const xcb_generic_event_t *event, double at)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *e = reinterpret_cast<const xcb_create_notify_event_t *>(event);
            if (!e->override_redirect && e->parent == rootOf(m_c))
                follow(e->window);
        } else if (type == XCB_REPARENT_NOTIFY) {
            // What a window is reparented into is the window manager's frame:
            // the window is on screen once the frame is mapped as well.
            const auto *e = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
            if (m_windows.count(e->window))
                m_windows[e->window].frame = e->parent;
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *e = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            m_mapped.insert(e->window);
            for (auto &[window, state] : m_windows)
                if (!m_window && m_mapped.count(window) && (!state.frame || m_mapped.count(state.frame))) {
                    m_window = window;
                    m_mappedAt = at;
                }
        } else if (type == m_damageEvent) {
            // The server and the window manager damage a window as it comes
            // up, before the program has drawn anything: only a window that
            // no longer shows the black beneath it has been painted.
            const auto *e = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
            if (m_window && e->drawable == m_window && m_paintedAt < 0 && drawnInto(m_window))
                m_paintedAt = at;
        }
        return m_paintedAt >= 0;
    }

    xcb_window_t window() const { return m_window; }
    double mappedAt() const { return m_mappedAt; }
    double paintedAt() const { return m_paintedAt; }

private:
    struct Followed {
        xcb_window_t frame = 0;
    };

    // Asks for the window's own map events and for a report of every drawing
    // into it, before the program has had the time to map it.
    void follow(xcb_window_t window)
    {
        m_windows[window] = {};
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(m_c, xcb_generate_id(m_c), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_c);
    }

    // Whether a few pixels spread over the window are anything but black.
    bool drawnInto(xcb_window_t window)
    {
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr));
        if (!geometry || geometry->width < 4 || geometry->height < 4)
            return false;
        const int w = geometry->width;
        const int h = geometry->height;
        const int points[][2] = {{1, 1}, {w / 2, h / 2}, {w - 2, h - 2}, {w / 4, 3 * h / 4}, {3 * w / 4, h / 4}};
        xcb_get_image_cookie_t cookies[std::size(points)];
        for (std::size_t i = 0; i < std::size(points); ++i)
            cookies[i] = xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(points[i][0]),
                                       int16_t(points[i][1]), 1, 1, ~0u);
        bool drawn = false;
        for (auto cookie : cookies) {
            Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(m_c, cookie, nullptr));
            if (!image)
                continue;
            const uint8_t *data = xcb_get_image_data(image.get());
            for (int i = 0; i < xcb_get_image_data_length(image.get()); ++i)
                drawn = drawn || data[i] != 0;
        }
        return drawn;
    }

    xcb_connection_t *m_c;
    uint8_t m_damageEvent;
    std::map<xcb_window_t, Followed> m_windows;
    std::set<xcb_window_t> m_mapped;
    xcb_window_t m_window = 0;
    double m_mappedAt = -1;
    double m_paintedAt = -1;
};

int watchStart(xcb_connection_t *c, double timeoutSeconds, char **program)
{
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "bench_watch: the X server has no DAMAGE extension\n");
        return 1;
    }
    Reply<xcb_damage_query_version_reply_t> version(
        xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    if (!version) {
        std::fprintf(stderr, "bench_watch: DAMAGE would not answer\n");
        return 1;
    }
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    Reply<xcb_generic_error_t> error(xcb_request_check(
        c, xcb_change_window_attributes_checked(c, rootOf(c), XCB_CW_EVENT_MASK, &mask)));
    if (error) {
        std::fprintf(stderr, "bench_watch: cannot watch the root window\n");
        return 1;
    }

    // The server takes down the windows of a program that has just ended a
    // moment after it has gone.
    const double clearBy = nowMs() + 3000;
    while (!screenIsClear(c)) {
        if (nowMs() > clearBy) {
            std::fprintf(stderr, "bench_watch: another window is on screen\n");
            return 1;
        }
        usleep(10 * 1000);
    }
    blackenRoot(c);
    // A round trip: the root is black and watched before the program runs.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::fflush(stdout);
    const double startedAt = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_watch: fork");
        return 1;
    }
    if (child == 0) {
        close(xcb_get_file_descriptor(c));
        execvp(program[0], program);
        std::perror("bench_watch: exec");
        _exit(127);
    }

    Watch watch(c, uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY));
    const double deadline = startedAt + timeoutSeconds * 1e3;
    bool painted = false;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (!painted && !xcb_connection_has_error(c)) {
        // The events already queued first, each stamped as it is read.
        while (!painted) {
            Reply<xcb_generic_event_t> event(xcb_poll_for_event(c));
            if (!event)
                break;
            painted = watch.handle(event.get(), nowMs());
        }
        if (painted)
            break;
        const double left = deadline - nowMs();
        if (left <= 0 || waitpid(child, nullptr, WNOHANG) == child)
            break;
        poll(&fd, 1, int(left < 100 ? left + 1 : 100));
    }
    // Let go of the display now: the program is measured next, and this
    // connection must not be woken by its drawing.
    xcb_disconnect(c);

    if (!painted) {
        std::printf("pid=%d error=%s\n", int(child), watch.window() ? "no-paint" : "no-map");
        std::fflush(stdout);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return 1;
    }
    std::printf("pid=%d window=0x%x map_ms=%.3f paint_ms=%.3f\n", int(child), unsigned(watch.window()),
                watch.mappedAt() - startedAt, watch.paintedAt() - startedAt);
    std::fflush(stdout);
    int status = 0;
    waitpid(child, &status, 0);
    return 0;
}

void usage()
{
    std::fprintf(stderr, "usage: bench_watch [--timeout SECONDS] -- PROGRAM [ARGS...]\n"
                         "       bench_watch --wait-wm [SECONDS]\n");
}

} // namespace

int main(int argc, char *argv[])
{
    double timeout = 20;
    bool waitWm = false;
    int index = 1;
    for (; index < argc; ++index) {
        const std::string arg = argv[index];
        if (arg == "--timeout" && index + 1 < argc) {
            timeout = std::atof(argv[++index]);
        } else if (arg == "--wait-wm") {
            waitWm = true;
            if (index + 1 < argc)
                timeout = std::atof(argv[++index]);
        } else if (arg == "--") {
            ++index;
            break;
        } else {
            usage();
            return 2;
        }
    }
    if (!waitWm && index >= argc) {
        usage();
        return 2;
    }

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_watch: cannot open the display\n");
        return 1;
    }
    if (waitWm) {
        const int result = waitForWindowManager(c, timeout);
        xcb_disconnect(c);
        return result;
    }
    return watchStart(c, timeout, argv + index);
}
