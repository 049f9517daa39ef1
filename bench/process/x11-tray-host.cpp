/*
 * Plays the part of a desktop panel's tray over one xcb connection. The constructor sets up the
 * windows, claims the tray selection and announces it; after that, state changes only as events
 * are read. `runUntil` calls `processEvents`, which passes one event at a time to `handle`, and
 * that records the docked icon and the large window. The clicking, closing and picture methods act
 * on those two window ids and do nothing, or give an empty result, while the id they need is
 * `XCB_WINDOW_NONE`. So a caller has to keep running events for the ids to follow what programs
 * do.
 */
#include "x11-tray-host.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace quorvane::bench {

namespace {

// The tray protocol's request to dock an icon window.
constexpr std::uint32_t systemTrayRequestDock = 0;

// Owns a reply that xcb allocated with malloc, hence `free` as the deleter. It holds null when the
// request failed, so it is tested before use.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

X11TrayHost::X11TrayHost(const std::string &display)
{
    int screenNumber = 0;
    m_connection = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(m_connection))
        throw std::runtime_error("cannot connect to X display " + display);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // The iterator starts at screen 0, so a display whose default screen is 2 takes two steps.
    for (int index = 0; index < screenNumber; ++index)
        xcb_screen_next(&screens);
    m_screen = screens.data;

    // Map, unmap and destroy notices for the root's direct children come only with this mask;
    // `handle` finds large windows through them. It is selected before the tray is announced, so
    // windows opened in answer are seen.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_screen->root, XCB_CW_EVENT_MASK, &rootEvents);

    // Never mapped: this window exists to own the selection, and its id is what programs learn as
    // the tray.
    m_manager = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_manager, m_screen->root, -1, -1, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Where docked icons live: a strip at the top left, as a panel would hold them.
    m_panel = xcb_generate_id(m_connection);
    // Values must follow the order of the mask bits: background pixel first, then
    // override-redirect, which keeps a window manager from framing or placing the panel.
    const std::uint32_t panelValues[] = {m_screen->black_pixel, 1};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_panel, m_screen->root, 0, 0, 200, 24, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
        panelValues);
    xcb_map_window(m_connection, m_panel);

    // Each screen has its own tray selection; screen 0 gives `_NET_SYSTEM_TRAY_S0`.
    const std::string selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber);
    const xcb_atom_t selection = atom(selectionName.c_str());
    m_opcodeAtom = atom("_NET_SYSTEM_TRAY_OPCODE");
    // This request has no reply, so the claim is confirmed by reading the owner back.
    xcb_set_selection_owner(m_connection, m_manager, selection, XCB_CURRENT_TIME);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr),
        &std::free);
    if (!owner || owner->owner != m_manager)
        throw std::runtime_error("another tray owns " + selectionName);

    // Tell the programs already running that a tray is here.
    xcb_client_message_event_t manager {};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = m_screen->root;
    manager.type = atom("MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = m_manager;
    xcb_send_event(
        m_connection, 0, m_screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&manager));
    // xcb buffers requests, and nothing after the announcement waits for a reply that would push
    // it out.
    xcb_flush(m_connection);
}

X11TrayHost::~X11TrayHost()
{
    xcb_disconnect(m_connection);
}

// Clears only what was noted about programs. The connection, the tray selection and the panel
// stay, so the next program docks in the same tray.
void X11TrayHost::reset()
{
    m_icon = XCB_WINDOW_NONE;
    m_largeWindow = XCB_WINDOW_NONE;
    m_dockedAt.reset();
    m_largeWindowsMapped = 0;
}

// Creates the atom if the server does not know the name yet. Each call waits for a round trip,
// which is why the opcode compared for every client message is kept in a member.
xcb_atom_t X11TrayHost::atom(const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
}

