#pragma once

#include "pointer-press-monitor.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

namespace quorvane {

/// Presses on an X11 display, from the input extension's raw button events on the root window: from version 2.1 on
/// the server sends them to every client that asks, whatever grab is active, and they take nothing from the window
/// under the pointer. A connection of its own keeps the selection apart from the toolkit's.
class X11PointerPressMonitor final : public QObject, public PointerPressMonitor {
    Q_OBJECT
public:
    /// None without a display or without version 2.1 of the input extension. An empty name means the display of the
    /// environment.
    [[nodiscard]] static std::unique_ptr<X11PointerPressMonitor> open(const QByteArray &displayName = {});
    ~X11PointerPressMonitor() override;

    void start(std::function<void()> onPress) override;
    void stop() override;

private:
    X11PointerPressMonitor(xcb_connection_t *connection, quint32 root, quint8 inputOpcode);
    [[nodiscard]] bool selectPresses(bool selects);
    void readEvents();
    void dropBrokenConnection();

    xcb_connection_t *m_connection;
    quint32 m_root;
    quint8 m_inputOpcode;
    QSocketNotifier *m_notifier = nullptr;
    std::function<void()> m_onPress;
};

} // namespace quorvane
