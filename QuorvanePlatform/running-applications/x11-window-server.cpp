/*
 * Reads what the window manager publishes about windows from X11 properties, and asks it to act on
 * them by messages sent to the root window. X11WindowServer takes its mutex for each request, gets
 * a connected X11Session from session(), and afterwards drops it if the connection broke, so that
 * the next call connects anew. The session looks up its atoms once, on opening; its other methods
 * use them to read properties, largely through cardinals(), and to send messages.
 */
#include "x11-window-server.h"

#include "xcb-handles.h"

#include "event-monitors/display-session.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace quorvane {

namespace detail {

namespace {

// The values index both atomNames and m_atoms, so a new entry needs its name at the same place in
// atomNames. Count must stay last: it sizes the arrays and is no atom itself.
enum class Atom {
    ActiveWindow,
    ClientList,
    ClientListStacking,
    WmPid,
    WmWindowType,
    WindowTypeNormal,
    WindowTypeDialog,
    WindowTypeDesktop,
    WmState,
    WmStateHidden,
    WmWindowOpacity,
    WmDesktop,
    CurrentDesktop,
    WmChangeState,
    Count,
};

// The length is fixed by Atom::Count: a name too many fails to compile, but a name too few leaves
// a null pointer at the end, which internAtoms would pass to strlen.
constexpr std::array<const char *, static_cast<std::size_t>(Atom::Count)> atomNames {
    "_NET_ACTIVE_WINDOW",
    "_NET_CLIENT_LIST",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_WINDOW_OPACITY",
    "_NET_WM_DESKTOP",
    "_NET_CURRENT_DESKTOP",
    "WM_CHANGE_STATE",
};

// The client messages that ask the window manager to act on a window (EWMH and ICCCM).
constexpr quint32 sourceIndicationApplication = 1;
// The ICCCM state number for a minimised window, sent as the first data item of WM_CHANGE_STATE.
constexpr quint32 iconicState = 3;

// A window shown on every desktop says so with this desktop number.
constexpr quint32 allDesktops = 0xFFFFFFFF;
// Property lists longer than this many 32-bit items are cut; no real session comes near it.
constexpr quint32 maximumPropertyItems = 65536;

} // namespace

// Owns one connection and remembers the root window of its screen. It has no lock of its own;
// X11WindowServer calls it with its mutex held.
class X11Session {
public:
    // Gives a session ready for use, or null with the connection already closed. xcb_connect
    // returns an object even when it fails, so that one has to be disconnected too.
    static std::unique_ptr<X11Session> open(const QByteArray &displayName)
    {
        int screenNumber = 0;
        xcb_connection_t *connection
            = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return nullptr;
        }
        // Walks to the screen the display name chose: for ":0.1" screenNumber is 1 and the
        // iterator moves once. `rem` counts the screens left and is 0 when there is no such
        // screen.
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0) {
            xcb_disconnect(connection);
            return nullptr;
        }
        // The constructor is private, which rules out std::make_unique. From here on the session's
        // destructor closes the connection.
        auto session = std::unique_ptr<X11Session>(new X11Session(connection, screens.data->root));
        session->internAtoms();
        return session;
    }

    ~X11Session() { xcb_disconnect(m_connection); }
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    // An xcb connection error is permanent: later requests on it fail as well, so the session can
    // only be replaced.
    [[nodiscard]] bool isBroken() const { return xcb_connection_has_error(m_connection) != 0; }

    [[nodiscard]] std::optional<qint32> frontmostProcessIdentifier() const
    {
        // A zero window here means that nothing has the focus. A focused window without a usable
        // process id gives none as well.
        const auto active = cardinals(m_root, Atom::ActiveWindow, XCB_ATOM_WINDOW);
        if (!active || active->empty() || active->front() == quint32 {XCB_WINDOW_NONE})
            return std::nullopt;
        return processIdentifier(active->front());
    }

    [[nodiscard]] std::optional<QList<WindowListEntry>> onScreenWindows() const
    {
        // Without this list the window manager follows no desktop hints: nothing can be said about the windows.
        const auto stacking = cardinals(m_root, Atom::ClientListStacking, XCB_ATOM_WINDOW);
        if (!stacking)
            return std::nullopt;
        // When this is missing, describe skips its desktop test and windows of other desktops stay
        // in the list.
        const auto currentDesktop = cardinals(m_root, Atom::CurrentDesktop, XCB_ATOM_CARDINAL);

        QList<WindowListEntry> windows;
        // The hint lists the windows bottom to top.
        for (auto window = stacking->rbegin(); window != stacking->rend(); ++window) {
            // A window that was closed meanwhile or is not showing is left out without failing the
            // whole list.
            if (auto entry = describe(*window,
                    currentDesktop && !currentDesktop->empty() ? std::optional<quint32>(currentDesktop->front())
                                                               : std::nullopt))
                windows.append(*entry);
            // A lost connection also makes describe give none. Without this check a list cut short
            // would pass for a complete one.
            if (isBroken())
                return std::nullopt;
        }
        return windows;
    }

    [[nodiscard]] QList<qint32> clientWindowOwners() const
    {
        // Neither map state nor desktop is looked at, so minimised windows and those on other
        // desktops count too.
        const auto clients = cardinals(m_root, Atom::ClientList, XCB_ATOM_WINDOW);
        if (!clients || atom(Atom::WmPid) == XCB_ATOM_NONE)
            return {};
        // Every request goes out before the first reply is awaited: one round trip for the whole list.
        std::vector<xcb_get_property_cookie_t> cookies;
        cookies.reserve(clients->size());
        for (const quint32 window : *clients)
            cookies.push_back(xcb_get_property(m_connection, 0, window, atom(Atom::WmPid), XCB_ATOM_CARDINAL, 0, 1));
        QList<qint32> owners;
        for (const xcb_get_property_cookie_t cookie : cookies) {
            // A window closed since the list was read yields no reply, and only that window is
            // skipped.
            XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr));
            if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
                continue;
            const quint32 pid = *static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
            // Zero names no process, and a larger number would turn negative as a qint32.
            if (pid != 0 && pid <= 0x7FFFFFFF)
                owners.append(static_cast<qint32>(pid));
        }
        // A process with several windows was added once for each: {40, 12, 40} becomes {12, 40}.
        std::sort(owners.begin(), owners.end());
        owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
        return owners;
    }

    void activateApplication(qint32 processIdentifier)
    {
        // The list runs bottom to top, so its last window is the process's frontmost one. The
        // message carries the source, a timestamp and, as 0, no currently active window of the
        // sender.
        const std::vector<xcb_window_t> windows = windowsOf(processIdentifier);
        if (!windows.empty())
            sendToRoot(windows.back(), Atom::ActiveWindow, {sourceIndicationApplication, XCB_CURRENT_TIME, 0});
    }

    void hideApplication(qint32 processIdentifier)
    {
        // Each window gets its own message, as the request names a single window.
        for (const xcb_window_t window : windowsOf(processIdentifier))
            sendToRoot(window, Atom::WmChangeState, {iconicState, 0, 0});
    }

