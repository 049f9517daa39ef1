#include "desktop-activation.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace quorvane::DesktopActivation {

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<quint16>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_client_message_event_t clientMessage(xcb_window_t window, xcb_atom_t type, quint8 format)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.window = window;
    event.type = type;
    return event;
}

/// Tells the desktop that the launch of `token` is over, so that it stops showing it as starting.
void endStartupNotification(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, const QString &token)
{
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return;
    // The message travels in pieces of 20 bytes, the last one ending in its terminating zero.
    const QByteArray text = "remove: ID=" + token.toUtf8() + '\0';
    for (qsizetype offset = 0; offset < text.size(); offset += 20) {
        xcb_client_message_event_t event = clientMessage(window, offset == 0 ? begin : more, 8);
        std::memcpy(event.data.data8, text.constData() + offset, std::min<qsizetype>(20, text.size() - offset));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&event));
    }
}

/// The X server's time now, read from the notice of a property change on a window of a connection of its own: the
/// application's own connection would hand the notice to Qt's event reader first.
std::optional<quint32> currentServerTime()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const quint32 eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    const xcb_atom_t atom = internAtom(connection, "_QUORVANE_TIME");
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, atom, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    std::optional<quint32> time;
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const bool isNotice = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (isNotice)
            time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
        std::free(event);
        if (isNotice)
            break;
    }
    xcb_disconnect(connection);
    return time;
}

void activateOnX11(QWindow &window, const QString &token)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // Without a launch's token the request carries the time of now: Qt's own is that of the last event the
    // application received, older than the user's latest input in the window they left, and the window manager
    // then only marks the window as wanting attention.
    const std::optional<quint32> time = token.isEmpty() ? currentServerTime() : startupTime(token);
    if (!connection || !time) {
        window.requestActivate();
        return;
    }
    const auto windowID = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The time of the click that started the other launch: newer than the window the user left, so the window
    // manager grants the focus instead of only marking the window.
    const xcb_atom_t userTime = internAtom(connection, "_NET_WM_USER_TIME");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, windowID, userTime, XCB_ATOM_CARDINAL, 32, 1, &*time);
    xcb_client_message_event_t event = clientMessage(windowID, internAtom(connection, "_NET_ACTIVE_WINDOW"), 32);
    event.data.data32[0] = 1;
    event.data.data32[1] = *time;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&event));
    if (!token.isEmpty())
        endStartupNotification(connection, root, windowID, token);
    xcb_flush(connection);
}

} // namespace

QString launchToken(const ProcessEnvironment &environment)
{
    const QString wayland = environment.value(u"XDG_ACTIVATION_TOKEN"_s);
    return wayland.isEmpty() ? environment.value(u"DESKTOP_STARTUP_ID"_s) : wayland;
}

std::optional<quint32> startupTime(const QString &token)
{
    static const QRegularExpression time(u"_TIME([0-9]+)$"_s);
    const QRegularExpressionMatch match = time.match(token);
    if (!match.hasMatch())
        return std::nullopt;
    bool isNumber = false;
    const quint32 value = match.captured(1).toUInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return value;
}

void activate(QWindow &window, const QString &token)
{
    window.raise();
    if (QGuiApplication::platformName() == u"xcb"_s) {
        activateOnX11(window, token);
        return;
    }
    // The Wayland platform sends the token with its activation request and clears it; without one it asks the
    // compositor for a token of its own.
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    window.requestActivate();
}

} // namespace quorvane::DesktopActivation
