#pragma once

#include "app-shell/status-item/status-item-menu.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace quorvane {

/// Where the status item shows: an icon in the desktop's tray, or a small window of its own.
class StatusItemSurface {
public:
    virtual ~StatusItemSurface() = default;

    /// Runs when the user clicks the item.
    virtual void setActivationHandler(std::function<void()> handler) = 0;
    /// The menu a right click on the item shows; `handler` runs with the entry's command once one is chosen.
    virtual void setMenu(const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler) = 0;
    virtual void setVisible(bool visible) = 0;
    /// A black-on-transparent logo, drawn at `opacity`; null shows no image. `symbolicIconName` names the same look
    /// as an installed symbolic icon, which a tray draws in its panel's own colour; empty when there is none.
    virtual void setLogo(const QImage &logo, double opacity, const QString &symbolicIconName) = 0;
    virtual void setAccessibilityLabel(const QString &label) = 0;
    /// The countdown beside the logo; empty for none.
    virtual void setTitle(const QString &title) = 0;
    /// Points, or the square length for a logo alone.
    virtual void setLength(double length) = 0;
    /// Drawn while the popup is open.
    virtual void setHighlighted(bool highlighted) = 0;
    /// The item's place on screen, none when the desktop does not tell.
    [[nodiscard]] virtual std::optional<QRectF> screenGeometry() const = 0;
    /// Where the pointer was when the item was last clicked or asked for its menu; none before the first time.
    [[nodiscard]] virtual std::optional<QPointF> activationPoint() const = 0;
};

/// A status item that shows nothing and has no place on screen, for a popup that another item or window presents:
/// the popup then opens at the screen's top-right corner.
class UnplacedStatusItem final : public StatusItemSurface {
public:
    void setActivationHandler(std::function<void()>) override { }
    void setMenu(const QList<StatusItemMenuEntry> &, std::function<void(StatusItemCommand)>) override { }
    void setVisible(bool) override { }
    void setLogo(const QImage &, double, const QString &) override { }
    void setAccessibilityLabel(const QString &) override { }
    void setTitle(const QString &) override { }
    void setLength(double) override { }
    void setHighlighted(bool) override { }
    [[nodiscard]] std::optional<QRectF> screenGeometry() const override { return std::nullopt; }
    [[nodiscard]] std::optional<QPointF> activationPoint() const override { return std::nullopt; }
};

} // namespace quorvane
