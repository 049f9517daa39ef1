#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace quorvane {

/// One on-screen window as the window server describes it; every field may be missing.
struct WindowListEntry {
    /// 0 for ordinary application windows; other values for panels, docks, menus and the like.
    std::optional<qint64> layer;
    /// 0 (transparent) to 1 (opaque).
    std::optional<double> alpha;
    /// In screen coordinates.
    std::optional<QRectF> bounds;
    std::optional<qint32> ownerProcessIdentifier;

    friend bool operator==(const WindowListEntry &, const WindowListEntry &) = default;
};

/// What the window server tells about the windows of the user's session. Safe to call from any thread.
class WindowServer {
public:
    virtual ~WindowServer() = default;

    /// The process that owns the window with the focus.
    [[nodiscard]] virtual std::optional<qint32> frontmostProcessIdentifier() const = 0;
    /// Whether the server knows every window of the session, so that no front window means none: false for an X11
    /// server of Xwayland, which knows nothing of the compositor's Wayland windows.
    [[nodiscard]] virtual bool seesEveryWindow() const { return true; }
    /// The windows on screen, front to back, without the desktop itself. An empty list when no window server runs;
    /// none when one runs but could not be asked.
    [[nodiscard]] virtual std::optional<QList<WindowListEntry>> onScreenWindows() const = 0;
    /// The processes that own a window the window manager manages, shown or not, on any desktop; ascending, without
    /// repeats. Empty when no window server runs or it could not be asked.
    [[nodiscard]] virtual QList<qint32> clientWindowOwners() const = 0;
    /// Asks the window manager to bring the process's front window forward and focus it; nothing happens when the
    /// process has no window or no window server runs.
    virtual void activateApplication(qint32 processIdentifier) = 0;
    /// Asks the window manager to minimise every window of the process.
    virtual void hideApplication(qint32 processIdentifier) = 0;
};

} // namespace quorvane
