#pragma once

#include "app-shell/status-item/status-item-surface.h"

#include <QObject>

#include <memory>

class QMenu;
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
    void setMenu(const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler) override;
    void setVisible(bool visible) override;
    void setLogo(const QImage &logo, double opacity, const QString &symbolicIconName) override;
    void setAccessibilityLabel(const QString &label) override;
    void setTitle(const QString &title) override;
    void setLength(double) override { }
    void setHighlighted(bool) override { }
    [[nodiscard]] std::optional<QRectF> screenGeometry() const override;
    [[nodiscard]] std::optional<QPointF> activationPoint() const override { return m_activationPoint; }

private:
    void updateToolTip();

    QSystemTrayIcon *m_icon;
    std::unique_ptr<QMenu> m_menu;
    std::function<void()> m_activationHandler;
    std::optional<QPointF> m_activationPoint;
    QString m_label;
    QString m_title;
};

} // namespace quorvane
