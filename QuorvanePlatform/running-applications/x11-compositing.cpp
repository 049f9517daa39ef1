/*
 * Asks an X server, over a connection opened for the one call, who owns the screen's compositing
 * selection; any failure on the way gives none, not false.
 */
#include "x11-compositing.h"

#include "xcb-handles.h"

#include <xcb/xcb.h>

#include <string>

namespace quorvane::X11Compositing {

namespace {

} // namespace

std::optional<bool> hasCompositingManager(const QByteArray &displayName)
{
    int screenNumber = 0;
    const XcbConnection connection(
        xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    // The screen number comes from the display name: ":0.1" gives "_NET_WM_CM_S1".
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    // The 0 lets the server create a missing atom, so an absent manager shows as a selection
    // without an owner.
    const XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection.get(),
        xcb_intern_atom(connection.get(), 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    if (!atom)
        return std::nullopt;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection.get(), xcb_get_selection_owner(connection.get(), atom->atom), nullptr));
    if (!owner)
        return std::nullopt;
    return owner->owner != XCB_NONE;
}

} // namespace quorvane::X11Compositing
