// Watches an X server for the first top-level window a started program shows: the moment the
// server maps it, and the moment the program first draws into it (the learner sees its face).
// Qt's windows have no background of their own on X, so nothing is drawn into a new window
// before the program paints it: its first damage is its first painted frame. Meant for an X server
// without a window manager (the benchmark's own Xvfb): a manager's frame would be watched instead.
#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <set>

class WindowWatcher {
public:
    using Clock = std::chrono::steady_clock;

    struct Shown {
        Clock::time_point mapped;
        Clock::time_point painted;
    };

    WindowWatcher()
    {
        m_conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_conn))
            return;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_conn, &xcb_damage_id);
        if (!damage || !damage->present)
            return;
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(
            m_conn, xcb_damage_query_version(m_conn, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
        m_ok = true;
    }
    ~WindowWatcher()
    {
        if (m_conn)
            xcb_disconnect(m_conn);
    }
    WindowWatcher(const WindowWatcher &) = delete;
    // Milliseconds from one moment to a later one.
    static double msBetween(Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }
    WindowWatcher &operator=(const WindowWatcher &) = delete;

    bool ok() const { return m_ok; }

    // Forgets the windows and events of earlier programs.
    void reset()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_conn))
            free(e);
        for (xcb_damage_damage_t d : m_damages)
            xcb_damage_destroy(m_conn, d);
        m_damages.clear();
        m_created.clear();
        xcb_flush(m_conn);
    }

    // Waits at most timeoutMs for a top-level window of a program to be mapped and then drawn.
    std::optional<Shown> waitForShown(int timeoutMs) { return wait(timeoutMs, true); }
    // The same up to the map alone (painted is then the moment of the map too).
    std::optional<Shown> waitForMapped(int timeoutMs) { return wait(timeoutMs, false); }

private:
    std::optional<Shown> wait(int timeoutMs, bool untilDrawn)
    {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::optional<Clock::time_point> mapped;
        xcb_window_t window = 0;
        while (Clock::now() < end) {
            xcb_generic_event_t *e = xcb_poll_for_event(m_conn);
            if (!e) {
                pollfd fd { xcb_get_file_descriptor(m_conn), POLLIN, 0 };
                poll(&fd, 1, 20);
                continue;
            }
            const Clock::time_point at = Clock::now();
            const uint8_t type = e->response_type & ~0x80;
            if (type == XCB_CREATE_NOTIFY) {
                // Watch every new top-level window from its creation, so no first frame is missed.
                const auto *c = reinterpret_cast<xcb_create_notify_event_t *>(e);
                if (!c->override_redirect)
                    watch(c->window);
            } else if (type == XCB_MAP_NOTIFY && !mapped) {
                const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
                if (!m->override_redirect) {
                    mapped = at;
                    window = m->window;
                    watch(window);
                    if (!untilDrawn)
                        return Shown { at, at };
                }
            } else if (type == m_damageEvent && mapped) {
                const auto *d = reinterpret_cast<xcb_damage_notify_event_t *>(e);
                if (d->drawable == window) {
                    free(e);
                    return Shown { *mapped, at };
                }
            }
            free(e);
        }
        return std::nullopt;
    }

    void watch(xcb_window_t window)
    {
        if (!m_created.insert(window).second)
            return;
        const xcb_damage_damage_t d = xcb_generate_id(m_conn);
        xcb_damage_create(m_conn, d, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        m_damages.insert(d);
        xcb_flush(m_conn);
    }

    xcb_connection_t *m_conn = nullptr;
    uint8_t m_damageEvent = 0;
    std::set<xcb_window_t> m_created;
    std::set<xcb_damage_damage_t> m_damages;
    bool m_ok = false;
};
