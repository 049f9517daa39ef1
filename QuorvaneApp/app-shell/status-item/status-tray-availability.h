#pragma once

#include <QObject>

class QDBusServiceWatcher;

namespace quorvane {

/// Whether the desktop shows tray icons, followed while the app runs: a tray can appear later (GNOME's AppIndicator
/// extension turned on, a panel started) and go again. Tray icons reach the desktop as status notifier items, whose
/// hosts register with the status notifier watcher on the session bus, or, on an X11 desktop, through the X11 tray.
class StatusTrayAvailability final : public QObject {
    Q_OBJECT
public:
    explicit StatusTrayAvailability(QObject *parent = nullptr);

    [[nodiscard]] bool isAvailable() const { return m_isAvailable; }

Q_SIGNALS:
    /// After `isAvailable` changed.
    void availabilityChanged();

private Q_SLOTS:
    /// A slot: the session bus delivers the watcher's signals by name only.
    void askWatcher();

private:
    [[nodiscard]] static bool isHostRegisteredNow();
    void setHostRegistered(bool isRegistered);
    void setAvailable(bool isAvailable);
    /// The X11 tray, which only a display without a Wayland compositor behind it offers reliably.
    [[nodiscard]] static bool hasX11Tray();

    QDBusServiceWatcher *m_watcher;
    bool m_isHostRegistered = false;
    bool m_isAvailable = false;
};

} // namespace quorvane
