#pragma once

#include "window-server.h"

#include <QByteArray>

#include <memory>
#include <mutex>

namespace quorvane {

namespace detail {
class X11Session;
}

/// The window manager's hints on an X11 display: the active window and the stacking order of the managed windows.
/// Connects on first use and again after the connection broke; without a display it answers with no windows.
class X11WindowServer final : public WindowServer {
public:
    /// An empty display name means the display of the environment.
    explicit X11WindowServer(QByteArray displayName = {});
    ~X11WindowServer() override;

    [[nodiscard]] std::optional<qint32> frontmostProcessIdentifier() const override;
    [[nodiscard]] bool seesEveryWindow() const override { return m_seesEveryWindow; }
    [[nodiscard]] std::optional<QList<WindowListEntry>> onScreenWindows() const override;
    [[nodiscard]] QList<qint32> clientWindowOwners() const override;
    void activateApplication(qint32 processIdentifier) override;
    void hideApplication(qint32 processIdentifier) override;

private:
    [[nodiscard]] detail::X11Session *session() const;
    void dropBrokenSession() const;

    QByteArray m_displayName;
    bool m_seesEveryWindow;
    mutable std::mutex m_mutex;
    mutable std::unique_ptr<detail::X11Session> m_session;
};

} // namespace quorvane
