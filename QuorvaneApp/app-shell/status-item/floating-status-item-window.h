#pragma once

#include "app-shell/status-item/status-item-surface.h"

#include <QRasterWindow>

#include <memory>

class QMenu;

namespace quorvane {

/// The status item on a desktop without a tray: a small frameless window that stays on top at the top-right edge
/// of the main screen, showing the logo and the countdown; a click opens the popup.
class FloatingStatusItemWindow final : public QRasterWindow, public StatusItemSurface {
    Q_OBJECT
public:
    static constexpr int itemHeight = 24;
    static constexpr int squareWidth = 24;

    explicit FloatingStatusItemWindow(QWindow *parent = nullptr);
    ~FloatingStatusItemWindow() override;

    void setActivationHandler(std::function<void()> handler) override;
    void setMenu(const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler) override;
    void setVisible(bool visible) override;
    void setLogo(const QImage &logo, double opacity, const QString &symbolicIconName) override;
    void setAccessibilityLabel(const QString &label) override;
    void setTitle(const QString &title) override;
    void setLength(double length) override;
    void setHighlighted(bool highlighted) override;
    [[nodiscard]] std::optional<QRectF> screenGeometry() const override;
    [[nodiscard]] std::optional<QPointF> activationPoint() const override { return m_activationPoint; }
    /// The menu a right click shows; none until one is set.
    [[nodiscard]] QMenu *menu() const { return m_menu.get(); }

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] bool isHighlighted() const { return m_isHighlighted; }
    /// Its window title, which screen readers announce: the countdown and the status line.
    [[nodiscard]] QString accessibleName() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void placeAtTopRight();

    std::function<void()> m_activationHandler;
    std::unique_ptr<QMenu> m_menu;
    std::optional<QPointF> m_activationPoint;
    QImage m_logo;
    double m_logoOpacity = 1.0;
    QString m_label;
    QString m_title;
    bool m_isHighlighted = false;
};

} // namespace quorvane