private:
    X11Session(xcb_connection_t *connection, xcb_window_t root)
        : m_connection(connection)
        , m_root(root)
    {
    }

    // Sends every request before awaiting a reply, which costs one round trip. The 1 asks for
    // existing atoms only: a name nobody has interned gives XCB_ATOM_NONE, which cardinals and
    // sendToRoot take as nothing to read or send.
    void internAtoms()
    {
        std::array<xcb_intern_atom_cookie_t, atomNames.size()> cookies {};
        for (std::size_t i = 0; i < atomNames.size(); ++i)
            cookies[i]
                = xcb_intern_atom(m_connection, 1, static_cast<quint16>(std::strlen(atomNames[i])), atomNames[i]);
        for (std::size_t i = 0; i < atomNames.size(); ++i) {
            XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
            m_atoms[i] = reply ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
        }
    }

    [[nodiscard]] xcb_atom_t atom(Atom which) const { return m_atoms[static_cast<std::size_t>(which)]; }

    // Reads a property made of 32-bit items. None means an unknown atom, a missing property, a
    // failed request or another item width. A property of another type comes back without its
    // data, so callers must check for an empty list as well as for none.
    [[nodiscard]] std::optional<std::vector<quint32>> cardinals(
        xcb_window_t window, Atom property, xcb_atom_t type) const
    {
        if (atom(property) == XCB_ATOM_NONE)
            return std::nullopt;
        const auto cookie = xcb_get_property(m_connection, 0, window, atom(property), type, 0, maximumPropertyItems);
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 32)
            return std::nullopt;
        const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 12 bytes are 3 items. The values are copied because they lie
        // inside the reply.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return std::vector<quint32>(values, values + count);
    }

    [[nodiscard]] std::optional<qint32> processIdentifier(xcb_window_t window) const
    {
        const auto pid = cardinals(window, Atom::WmPid, XCB_ATOM_CARDINAL);
        // Checks the range before the cast, as clientWindowOwners does for its batched replies.
        if (!pid || pid->empty() || pid->front() == 0 || pid->front() > 0x7FFFFFFF)
            return std::nullopt;
        return static_cast<qint32>(pid->front());
    }

    // Bottom to top, as the stacking hint lists them.
    [[nodiscard]] std::vector<xcb_window_t> windowsOf(qint32 processIdentifier) const
    {
        std::vector<xcb_window_t> windows;
        const auto stacking = cardinals(m_root, Atom::ClientListStacking, XCB_ATOM_WINDOW);
        if (!stacking)
            return windows;
        for (const quint32 window : *stacking) {
            // A window without a usable process id gives none, which equals no id. `this->` is
            // needed because the parameter hides the method of the same name.
            if (processIdentifier > 0 && this->processIdentifier(window) == processIdentifier)
                windows.push_back(window);
        }
        return windows;
    }

    // Queues a message about `window` and sends it off without learning whether the window manager
    // acted on it.
    void sendToRoot(xcb_window_t window, Atom type, std::array<quint32, 3> data)
    {
        if (atom(type) == XCB_ATOM_NONE)
            return;
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom(type);
        // Fills three of the five data items; the other two stay zero from the initialisation
        // above.
        std::copy(data.cbegin(), data.cend(), event.data.data32);
        // The message goes to the root window with these masks because the window manager listens
        // there for them.
        xcb_send_event(m_connection, 0, m_root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&event));
        // xcb buffers requests, and no reply is awaited here that would push this one out.
        xcb_flush(m_connection);
    }

    // A missing property counts as not containing the atom, so in describe a window without it
    // passes the test.
    [[nodiscard]] bool contains(const std::optional<std::vector<quint32>> &values, Atom which) const
    {
        return values && std::find(values->cbegin(), values->cend(), atom(which)) != values->cend();
    }

    // Rules out windows that are not to be listed first, then fills in the entry. Details that
    // cannot be read stay unset and do not drop the window.
    [[nodiscard]] std::optional<WindowListEntry> describe(
        xcb_window_t window, std::optional<quint32> currentDesktop) const
    {
        XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        // Viewable means that the window and all its ancestors are mapped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return std::nullopt;
        if (contains(cardinals(window, Atom::WmState, XCB_ATOM_ATOM), Atom::WmStateHidden))
            return std::nullopt;
        const auto desktop = cardinals(window, Atom::WmDesktop, XCB_ATOM_CARDINAL);
        // With current desktop 2, windows on 2, on every desktop or without a desktop number stay,
        // and one on 0 is dropped.
        if (currentDesktop && desktop && !desktop->empty() && desktop->front() != allDesktops
            && desktop->front() != *currentDesktop)
            return std::nullopt;
        const auto types = cardinals(window, Atom::WmWindowType, XCB_ATOM_ATOM);
        if (contains(types, Atom::WindowTypeDesktop))
            return std::nullopt;

        WindowListEntry entry;
        // Ordinary and dialog windows share the application layer; docks, panels, menus and the like lie above it.
        const bool isApplicationWindow = !types || types->empty() || types->front() == atom(Atom::WindowTypeNormal)
            || types->front() == atom(Atom::WindowTypeDialog);
        entry.layer = isApplicationWindow ? 0 : 1;
        const auto opacity = cardinals(window, Atom::WmWindowOpacity, XCB_ATOM_CARDINAL);
        // Scales the 32-bit range to 0 to 1: 0x7FFFFFFF gives about 0.5. Without the property
        // alpha stays unset, not 1.
        if (opacity && !opacity->empty())
            entry.alpha = static_cast<double>(opacity->front()) / static_cast<double>(0xFFFFFFFFu);
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        // Geometry gives a position relative to the parent, which may be the window manager's
        // frame, so the window's own corner (0, 0) is translated to the root instead.
        XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
        if (geometry && origin)
            entry.bounds = QRectF(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        entry.ownerProcessIdentifier = processIdentifier(window);
        return entry;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    std::array<xcb_atom_t, atomNames.size()> m_atoms {};
};

} // namespace detail

