#pragma once

#include "foundation/clock.h"
#include "foundation/date.h"

#include <QList>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QQuickWindow;
class QVariantAnimation;

namespace quorvane {

class MacAppQuitCoordinator;
class MenuBarPopupInteraction;

/// A screen as the panel's placement sees it: its whole frame and the part not taken by panels and docks.
struct MenuBarScreenFrames {
    QRectF frame;
    QRectF visibleFrame;

    friend bool operator==(const MenuBarScreenFrames &, const MenuBarScreenFrames &) = default;
};

/// The screen edge along which the desktop's panel holds the status item; the popup opens away from it.
enum class MenuBarPanelEdge { Top, Bottom, Left, Right };

/// Owns the popup's frameless panel: places it under the status item, animates moves, closes it on Escape, when
/// it loses activation (a click elsewhere, another application) and on request, and reports every change of
/// visibility. It creates the shared `MenuBarPopupInteraction`, through which the popup can refuse a close,
/// handle Escape itself, reset its page, and hold the panel open while it shows interface outside it.
class MenuBarPopupController final : public QObject {
    Q_OBJECT
public:
    static constexpr double minimumContentWidth = 446.0;
    static constexpr double initialContentHeight = 420.0;
    static constexpr double sideMargin = 10.0;
    static constexpr double topMargin = 8.0;
    static constexpr TimeInterval toggleSuppression = 0.25;
    static constexpr int moveDurationMilliseconds = 220;
    static constexpr double anchorHitMargin = 8.0;

    /// `arguments` are the launch's: "--keep-menu-bar-popup-open" keeps the panel open when it loses activation.
    MenuBarPopupController(const Clock &clock, const QStringList &arguments, QObject *parent = nullptr);
    ~MenuBarPopupController() override;

    /// What the panel shows where its content leaves it uncovered (the rounded corners): transparent, unless the
    /// desktop composes no transparency.
    void setPanelColor(QColor color);

    [[nodiscard]] MenuBarPopupInteraction &interaction() const { return *m_interaction; }

    /// The popup's root item; the controller takes it over and releases an earlier one.
    void setHostingView(QQuickItem *hostingView);
    [[nodiscard]] QQuickItem *hostingView() const { return m_hostingView; }
    /// Every close withdraws this coordinator's pending quit confirmation.
    void setAppQuitCoordinator(MacAppQuitCoordinator *coordinator);
    /// The status item's current place on screen, none when unknown.
    void setAnchorProvider(std::function<std::optional<QRectF>()> anchorProvider);
    /// With an entry the panel shows in the task bar like a normal window; without one (the default) it stays out.
    void setShowsTaskbarEntry(bool showsEntry);
    [[nodiscard]] bool showsTaskbarEntry() const { return m_showsTaskbarEntry; }
    /// Runs after every show, after every close of a visible panel and when the window system closes it.
    void setOnVisibilityChange(std::function<void()> onVisibilityChange);

    [[nodiscard]] QSizeF contentSize() const { return m_contentSize; }
    [[nodiscard]] bool keepsPopupOpenForDebug() const { return m_keepsPopupOpenForDebug; }
    /// Until this moment a click on the status item must not open the popup.
    [[nodiscard]] Date suppressStatusItemToggleUntil() const { return m_suppressStatusItemToggleUntil; }
    void clearStatusItemToggleSuppression();

    /// The panel, created by the first show and reused after.
    [[nodiscard]] QQuickWindow *panel() const;
    [[nodiscard]] bool isPanelVisible() const;
    [[nodiscard]] std::optional<QRectF> currentAnchorFrame() const { return m_currentAnchorFrame; }

    /// Shows the panel under `anchor` (screen coordinates). Does nothing without a root item or while the root item
    /// has no size.
    void show(const QRectF &anchor);
    /// False only when the popup refused a close that is not forced.
    bool close(bool force);
    /// Re-anchors a visible panel.
    void reposition();
    /// The popup's laid-out size; the width never drops below 446.
    void updateContentSize(double width, double height);

    /// Escape pressed in the panel; true when the key was used.
    bool handleEscapeKey();
    /// The panel stopped being the active window (a click elsewhere, another application in front).
    void handleDeactivation();

    /// The edge the anchor sits on: the one whose strip outside the visible frame holds the anchor's centre, else
    /// (a panel that reserves no room) the screen edge nearest to that centre, the top or bottom one for a centre
    /// within 48 points of either.
    [[nodiscard]] static MenuBarPanelEdge panelEdge(const QRectF &anchor, const MenuBarScreenFrames &screen);
    /// Where the panel goes for an anchor, inside the visible frame of the screen that holds the anchor's centre:
    /// beside the anchor's edge, 8 points off the visible frame and off the anchor; centred on the anchor along that
    /// edge, at least 10 points inside the frame's ends. Where it does not fit, the margin away from the edge wins
    /// across it (the panel then reaches over the edge) and the right or the top margin along it. y grows downwards.
    [[nodiscard]] static QRectF panelFrame(const QRectF &anchor, const QList<MenuBarScreenFrames> &screens,
        const std::optional<MenuBarScreenFrames> &mainScreen, const QSizeF &contentSize);
    /// The status item's anchor: the icon where the tray tells its place, else the pointer where it clicked the icon,
    /// else the fallback; none without any of them.
    [[nodiscard]] static std::optional<QRectF> statusItemAnchorFrame(const std::optional<QRectF> &iconGeometry,
        const std::optional<QPointF> &pointer, const std::optional<MenuBarScreenFrames> &mainScreen);
    /// The anchor for a status icon at `iconGeometry`: the icon, grown around its centre to at least 24 by 22.
    [[nodiscard]] static QRectF statusIconAnchorFrame(const QRectF &iconGeometry);
    /// The anchor when the tray does not tell where the icon is: 24 by 22 around where the pointer clicked it.
    [[nodiscard]] static QRectF pointerAnchorFrame(const QPointF &point);
    /// The anchor when the status item's place is unknown: 96 points left of the right edge, on the top edge of the
    /// main screen's visible frame, 24 wide and no height; none without a screen.
    [[nodiscard]] static std::optional<QRectF> fallbackAnchorFrame(
        const std::optional<MenuBarScreenFrames> &mainScreen);

    [[nodiscard]] static QList<MenuBarScreenFrames> currentScreens();
    [[nodiscard]] static std::optional<MenuBarScreenFrames> currentMainScreen();

private:
    void createPanel();
    void applyFrame(const QRectF &anchor);
    void installEventMonitors();
    void removeEventMonitors();
    void handleWindowSystemClose();
    bool eventFilter(QObject *watched, QEvent *event) override;

    const Clock &m_clock;
    MenuBarPopupInteraction *m_interaction;
    QPointer<QQuickItem> m_hostingView;
    std::unique_ptr<QQuickWindow> m_panel;
    QPointer<MacAppQuitCoordinator> m_appQuitCoordinator;
    std::function<std::optional<QRectF>()> m_anchorProvider;
    std::function<void()> m_onVisibilityChange;
    QSizeF m_contentSize {minimumContentWidth, initialContentHeight};
    bool m_monitorsInstalled = false;
    std::optional<QRectF> m_currentAnchorFrame;
    Date m_suppressStatusItemToggleUntil = Date::distantPast();
    bool m_keepsPopupOpenForDebug;
    bool m_showsTaskbarEntry = false;
    QVariantAnimation *m_moveAnimation = nullptr;
    QColor m_panelColor = Qt::transparent;
};

} // namespace quorvane