std::vector<std::uint32_t> X11TrayHost::largeWindowPixels(int &width, int &height)
{
    // Both stay 0 on every early return, so callers that loop up to them never index the empty
    // vector.
    width = height = 0;
    if (m_largeWindow == XCB_WINDOW_NONE)
        return {};
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_largeWindow), nullptr), &std::free);
    if (!geometry)
        return {};
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(m_connection,
                                           xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_largeWindow, 0, 0,
                                               geometry->width, geometry->height, ~0u),
                                           nullptr),
        &std::free);
    // A window that went away between the two requests, or one of another depth, shows nothing to count.
    if (!image || image->depth < 24 || xcb_get_image_data_length(image.get()) < geometry->width * geometry->height * 4)
        return {};
    width = geometry->width;
    height = geometry->height;
    const auto *data = reinterpret_cast<const std::uint32_t *>(xcb_get_image_data(image.get()));
    // Copied, because `data` points into the reply, which is freed on return.
    return std::vector<std::uint32_t>(data, data + static_cast<std::size_t>(width) * height);
}

int X11TrayHost::largeWindowColours(double topFraction, double bottomFraction)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = largeWindowPixels(width, height);
    std::unordered_set<std::uint32_t> colours;
    // With a height of 400 and fractions 0.25 and 1.0, rows 100, 102 and so on to 398 are read.
    // The `min` keeps a fraction above 1 from running past the last row.
    const int bottom = std::min(height, static_cast<int>(bottomFraction * height));
    for (int y = static_cast<int>(topFraction * height); y < bottom; y += 2) {
        for (int x = 0; x < width; x += 2) {
            // The top byte is no part of the colour, so pixels that differ only there count as
            // one.
            colours.insert(pixels[static_cast<std::size_t>(y) * width + x] & 0xffffffu);
            if (static_cast<int>(colours.size()) >= colourCountCap)
                return colourCountCap;
        }
    }
    return static_cast<int>(colours.size());
}

bool X11TrayHost::saveLargeWindow(const std::string &path)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = largeWindowPixels(width, height);
    if (pixels.empty())
        return false;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (const std::uint32_t pixel : pixels) {
        // Red is the highest of the three colour bytes: 0x00336699 is written as 33, 66, 99 in
        // hex.
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
            static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
    return true;
}

void X11TrayHost::processEvents(Clock::time_point deadline)
{
    // Handles a single event and returns, so that `runUntil` asks `done` after each one.
    if (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        handle(event);
        std::free(event);
        return;
    }
    // A null event means either an empty queue or a broken connection; this tells them apart.
    if (xcb_connection_has_error(m_connection))
        throw std::runtime_error("the X display went away");
    // The wait is held between 0 and 50 ms: 200 ms left gives 50, a deadline just passed gives 0,
    // where a negative timeout would make `poll` block without end. Waking reads nothing; the next
    // call takes the event.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd descriptor {xcb_get_file_descriptor(m_connection), POLLIN, 0};
    ::poll(&descriptor, 1, static_cast<int>(std::max<long long>(0, std::min<long long>(wait.count(), 50))));
}

void X11TrayHost::handle(xcb_generic_event_t *event)
{
    // The top bit marks events sent by another client, as dock requests are; without the mask they
    // would match no case.
    switch (event->response_type & ~0x80) {
    case XCB_CLIENT_MESSAGE: {
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if (message->type == m_opcodeAtom && message->data.data32[1] == systemTrayRequestDock) {
            m_dockedAt = Clock::now();
            dock(message->data.data32[2]);
        }
        return;
    }
    case XCB_MAP_NOTIFY: {
        const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
        // A docked icon is a child of the panel, so its own map notice names the icon as `event`,
        // not the root, and is passed over here.
        if (map->event != m_screen->root || map->window == m_panel)
            return;
        // The notice carries no size, so the server is asked. A window already gone gives no reply
        // and is not counted.
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, map->window), nullptr), &std::free);
        if (geometry && geometry->width >= largeWindowWidth) {
            m_largeWindow = map->window;
            ++m_largeWindowsMapped;
        }
        return;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto *unmap = reinterpret_cast<const xcb_unmap_notify_event_t *>(event);
        // Only the window noted last clears the id; menus or an earlier large window going away
        // leave it alone.
        if (unmap->window == m_largeWindow)
            m_largeWindow = XCB_WINDOW_NONE;
        return;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *destroy = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        if (destroy->window == m_largeWindow)
            m_largeWindow = XCB_WINDOW_NONE;
        if (destroy->window == m_icon)
            m_icon = XCB_WINDOW_NONE;
        return;
    }
    default:
        return;
    }
}