// The session type is asked once, here, and kept for the object's lifetime.
X11WindowServer::X11WindowServer(QByteArray displayName)
    : m_displayName(std::move(displayName))
    , m_seesEveryWindow(!DisplaySession::isWayland())
{
}

X11WindowServer::~X11WindowServer() = default;

// Call with m_mutex held. Replaces a broken session and opens one when there is none, so while no
// display answers, each call tries again. The pointer is good only until the session is dropped.
detail::X11Session *X11WindowServer::session() const
{
    if (m_session && m_session->isBroken())
        m_session.reset();
    if (!m_session)
        m_session = detail::X11Session::open(m_displayName);
    return m_session.get();
}

// Call with m_mutex held and after the last use of the pointer from session(), which dangles once
// the session is reset.
void X11WindowServer::dropBrokenSession() const
{
    if (m_session && m_session->isBroken())
        m_session.reset();
}

std::optional<qint32> X11WindowServer::frontmostProcessIdentifier() const
{
    const std::lock_guard lock(m_mutex);
    detail::X11Session *current = session();
    if (!current)
        return std::nullopt;
    // The result is a value of its own, so it survives the session being dropped next.
    auto processIdentifier = current->frontmostProcessIdentifier();
    dropBrokenSession();
    return processIdentifier;
}

QList<qint32> X11WindowServer::clientWindowOwners() const
{
    const std::lock_guard lock(m_mutex);
    detail::X11Session *current = session();
    if (!current)
        return {};
    auto owners = current->clientWindowOwners();
    dropBrokenSession();
    return owners;
}

void X11WindowServer::activateApplication(qint32 processIdentifier)
{
    const std::lock_guard lock(m_mutex);
    if (detail::X11Session *current = session())
        current->activateApplication(processIdentifier);
    dropBrokenSession();
}

void X11WindowServer::hideApplication(qint32 processIdentifier)
{
    const std::lock_guard lock(m_mutex);
    if (detail::X11Session *current = session())
        current->hideApplication(processIdentifier);
    dropBrokenSession();
}

std::optional<QList<WindowListEntry>> X11WindowServer::onScreenWindows() const
{
    const std::lock_guard lock(m_mutex);
    detail::X11Session *current = session();
    // No connection counts as no window server and gives an empty list; none is left for a server
    // that was reached but failed to answer.
    if (!current)
        return QList<WindowListEntry> {};
    auto windows = current->onScreenWindows();
    dropBrokenSession();
    return windows;
}

} // namespace quorvane
