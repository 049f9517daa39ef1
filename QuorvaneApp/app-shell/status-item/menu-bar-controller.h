#pragma once

#include "app-shell/launch-flags.h"
#include "app-shell/status-item/menu-bar-status-item-look.h"
#include "app-shell/status-item/menu-bar-status-model.h"
#include "app-shell/status-item/status-item-surface.h"
#include "app-shell/status-item/status-tray-availability.h"
#include "views-base/menu-bar-popup-route-request.h"

#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QQuickItem;

namespace quorvane {

class FocusRuntime;
class LocalWebService;
struct HomeDashboardSnapshot;
class MacAppQuitCoordinator;
class QuorvaneTelemetry;
class MacAppUpdating;
class MenuBarCalendarDayWatcher;
class MenuBarPopupController;
class MenuBarPopupHomeRefresh;
class MenuBarPopupPageRegistry;
class MenuBarPopupViewModel;
class MenuBarSharePickerPresenter;
class MenuBarStatusBannerPresenter;
class UserSessionModel;
class ViewEngine;

/// What the popup's root works with besides the status item's own parts; without them the popup navigates and
/// shows its trays, but shows no live state and syncs nothing.
struct MenuBarPopupOwners {
    QPointer<FocusRuntime> runtime {};
    QPointer<UserSessionModel> accountModel {};
    /// The popup may publish the account's streak.
    bool allowsNetworkSync = false;
    bool isSignedInPreviewLaunch = false;
    /// Tells the popup of each new local day.
    QPointer<MenuBarCalendarDayWatcher> calendarDay {};
    /// The finalized score record the daily recap of a home snapshot would show.
    std::function<std::optional<QString>(const HomeDashboardSnapshot &)> latestRecapRecordID {};
    /// The local web service the launch keeps answering, whose trouble the popup reports; none for other origins.
    QPointer<LocalWebService> localWebService {};
};

/// The status item and its popup: turns clicks on the item into opening and closing the popup, opens the popup
/// on a page when another part of the app asks, and keeps the item's logo, countdown and texts in step with the
/// live state.
class MenuBarController final : public QObject {
    Q_OBJECT
public:
    using IconAppearance = MenuBarIconAppearance;
    using SurfaceFactory = std::function<std::unique_ptr<StatusItemSurface>()>;

    /// `makeSurface` builds the item where it will show; `defaultSurfaceFactory` picks the tray when the desktop
    /// has one. `badge` marks builds that talk to a server other than production.
    MenuBarController(const Clock &clock, Scheduler &scheduler, ViewEngine &views, QuorvaneTelemetry &telemetry,
        const LaunchFlags &launch, std::optional<QChar> badge, SurfaceFactory makeSurface, QObject *parent = nullptr);
    ~MenuBarController() override;

    /// The item for the tray `trayKind` answers: a status notifier item of its own where a host of them is there,
    /// the X11 tray icon on an X11 desktop without one, else (logged) a small window at the top-right edge.
    [[nodiscard]] static SurfaceFactory defaultSurfaceFactory(std::function<StatusTrayKind()> trayKind);

    /// Wires the item to the live state, the update client and the quit coordinator. The model is held weakly
    /// when it is a QObject. A repeated call with the same model only refreshes.
    void configure(MenuBarStatusModel *model, MacAppUpdating *appUpdater, MacAppQuitCoordinator *appQuitCoordinator);
    /// Makes the item anew where it now shows (a tray that appeared or went), with the same look, clicks and menu.
    void remakeStatusItem();
    /// Puts the item on screen with `model`'s current look before `configure` wires it up, so that the icon is the
    /// first sign of a launch and the rest of the launch follows it. Clicks wait for `configure`.
    void showStatusItem(const MenuBarStatusModel &model);

    [[nodiscard]] MenuBarPopupController &popupController() const { return *m_popupController; }
    [[nodiscard]] StatusItemSurface &statusItem() const { return *m_statusItem; }
    /// The popup's toasts.
    [[nodiscard]] MenuBarStatusBannerPresenter &statusBanner() const { return *m_statusBanner; }
    /// The page of each route of the popup.
    [[nodiscard]] MenuBarPopupPageRegistry &popupPages() const { return *m_popupPages; }
    /// Refreshes home's snapshot for the popup; made with the popup's root when there is a runtime.
    [[nodiscard]] MenuBarPopupHomeRefresh *homeRefresh() const { return m_homeRefresh; }
    /// The popup's root; made by the first `configure`.
    [[nodiscard]] MenuBarPopupViewModel *popupViewModel() const { return m_popupViewModel; }
    /// The popup's root item, made on first use (its first showing): most runs of a tray app never open the popup,
    /// and its QML engine and scene are most of what the app would otherwise hold from the start. None when it
    /// cannot be made or before `configure`.
    QQuickItem *popupRootView();
    /// Before the first `configure`.
    void setPopupOwners(MenuBarPopupOwners owners);

