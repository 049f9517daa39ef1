#pragma once

#include "app-shell/windows/menu-bar-popup-panel.h"
#include "event-monitors/pointer-press-monitor.h"
#include "foundation/clock.h"
#include "foundation/date.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace quorvane {

class MacAppQuitCoordinator;
class MenuBarPopupDesktopCatcher;
class MenuBarPopupInteraction;

/// A screen as the panel's placement sees it: its whole frame and the part not taken by panels and docks.
struct MenuBarScreenFrames {
    QRectF frame;
    QRectF visibleFrame;

    friend bool operator==(const MenuBarScreenFrames &, const MenuBarScreenFrames &) = default;
};

/// The screen edge along which the desktop's panel holds the status item; the popup opens away from it.
enum class MenuBarPanelEdge { Top, Bottom, Left, Right };

/// What a click means for the open popup.
enum class MenuBarPopupClickAnswer {
    KeepOpen,
    Close,
    /// The click is on the status item: close, and keep the same click's toggle from opening the popup again.
    CloseForStatusItem,
};

/// Where presses outside this application come from: none where the window system tells no client of them.
struct MenuBarPopupGlobalClicks {
    std::unique_ptr<PointerPressMonitor> monitor;
    /// Where the pointer is now, in screen coordinates.
    std::function<QPointF()> pointerPosition;
    /// The monitor tells of every press outside the panel. Where it cannot (no monitor, or Wayland windows beside
    /// this X11 client), the panel takes the keyboard when it opens, so that losing it tells of the user turning
    /// elsewhere.
    bool seesEveryOutsideClick = true;
};

/// Owns the popup's frameless panel: places it under the status item, animates moves, closes it on Escape, on
/// clicks outside it, when the application stops being active and on request, and reports every change of
/// visibility. It creates the shared `MenuBarPopupInteraction`, through which the popup can refuse a close,
/// handle Escape itself, reset its page, and hold the panel open while it shows interface outside it.
///
/// Where every outside press is seen (an X11 desktop), the panel is shown without taking the keyboard from the
/// application the user types in; it takes the focus when the user clicks into it, and from then on gets Escape.
/// Where presses in other clients' windows cannot be seen (Wayland), it takes the keyboard as it opens and closes
/// when it loses it, besides the presses it does see. No input is grabbed.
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

    /// `keepsPopupOpenForDebug` keeps the panel open on outside clicks and when the application stops being active.
    /// Presses outside the application come from the window system's monitor.
    MenuBarPopupController(const Clock &clock, bool keepsPopupOpenForDebug, QObject *parent = nullptr);
    MenuBarPopupController(
        const Clock &clock, bool keepsPopupOpenForDebug, MenuBarPopupGlobalClicks globalClicks, QObject *parent);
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
    /// Runs after every show, after every close of a visible panel, when the window system closes it and when the
    /// visible panel gains or loses the keyboard.
    void setOnVisibilityChange(std::function<void()> onVisibilityChange);

    [[nodiscard]] QSizeF contentSize() const { return m_contentSize; }
    [[nodiscard]] bool keepsPopupOpenForDebug() const { return m_keepsPopupOpenForDebug; }
    /// Until this moment a click on the status item must not open the popup.
    [[nodiscard]] Date suppressStatusItemToggleUntil() const { return m_suppressStatusItemToggleUntil; }
    void clearStatusItemToggleSuppression();

    /// The panel, created by the first show or preparation and reused after.
    [[nodiscard]] MenuBarPopupPanel *panel() const;
    [[nodiscard]] bool isPanelVisible() const;
    /// On screen and holding the keyboard: the user is working in the popup rather than in another window.
    [[nodiscard]] bool isPanelInUse() const;
    /// Whether the panel takes the keyboard as it opens.
    [[nodiscard]] bool takesKeyboardWhenShown() const { return !m_globalClicks.seesEveryOutsideClick; }
    [[nodiscard]] std::optional<QRectF> currentAnchorFrame() const { return m_currentAnchorFrame; }

    /// Shows the panel under `anchor` (screen coordinates). Does nothing without a root item or while the root item
    /// has no size.
    void show(const QRectF &anchor);
    /// Makes the hidden panel ready for a show under `anchor`: its window made, unmapped, with the root in it, laid
    /// out at its place and, under the software renderer, drawn once. Does nothing while the panel is shown, without a
    /// root item or while the root item has no size.
    void prepare(const QRectF &anchor);
    /// Runs `work` once the visible panel has drawn a frame since it was shown, at once while it is hidden. Work
    /// still waiting when the panel hides is dropped.
    void runAfterFirstFrame(std::function<void()> work);
    /// False only when the popup refused a close that is not forced.
    bool close(bool force);
    /// Re-anchors a visible panel.
    void reposition();
    /// The popup's laid-out size; the width never drops below 446.
    void updateContentSize(double width, double height);

    /// Escape pressed in a window of this application; true when the key was used.
    bool handleEscapeKey();
    /// An event that a window of this application received while the panel is shown: a press may close the panel,
    /// Escape goes to the popup or closes it. True when the event is used up.
    bool handleLocalEvent(QObject *receiver, QEvent *event);
    /// A press anywhere on the display, at `point` in screen coordinates, while the panel is shown.
    void handleGlobalClick(QPointF point);
    /// The application stopped being active: the keyboard went to another application's window.
    void handleAppDeactivation();

    /// The panel's frame while it is on screen, none while hidden.
    [[nodiscard]] std::optional<QRectF> visiblePanelFrame() const;
    /// How round the corners of the panel's content are: the desktop shows the panel's own colour there, which is
    /// transparent unless nothing composes transparency.
    [[nodiscard]] double contentCornerRadius() const;

    /// A click that a window of this application received at `point`, in screen coordinates. `isInPanel`: the
    /// panel's window took it. On the status item (its anchor grown by 8 points) it closes for the item; inside the
    /// panel it keeps it open unless it lies in a corner that the rounded content leaves clear; anywhere else, or
    /// without a panel on screen, it closes.
    [[nodiscard]] static MenuBarPopupClickAnswer shouldCloseForLocalClick(QPointF point, bool isInPanel,
        const std::optional<QRectF> &panelFrame, double contentCornerRadius, const std::optional<QRectF> &anchor);
    /// A press anywhere on the display: nothing without a panel on screen; on the status item it closes for the
    /// item; else it closes exactly when it lies outside the panel's frame.
    [[nodiscard]] static MenuBarPopupClickAnswer shouldCloseForGlobalClick(
        QPointF point, const std::optional<QRectF> &panelFrame, const std::optional<QRectF> &anchor);
    /// The X11 monitor of presses on the display where the application runs on one; none elsewhere (Wayland tells
    /// no client of presses in another client's windows).
    [[nodiscard]] static MenuBarPopupGlobalClicks systemGlobalClicks();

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
    /// The anchor when the status item's place is unknown: 96 points left of the right edge, on the edge of the
    /// main screen's visible frame along which a panel reserves the most room (the top one when none does), 24 wide
    /// and no height; none without a screen.
    [[nodiscard]] static std::optional<QRectF> fallbackAnchorFrame(
        const std::optional<MenuBarScreenFrames> &mainScreen);

    [[nodiscard]] static QList<MenuBarScreenFrames> currentScreens();
    [[nodiscard]] static std::optional<MenuBarScreenFrames> currentMainScreen();

