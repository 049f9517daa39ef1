#pragma once

#include "app-shell/status-item/status-item-surface.h"

#include <QObject>

class QSystemTrayIcon;

namespace quorvane {

/// The status item as a tray icon. A tray shows no title, so the countdown leads the tooltip instead.
class TrayStatusItem final : public QObject, public StatusItemSurface {
    Q_OBJECT
public:
    explicit TrayStatusItem(QObject *parent = nullptr);
    ~TrayStatusItem() override;

    /// Whether the desktop has a tray to show the icon in.
    [[nodiscard]] static bool isAvailable();

    void setActivationHandler(std::function<void()> handler) override;
    void setVisible(bool visible) override;
    void setLogo(const QImage &logo, double opacity) override;
    void setAccessibilityLabel(const QString &label) override;
    void setTitle(const QString &title) override;
    void setLength(double) override { }
    void setHighlighted(bool) override { }
    [[nodiscard]] std::optional<QRectF> screenGeometry() const override;

private:
    void updateToolTip();

    QSystemTrayIcon *m_icon;
    std::function<void()> m_activationHandler;
    QString m_label;
    QString m_title;
};

} // namespace quorvane
