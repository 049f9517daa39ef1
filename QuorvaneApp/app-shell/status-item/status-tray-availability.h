#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>

#include <optional>

class QDBusServiceWatcher;

namespace quorvane {

/// How the desktop shows tray icons.
enum class StatusTrayKind {
    None,
    /// A host of status notifier items, registered with the watcher on the session bus.
    StatusNotifierHost,
    /// The X11 tray of an X11 desktop without such a host.
    X11Tray,
};

/// Whether the desktop shows tray icons, followed while the app runs: a tray can appear later (GNOME's AppIndicator
/// extension turned on, a panel started) and go again. Tray icons reach the desktop as status notifier items, whose
/// hosts register with the status notifier watcher on the session bus, or, on an X11 desktop, through the X11 tray.
class StatusTrayAvailability final : public QObject {
    Q_OBJECT
public:
    /// Asks the session bus at once without waiting for its answer: the launch goes on meanwhile, and the first
    /// `kind` waits for what is still missing of it.
    explicit StatusTrayAvailability(QObject *parent = nullptr);
    /// The same on `bus` rather than the session bus.
    StatusTrayAvailability(QDBusConnection bus, QObject *parent = nullptr);

    [[nodiscard]] StatusTrayKind kind();
    [[nodiscard]] bool isAvailable() { return kind() != StatusTrayKind::None; }

Q_SIGNALS:
    /// After `kind` changed.
    void availabilityChanged();

private Q_SLOTS:
    /// A slot: the session bus delivers the watcher's signals by name only.
    void askWatcher();

private:
    [[nodiscard]] static QDBusMessage hostRegisteredQuery();
    /// Takes the first answer, waiting for it when it has not come yet; nothing once it was taken.
    void settleFirstAnswer();
    void setHostRegistered(bool isRegistered);
    void setKind(StatusTrayKind kind);
    [[nodiscard]] static StatusTrayKind kindFor(bool isHostRegistered);
    /// The X11 tray, which only a display without a Wayland compositor behind it offers reliably.
    [[nodiscard]] static bool hasX11Tray();

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_watcher;
    std::optional<QDBusPendingCall> m_firstAnswer;
    bool m_isHostRegistered = false;
    StatusTrayKind m_kind = StatusTrayKind::None;
};

} // namespace quorvane