void X11TrayHost::dock(xcb_window_t icon)
{
    m_icon = icon;
    const std::uint32_t iconEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Once reparented, the icon is no longer the root's child, so its destroy notice reaches
    // `handle` through this mask.
    xcb_change_window_attributes(m_connection, icon, XCB_CW_EVENT_MASK, &iconEvents);
    xcb_reparent_window(m_connection, icon, m_panel, 0, 0);
    const std::uint32_t size[] = {24, 24};
    xcb_configure_window(m_connection, icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_map_window(m_connection, icon);
    xcb_flush(m_connection);
}

void X11TrayHost::clickIcon()
{
    if (m_icon == XCB_WINDOW_NONE)
        return;
    // The middle of the 24 by 24 icon. Panel and icon both sit at 0, 0, so root and window
    // coordinates agree.
    sendClick(m_icon, 12, 12, 12, 12);
}

void X11TrayHost::sendClick(xcb_window_t window, int rootX, int rootY, int x, int y)
{
    for (const std::uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
        xcb_button_press_event_t click {};
        click.response_type = type;
        click.detail = 1;
        click.time = XCB_CURRENT_TIME;
        click.root = m_screen->root;
        click.event = window;
        click.child = XCB_WINDOW_NONE;
        click.root_x = static_cast<std::int16_t>(rootX);
        click.root_y = static_cast<std::int16_t>(rootY);
        click.event_x = static_cast<std::int16_t>(x);
        click.event_y = static_cast<std::int16_t>(y);
        // The state tells which buttons were down just before the event: none for the press,
        // button 1 for the release.
        click.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
        click.same_screen = 1;
        xcb_send_event(m_connection, 0, window,
            type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
            reinterpret_cast<const char *>(&click));
    }
    xcb_flush(m_connection);
}

void X11TrayHost::closeLargeWindow()
{
    if (m_largeWindow == XCB_WINDOW_NONE)
        return;
    xcb_client_message_event_t close {};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = m_largeWindow;
    close.type = atom("WM_PROTOCOLS");
    close.data.data32[0] = atom("WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the message goes to the client that created the window. It is only
    // a request: `m_largeWindow` stays set until `handle` reads the unmap or destroy notice.
    xcb_send_event(m_connection, 0, m_largeWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&close));
    xcb_flush(m_connection);
}

void X11TrayHost::clickLargeWindow(int x, int y)
{
    if (m_largeWindow == XCB_WINDOW_NONE)
        return;
    // The window's place is asked for at each click, since it may have moved. With its corner at
    // 100, 50, a click at 10, 20 is at 110, 70 on the root.
    Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(m_connection,
            xcb_translate_coordinates(m_connection, m_largeWindow, m_screen->root, static_cast<std::int16_t>(x),
                static_cast<std::int16_t>(y)),
            nullptr),
        &std::free);
    if (!place)
        return;
    sendClick(m_largeWindow, place->dst_x, place->dst_y, x, y);
}

std::uint64_t X11TrayHost::largeWindowDigest()
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = largeWindowPixels(width, height);
    if (pixels.empty())
        return 0;
    // FNV-1a over the colours.
    std::uint64_t digest = 14695981039346656037ull;
    for (const std::uint32_t pixel : pixels) {
        digest ^= pixel & 0xffffffu;
        digest *= 1099511628211ull;
    }
    // 0 is kept for "no picture", so a digest that happens to come out as 0 becomes 1.
    return digest == 0 ? 1 : digest;
}

} // namespace quorvane::bench
