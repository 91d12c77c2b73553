/*
 * Follows, from one X connection, the top-level windows a process maps. The constructor subscribes
 * to substructure notifications on the root window and looks up the `_NET_WM_PID` atom. nextMap
 * drains queued events and ties each map notification to a process through windowPid. shownWindow
 * does the same check for the root's current children. pixel reads the screen at a point. All of
 * them share the connection, the root and the atom, so only maps that happen after construction
 * are reported.
 */
#pragma once

#include "support/benchprocess.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/types.h>

// Watches the X server for the windows a process maps.
class MapWatcher
{
public:
    MapWatcher()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // Substructure notifications on the root report the mapping of its direct children, the
        // top-level windows.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        // The length 11 is the byte count of the atom name; the zero flag creates the atom if the
        // server lacks it.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, 11, "_NET_WM_PID"), nullptr);
        // A failed reply leaves the atom 0.
        m_pidAtom = reply ? reply->atom : 0;
        free(reply);
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    // Waits for a window of pid to be mapped; the moment it was seen, or nothing on timeout.
    std::optional<qint64> nextMap(pid_t pid, int timeoutMs)
    {
        // The cast keeps the product in 64 bits: 5000 ms gives 5,000,000,000 ns, which overflows
        // an int.
        const qint64 deadline = BenchProcess::monotonicNs() + qint64(timeoutMs) * 1000000;
        while (BenchProcess::monotonicNs() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                // The mask clears the high bit marking events sent by another client, so synthetic
                // map notifications count too.
                const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window =
                    map ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                // The window is copied out before the event is freed, since windowPid makes a
                // round trip after this.
                free(event);
                if (map && windowPid(window) == uint32_t(pid))
                    return BenchProcess::monotonicNs();
            }
            // Waits at most 10 ms for the socket to become readable, so the loop neither spins nor
            // misses the deadline by more than about that.
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, 10);
        }
        return std::nullopt;
    }

    // The largest viewable top-level window of pid, in root coordinates; empty when none.
    QRect shownWindow(pid_t pid)
    {
        QRect best;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
        if (!tree)
            return best;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        // Only direct children of the root are checked, so nested windows of the process are never
        // chosen.
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t window = children[i];
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
            // Viewable excludes unmapped windows and windows with an unmapped ancestor.
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!viewable || windowPid(window) != uint32_t(pid))
                continue;
            xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
                m_connection, xcb_get_geometry(m_connection, window), nullptr);
            if (!geometry)
                continue;
            // For children of the root, the geometry is relative to the root, so these are root
            // coordinates.
            const QRect rect(geometry->x, geometry->y, geometry->width, geometry->height);
            free(geometry);
            // Areas are compared in 64 bits. A 100x50 window (5000) replaces an empty best (0),
            // and a tie keeps the earlier window.
            if (qint64(rect.width()) * rect.height() > qint64(best.width()) * best.height())
                best = rect;
        }
        free(tree);
        return best;
    }

    // The colour of the screen at a point (root coordinates).
    QColor pixel(const QPoint& at)
    {
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                              int16_t(at.x()), int16_t(at.y()), 1, 1, ~0u),
                                nullptr);
        QColor color;
        // The 4-byte check presumes 32 bits per pixel. On any failure the colour stays
        // default-constructed.
        if (image && xcb_get_image_data_length(image) >= 4) {
            uint32_t value = 0;
            std::memcpy(&value, xcb_get_image_data(image), 4);
            // The low 24 bits are taken as RGB, and the alpha byte is dropped.
            color = QColor::fromRgb(QRgb(value & 0xffffff));
        }
        free(image);
        return color;
    }

private:
    uint32_t windowPid(xcb_window_t window)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        uint32_t pid = 0;
        // The value length is in bytes, so exactly 4 means one 32-bit item. A missing or
        // differently sized property yields 0.
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<uint32_t*>(xcb_get_property_value(reply));
        free(reply);
        return pid;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = 0;
};
