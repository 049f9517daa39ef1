#include "x11-compositing.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace quorvane::X11Compositing {

namespace {

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

struct Disconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

} // namespace

std::optional<bool> hasCompositingManager(const QByteArray &displayName)
{
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(
        xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection.get(),
        xcb_intern_atom(connection.get(), 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    if (!atom)
        return std::nullopt;
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection.get(), xcb_get_selection_owner(connection.get(), atom->atom), nullptr));
    if (!owner)
        return std::nullopt;
    return owner->owner != XCB_NONE;
}

} // namespace quorvane::X11Compositing
