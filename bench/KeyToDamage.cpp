// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// Key to screen, as the player waits for it: a real key press sent through
// the X server (XTEST), as a keyboard's would be, timed until the last
// rectangle of the repaint it causes reaches the window (DAMAGE).
//
//   bench_keys --window 0xW [--pid PID]... [--presses N] [--settle MS] [--learn MS]
//
// First it watches the window for --learn milliseconds without touching it:
// a rectangle drawn again and again then (a running clock) is drawn without
// any key, and whatever lies inside it is left out from then on. Then it alternates Up and
// Down, one press every --settle milliseconds, and prints a line for each:
//   press us=U rects=R later=L later_rects=LR unchanged=N
// U is the time from the press to the last rectangle of the press's own
// repaint (the damage that follows the press with no gap of 20 ms or more),
// or -1 when nothing was drawn before the next press; L is how many more
// repaints came after it before the next press, LR their rectangles. N is 1
// for a press that drew nothing while the window showed the game's
// wrong-guess cross: a wrong guess that changed nothing on the screen. Then
// "began_at T" and "ended_at T", the wall clock (seconds since the epoch) of
// the first press and of the end of the last, and for each --pid a line
// "cpu_ms PID C": that process's time on a CPU in between, summed over its
// threads.

#include "DamageBursts.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <dirent.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Free {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Free>;

double nowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

// Nanoseconds on a CPU, summed over the process's present threads.
long long onCpuNs(int pid)
{
    long long total = 0;
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    DIR *tasks = opendir(folder.c_str());
    if (!tasks)
        return -1;
    while (dirent *task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream schedstat(folder + "/" + task->d_name + "/schedstat");
        long long ns = 0;
        if (schedstat >> ns)
            total += ns;
    }
    closedir(tasks);
    return total;
}

xcb_keycode_t keycodeOf(xcb_connection_t *c, xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count; ++code)
        for (int level = 0; level < perCode; ++level)
            if (syms[code * perCode + level] == keysym)
                return xcb_keycode_t(setup->min_keycode + code);
    return 0;
}

class Keyboard {
public:
    Keyboard(xcb_connection_t *c)
        : m_c(c)
    {
    }

    void press(xcb_keycode_t key) { send(XCB_KEY_PRESS, key); }
    void release(xcb_keycode_t key) { send(XCB_KEY_RELEASE, key); }

private:
    void send(uint8_t type, xcb_keycode_t key)
    {
        xcb_test_fake_input(m_c, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_c);
    }

    xcb_connection_t *m_c;
};

class DamageWatch {
public:
    DamageWatch(xcb_connection_t *c, xcb_window_t window, uint8_t firstEvent)
        : m_c(c)
        , m_notify(uint8_t(firstEvent + XCB_DAMAGE_NOTIFY))
    {
        xcb_damage_create(c, xcb_generate_id(c), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(c);
    }

    // Every rectangle drawn until the moment given, each with when it came.
    void collectUntil(double untilUs, std::vector<Damage> &into)
    {
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                if ((event->response_type & 0x7f) == m_notify) {
                    const auto *notify = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
                    into.push_back({nowUs(), {notify->area.x, notify->area.y, notify->area.width,
                                              notify->area.height}});
                }
                std::free(event);
            }
            const double left = untilUs - nowUs();
            if (left <= 0)
                return;
            poll(&fd, 1, int(left / 1e3) + 1);
        }
    }

private:
    xcb_connection_t *m_c;
    uint8_t m_notify;
};

// Whether the window shows the game's wrong-guess cross, whose middle is
// pure yellow and the only pure yellow it draws. A wrong guess, with the
// score at 0 already, the cross shown and the same number drawn again,
// leaves the window as it was: such a press draws nothing, rightly. The
// fair window and the one-label window change what they show at every press.
bool showsWrongCross(xcb_connection_t *c, xcb_window_t window)
{
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!geometry || !attributes)
        return false;
    const xcb_visualtype_t *visual = nullptr;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(c)); screens.rem && !visual; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem && !visual;
             xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == attributes->visual) {
                    visual = visuals.data;
                    break;
                }
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr));
    // Only the common 24-bit colour in 32-bit pixels is read.
    if (!visual || !image || image->depth < 24
        || xcb_get_image_data_length(image.get()) != 4 * geometry->width * geometry->height)
        return false;
    const uint32_t yellow = visual->red_mask | visual->green_mask;
    const auto *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image.get()));
    const uint32_t colour = visual->red_mask | visual->green_mask | visual->blue_mask;
    for (int i = 0, count = geometry->width * geometry->height; i < count; ++i)
        if ((pixels[i] & colour) == yellow)
            return true;
    return false;
}

