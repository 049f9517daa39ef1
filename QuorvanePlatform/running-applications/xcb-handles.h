#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quorvane {

/// Frees an xcb reply, which the library hands over as malloc'd memory.
struct XcbFree {
    void operator()(void *pointer) const { std::free(pointer); }
};
/// An xcb reply owned until the end of its scope.
template <class T> using XcbReply = std::unique_ptr<T, XcbFree>;

/// Closes a connection of the app's own to the X server.
struct XcbDisconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
/// A connection of the app's own to the X server, closed at the end of its scope.
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

} // namespace quorvane