    /// Consulted on each click of the item: true means the onboarding window was brought forward instead.
    void setOnboardingForwarder(std::function<bool()> forwarder);
    /// What the item's menu runs for "Settings…" and "Quit Quorvane…".
    void setMenuCommands(std::function<void()> showSettings, std::function<void()> requestQuit);

    /// A click on the status item.
    void toggleMenu();
    /// "Open Quorvane" in the item's menu: like a click, but it never closes the popup.
    void showPopup();
    void runMenuCommand(StatusItemCommand command);

    void openPopup(MenuBarPopupRoute route, PopupNavigationDirection direction,
        std::shared_ptr<const QuorvaneControlChallengePreview> importedChallenge = {},
        std::optional<MacControlChallengeImportFailure> challengeImportFailure = std::nullopt);
    /// Makes the popup's root, hidden, on `route`'s page, in its panel under the status item, for an opening on that
    /// route a moment later: the opening then only puts it on screen. Does nothing while the popup is shown.
    void preparePopup(MenuBarPopupRoute route, PopupNavigationDirection direction);
    void openCreateControl();
    void openHome();
    void openSocial();
    void openControlsList();
    /// Only changes the page when the popup is already open.
    void openSettings();
    void openImportedChallenge(std::shared_ptr<const QuorvaneControlChallengePreview> challenge);
    void openChallengeImportFailure(const QString &message, bool canRetry);

    /// Applies visibility, accessibility label and logo; writes only what changed.
    void updateStatusItem();
    /// Applies label, countdown title and length for `now`; writes only what changed.
    void updateCountdownTitle(Date now);
    /// Replaces the countdown wake-up: just after the session's remaining time crosses its next whole second.
    void scheduleCountdownUpdate();
    [[nodiscard]] bool hasScheduledCountdownUpdate() const { return m_hasCountdownUpdate; }

private:
    [[nodiscard]] MenuBarStatusModel *liveModel() const;
    void fullRefresh();
    void bindRuntime();
    void preparePopupOpening();
    /// The telemetry reports of the usage refreshed for an opening: after the panel's first frame when this opening
    /// showed it.
    void publishUsageReports(bool wasPanelVisible);
    /// True when the onboarding window took the request instead of the popup.
    [[nodiscard]] bool forwardToOnboarding();
    void showPopupAtStatusItem();
    [[nodiscard]] std::optional<QRectF> statusItemAnchor() const;
    void popupVisibilityDidChange();
    void updatePreviewToastCycle();
    void updateHighlight();
    void setStatusItemAccessibilityLabel(const QString &label);
    void setCountdownText(const QString &text);
    void updateStatusItemLogo(bool isMonitoringEnabled);
    void applyStatusItemLook(const MenuBarStatusModel &model);
    void makeStatusItemVisible();
    void wireStatusItem();
    [[nodiscard]] QQuickItem *makePopupRootView();
    void makePopupViewModel();

    const Clock &m_clock;
    Scheduler &m_scheduler;
    QuorvaneTelemetry &m_telemetry;
    ViewEngine &m_views;
    std::optional<QChar> m_badge;
    SurfaceFactory m_makeSurface;
    std::unique_ptr<StatusItemSurface> m_statusItem;
    MenuBarPopupController *m_popupController;
    MenuBarStatusBannerPresenter *m_statusBanner;
    MenuBarPopupPageRegistry *m_popupPages;
    MenuBarSharePickerPresenter *m_sharePresenter;
    MenuBarPopupOwners m_popupOwners;
    MenuBarPopupHomeRefresh *m_homeRefresh = nullptr;
    MenuBarPopupViewModel *m_popupViewModel = nullptr;
    bool m_isPopupShown = false;
    /// A preview launch that cycles sample toasts while the popup shows.
    bool m_cyclesPreviewToasts;
    bool m_isPreviewCycleRunning = false;
    QList<QMetaObject::Connection> m_runtimeConnections;
    ScheduledCall m_countdownUpdate;
    bool m_hasCountdownUpdate = false;
    std::optional<IconAppearance> m_lastIconAppearance;
    std::optional<bool> m_lastStatusItemVisibility;
    std::optional<QString> m_lastStatusItemAccessibilityLabel;
    std::optional<bool> m_lastStatusItemLogoIsMonitoringEnabled;
    std::optional<double> m_lastStatusItemLength;
    QString m_lastCountdownText;
    MenuBarStatusModel *m_model = nullptr;
    QPointer<QObject> m_modelLifetime;
    bool m_modelIsObject = false;
    MacAppUpdating *m_appUpdater = nullptr;
    QPointer<MacAppQuitCoordinator> m_appQuitCoordinator;
    std::function<bool()> m_onboardingForwarder;
    std::function<void()> m_showSettings;
    std::function<void()> m_requestQuit;
};

} // namespace quorvane