double wallClockS()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Options {
    xcb_window_t window = 0;
    std::vector<int> pids;
    int presses = 100;
    int settleMs = 300;
    int learnMs = 2200;
};

bool parse(int argc, char *argv[], Options &options)
{
    for (int index = 1; index + 1 < argc; index += 2) {
        const char *name = argv[index];
        const long value = std::strtol(argv[index + 1], nullptr, 0);
        if (std::strcmp(name, "--window") == 0)
            options.window = xcb_window_t(value);
        else if (std::strcmp(name, "--pid") == 0)
            options.pids.push_back(int(value));
        else if (std::strcmp(name, "--presses") == 0)
            options.presses = int(value);
        else if (std::strcmp(name, "--settle") == 0)
            options.settleMs = int(value);
        else if (std::strcmp(name, "--learn") == 0)
            options.learnMs = int(value);
        else
            return false;
    }
    return argc % 2 == 1 && options.window != 0 && options.presses > 0 && options.settleMs > 40;
}

} // namespace

int main(int argc, char *argv[])
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s --window 0xW [--pid PID]... [--presses N] [--settle MS] [--learn MS]\n",
                     argv[0]);
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_keys: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!damage || !damage->present || !xtest || !xtest->present) {
        std::fprintf(stderr, "bench_keys: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    Reply<xcb_damage_query_version_reply_t> version(
        xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_keycode_t up = keycodeOf(c, 0xff52);
    const xcb_keycode_t down = keycodeOf(c, 0xff54);
    if (!version || !up || !down) {
        std::fprintf(stderr, "bench_keys: no DAMAGE version or no Up and Down keys\n");
        return 1;
    }

    DamageWatch watch(c, options.window, damage->first_event);
    Keyboard keyboard(c);

    std::vector<Damage> unprompted;
    watch.collectUntil(nowUs() + options.learnMs * 1e3, unprompted);
    const std::vector<Rect> ignored = repeatedRects(unprompted);
    std::printf("learned %zu\n", ignored.size());
    for (const Rect &rect : ignored)
        std::printf("ignored %d,%d %dx%d\n", rect.x, rect.y, rect.width, rect.height);

    // As long as a quick press lasts: the game sees the press on its own.
    constexpr double holdUs = 40e3;
    std::vector<long long> cpuBefore;
    for (int pid : options.pids)
        cpuBefore.push_back(onCpuNs(pid));
    const double beganAt = wallClockS();
    for (int press = 0; press < options.presses; ++press) {
        const xcb_keycode_t key = press % 2 ? up : down;
        std::vector<Damage> drawn;
        watch.collectUntil(nowUs(), drawn); // whatever came late for the last press
        drawn.clear();
        const double pressedAt = nowUs();
        keyboard.press(key);
        watch.collectUntil(pressedAt + holdUs, drawn);
        keyboard.release(key);
        watch.collectUntil(pressedAt + options.settleMs * 1e3, drawn);
        const PressDamage result = splitPress(pressedAt, drawn, ignored);
        // Looked at only where nothing was drawn, after the press's time.
        const bool unchanged = result.ownRects == 0 && showsWrongCross(c, options.window);
        std::printf("press us=%.1f rects=%d later=%d later_rects=%d unchanged=%d\n", result.ownLastUs,
                    result.ownRects, result.laterRepaints, result.laterRects, int(unchanged));
    }
    std::printf("began_at %.6f\nended_at %.6f\n", beganAt, wallClockS());
    for (std::size_t index = 0; index < options.pids.size(); ++index) {
        const long long cpuAfter = onCpuNs(options.pids[index]);
        if (cpuBefore[index] >= 0 && cpuAfter >= 0)
            std::printf("cpu_ms %d %.3f\n", options.pids[index], double(cpuAfter - cpuBefore[index]) / 1e6);
    }
    std::fflush(stdout);
    xcb_disconnect(c);
    return 0;
}
