#pragma once

#include "window-server.h"

#include <mutex>

namespace quorvane {

/// A window server whose answers are set by hand, for tests and previews.
class StaticWindowServer final : public WindowServer {
public:
    void setFrontmostProcessIdentifier(std::optional<qint32> processIdentifier);
    void setOnScreenWindows(std::optional<QList<WindowListEntry>> windows);
    void setClientWindowOwners(QList<qint32> processIdentifiers);
    /// As a server of Xwayland, which knows no Wayland window: false.
    void setSeesEveryWindow(bool seesEveryWindow);
    [[nodiscard]] bool seesEveryWindow() const override;

    [[nodiscard]] std::optional<qint32> frontmostProcessIdentifier() const override;
    [[nodiscard]] std::optional<QList<WindowListEntry>> onScreenWindows() const override;
    [[nodiscard]] QList<qint32> clientWindowOwners() const override;
    /// Makes the process frontmost.
    void activateApplication(qint32 processIdentifier) override;
    /// Remembers the request; the window list stays as it was set.
    void hideApplication(qint32 processIdentifier) override;

    /// The processes asked to come forward and to hide, in order.
    [[nodiscard]] QList<qint32> activatedProcesses() const;
    [[nodiscard]] QList<qint32> hiddenProcesses() const;

private:
    mutable std::mutex m_mutex;
    std::optional<qint32> m_frontmost;
    std::optional<QList<WindowListEntry>> m_windows = QList<WindowListEntry> {};
    QList<qint32> m_clientWindowOwners;
    bool m_seesEveryWindow = true;
    QList<qint32> m_activated;
    QList<qint32> m_hidden;
};

} // namespace quorvane
