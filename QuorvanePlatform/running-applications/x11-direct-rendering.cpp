/*
 * Asks an X server, over a connection opened for the one call, whether it offers either of two
 * extensions, and gives none when the connection or a reply fails.
 */
#include "x11-direct-rendering.h"

#include "xcb-handles.h"

#include <xcb/xcb.h>

#include <cstring>

namespace quorvane::X11DirectRendering {

namespace {

xcb_query_extension_cookie_t queryExtension(xcb_connection_t *connection, const char *name)
{
    // Only queues the request; the caller collects the reply by the cookie. The length goes along
    // because the protocol sends names without a terminator.
    return xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(name)), name);
}

} // namespace

std::optional<bool> isAvailable(const QByteArray &displayName)
{
    const XcbConnection connection(xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr));
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    // Both questions travel together: one round trip.
    const xcb_query_extension_cookie_t dri3 = queryExtension(connection.get(), "DRI3");
    const xcb_query_extension_cookie_t dri2 = queryExtension(connection.get(), "DRI2");
    const XcbReply<xcb_query_extension_reply_t> dri3Reply(xcb_query_extension_reply(connection.get(), dri3, nullptr));
    const XcbReply<xcb_query_extension_reply_t> dri2Reply(xcb_query_extension_reply(connection.get(), dri2, nullptr));
    // One lost reply makes the whole answer none, even when the other extension was reported
    // present.
    if (!dri3Reply || !dri2Reply)
        return std::nullopt;
    return dri3Reply->present != 0 || dri2Reply->present != 0;
}

} // namespace quorvane::X11DirectRendering