private:
    void createPanel();
    /// Sizes the root to its content, puts it in the panel (made when missing) and places the panel under `anchor`;
    /// false when there is nothing to show.
    bool arrangePanel(const QRectF &anchor);
    void applyFrame(const QRectF &anchor);
    void installEventMonitors();
    void removeEventMonitors();
    void actOnClick(MenuBarPopupClickAnswer answer);
    void handleWindowSystemClose();
    void handleKeyboardLoss();
    void runFirstFrameWork();
    void dropFirstFrameWork();
    bool eventFilter(QObject *watched, QEvent *event) override;

    const Clock &m_clock;
    MenuBarPopupInteraction *m_interaction;
    QPointer<QQuickItem> m_hostingView;
    std::unique_ptr<MenuBarPopupPanel> m_panel;
    /// Shown under everything with the panel where presses on the empty desktop reach no window of ours.
    std::unique_ptr<MenuBarPopupDesktopCatcher> m_desktopCatcher;
    QPointer<MacAppQuitCoordinator> m_appQuitCoordinator;
    std::function<std::optional<QRectF>()> m_anchorProvider;
    std::function<void()> m_onVisibilityChange;
    QSizeF m_contentSize {minimumContentWidth, initialContentHeight};
    MenuBarPopupGlobalClicks m_globalClicks;
    /// Installed on the application while the panel is shown: sees every press and key of its windows.
    QObject *m_localEventMonitor;
    bool m_isLocalEventMonitorInstalled = false;
    bool m_isGlobalEventMonitorRunning = false;
    QMetaObject::Connection m_appDeactivateObserver;
    std::optional<QRectF> m_currentAnchorFrame;
    Date m_suppressStatusItemToggleUntil = Date::distantPast();
    bool m_keepsPopupOpenForDebug;
    /// The visible panel has held the keyboard since it was last shown.
    bool m_hasHadKeyboardSinceShow = false;
    bool m_showsTaskbarEntry = false;
    QVariantAnimation *m_moveAnimation = nullptr;
    /// Waits for the first frame the panel draws after it was shown.
    QList<std::function<void()>> m_firstFrameWork;
    QMetaObject::Connection m_firstFrameObserver;
    QColor m_panelColor = Qt::transparent;
};

} // namespace quorvane
