/*
 * Ties the status item, the popup panel and the status model together. Clicks and menu commands
 * come in from the surface, become a toggle or a routed opening, and end in the popup controller;
 * model changes and a self-renewing timer flow back out as label, logo, countdown and width. What
 * was last sent to the surface is remembered to avoid sending it twice, so replacing the surface
 * has to forget it. Popup owners must be set before the first configure(), which builds the view
 * model, wires the surface and starts the updates.
 */
#include "menu-bar-controller.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/status-item/floating-status-item-window.h"
#include "app-shell/status-item/status-notifier-item.h"
#include "app-shell/status-item/tray-status-item.h"
#include "app-shell/windows/menu-bar-popup-controller.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "popup-chrome/view-theme.h"
#include "popup/menu-bar-calendar-day-watcher.h"
#include "popup/menu-bar-popup-home-refresh.h"
#include "popup/menu-bar-popup-interaction.h"
#include "popup/menu-bar-popup-view-model.h"
#include "running-applications/x11-compositing.h"
#include "settings/account-gate-model.h"
#include "settings/mac-app-updating.h"
#include "views-base/menu-bar-popup-page-registry.h"

#include "account/user-session-model.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"
#include "popup-chrome/menu-bar-share-picker-presenter.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "popup-chrome/view-engine.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr double initialRootHeight = 700.0;

} // namespace

// m_statusItem is made by calling m_makeSurface, so the class must declare the factory before the
// item: members are initialised in declaration order, whatever this list says. The item stays
// unwired until configure().
MenuBarController::MenuBarController(const Clock &clock, Scheduler &scheduler, ViewEngine &views,
    QuorvaneTelemetry &telemetry, const LaunchFlags &launch, std::optional<QChar> badge, SurfaceFactory makeSurface,
    QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_telemetry(telemetry)
    , m_views(views)
    , m_badge(badge)
    , m_makeSurface(std::move(makeSurface))
    , m_statusItem(m_makeSurface())
    , m_popupController(new MenuBarPopupController(clock, launch.keepsPopupOpenForDebug, this))
    , m_statusBanner(new MenuBarStatusBannerPresenter(views.clock(), views.theme(), this))
    , m_popupPages(new MenuBarPopupPageRegistry(this))
    , m_sharePresenter(new MenuBarSharePickerPresenter(
          scheduler, [](const QUrl &url) { return QDesktopServices::openUrl(url); }, this))
    , m_cyclesPreviewToasts(launch.cyclesPreviewToasts)
{
    // An X11 screen without a compositing manager paints transparent pixels black: the panel's rounded corners
    // then show the window colour instead.
    if (QGuiApplication::platformName() == u"xcb"_s && !X11Compositing::hasCompositingManager().value_or(true)) {
        // Reached only when the check clearly says there is no compositing manager; an unknown
        // answer counts as having one and leaves the panel as it is.
        ViewTheme &theme = views.theme();
        m_popupController->setPanelColor(theme.windowBackground());
        connect(&theme, &ViewTheme::appearanceChanged, this,
            [this, &theme] { m_popupController->setPanelColor(theme.windowBackground()); });
    }
}

MenuBarController::~MenuBarController()
{
    m_countdownUpdate.cancel();
    for (const auto &connection : std::as_const(m_runtimeConnections))
        disconnect(connection);
}

MenuBarController::SurfaceFactory MenuBarController::defaultSurfaceFactory(std::function<StatusTrayKind()> trayKind)
{
    // The tray kind is asked for on each call, not when the factory is made, so remakeStatusItem()
    // follows a tray that came or went in the meantime.
    return [trayKind = std::move(trayKind)]() -> std::unique_ptr<StatusItemSurface> {
        switch (trayKind()) {
        case StatusTrayKind::StatusNotifierHost:
            return std::make_unique<StatusNotifierItem>();
        case StatusTrayKind::X11Tray:
            return std::make_unique<TrayStatusItem>();
        case StatusTrayKind::None:
            break;
        }
        logWarning(lcAppShell(), "status_tray_unavailable", {{"fallback", "floating_window"}});
        return std::make_unique<FloatingStatusItemWindow>();
    };
}

void MenuBarController::remakeStatusItem()
{
    assertMainThread();
    // The old item goes first: two icons of the app must never show at once.
    m_statusItem.reset();
    m_statusItem = m_makeSurface();
    // The new surface knows nothing yet. With the old values still remembered, the setters would
    // take their early exits and leave it without logo, label or width, and not shown.
    m_lastIconAppearance.reset();
    m_lastStatusItemVisibility.reset();
    m_lastStatusItemAccessibilityLabel.reset();
    m_lastStatusItemLogoIsMonitoringEnabled.reset();
    m_lastStatusItemLength.reset();
    m_lastCountdownText.clear();
    if (m_model)
        wireStatusItem();
    fullRefresh();
    updateHighlight();
}

MenuBarStatusModel *MenuBarController::liveModel() const
{
    // A null lifetime pointer has two meanings, told apart by the flag: the model was a QObject
    // and is destroyed, or it never was one. The second kind cannot be tracked, so its owner must
    // keep it alive while it is configured here.
    if (m_modelIsObject && m_modelLifetime.isNull())
        return nullptr;
    return m_model;
}

void MenuBarController::setOnboardingForwarder(std::function<bool()> forwarder)
{
    m_onboardingForwarder = std::move(forwarder);
}

void MenuBarController::setMenuCommands(std::function<void()> showSettings, std::function<void()> requestQuit)
{
    m_showSettings = std::move(showSettings);
    m_requestQuit = std::move(requestQuit);
}

// May be called again. The live model passed a second time only brings a refresh; another model
// replaces the old one, and its signals take the place of the old connections.
void MenuBarController::configure(
    MenuBarStatusModel *model, MacAppUpdating *appUpdater, MacAppQuitCoordinator *appQuitCoordinator)
{
    assertMainThread();
    if (model && model == liveModel()) {
        fullRefresh();
        return;
    }
    m_model = model;
    m_modelLifetime = dynamic_cast<QObject *>(model);
    m_modelIsObject = !m_modelLifetime.isNull();
    m_appUpdater = appUpdater;
    m_appQuitCoordinator = appQuitCoordinator;

    QPointer self {this};
    m_popupController->setAnchorProvider([self]() -> std::optional<QRectF> {
        if (!self)
            return std::nullopt;
        return self->statusItemAnchor();
    });
    m_popupController->setOnVisibilityChange([self] {
        if (self)
            self->popupVisibilityDidChange();
    });
    m_popupController->setAppQuitCoordinator(appQuitCoordinator);
    // Made once and kept through later calls, with the owners and quit coordinator known at this
    // point.
    if (!m_popupViewModel)
        makePopupViewModel();

    wireStatusItem();
    bindRuntime();
    fullRefresh();
}

void MenuBarController::wireStatusItem()
{
    QPointer self {this};
    m_statusItem->setActivationHandler([self] {
        if (!self)
            return;
        // After the click's own handling, so that a close caused by the same click has happened first.
        QMetaObject::invokeMethod(self, &MenuBarController::toggleMenu, Qt::QueuedConnection);
    });
    m_statusItem->setMenu(StatusItemMenu::entries(), [self](StatusItemCommand command) {
        if (self)
            self->runMenuCommand(command);
    });
}

// Only stores them: the view model is given the owners when the first configure() makes it, so
// owners set later do not reach it.
void MenuBarController::setPopupOwners(MenuBarPopupOwners owners)
{
    assertMainThread();
    m_popupOwners = std::move(owners);
}

void MenuBarController::makePopupViewModel()
{
    if (m_popupOwners.runtime) {
        m_homeRefresh = new MenuBarPopupHomeRefresh(
            *m_popupOwners.runtime, m_popupOwners.accountModel, m_clock, m_popupOwners.allowsNetworkSync, this);
    }
    m_popupViewModel
        = new MenuBarPopupViewModel(MenuBarPopupViewModelEnvironment {.clock = m_clock,
                                        .scheduler = m_scheduler,
                                        .interaction = m_popupController->interaction(),
                                        .telemetry = m_telemetry,
                                        .quitCoordinator = m_appQuitCoordinator,
                                        .statusBanner = m_statusBanner,
                                        .runtime = m_popupOwners.runtime,
                                        .accountModel = m_popupOwners.accountModel,
                                        .homeRefresh = m_homeRefresh,
                                        .calendarDay = m_popupOwners.calendarDay,
                                        .latestRecapRecordID = m_popupOwners.latestRecapRecordID,
                                        .isSignedInPreviewLaunch = m_popupOwners.isSignedInPreviewLaunch,
                                        .localWebService = m_popupOwners.localWebService,
                                        .afterFirstFrame =
                                            [controller = QPointer(m_popupController)](std::function<void()> work) {
                                                if (controller)
                                                    controller->runAfterFirstFrame(std::move(work));
                                            }},
            *m_popupPages, this);
}

QQuickItem *MenuBarController::makePopupRootView()
{
    PopupExternalInteractions *interaction = &m_popupController->interaction();
    if (AccountGateModel *gate = m_popupViewModel->accountGate())
        gate->startForNewView();
    QQuickItem *root = m_views.createRoot(QUrl(u"qrc:/Quorvane/Popup/qml/MenuBarPopupView.qml"_s),
        {{u"viewModel"_s, QVariant::fromValue(m_popupViewModel)}, {u"interaction"_s, QVariant::fromValue(interaction)},
            {u"statusBanner"_s, QVariant::fromValue(m_statusBanner)},
            {u"sharePresenter"_s, QVariant::fromValue(m_sharePresenter)}});
    if (!root)
        return nullptr;
    // The root's own content decides its size once it lays out pages; until then the panel starts at this size.
    if (!(root->implicitWidth() > 0))
        root->setImplicitWidth(MenuBarPopupController::minimumContentWidth);
    // The negated test also catches NaN, which a plain `<= 0` would let through.
    if (!(root->implicitHeight() > 0))
        root->setImplicitHeight(initialRootHeight);
    return root;
}

// Makes the root on first need and leaves it with the popup controller for later openings. It
// needs the view model, so it makes nothing before configure().
QQuickItem *MenuBarController::popupRootView()
{
    assertMainThread();
    if (!m_popupController->hostingView() && m_popupViewModel)
        m_popupController->setHostingView(makePopupRootView());
    return m_popupController->hostingView();
}

void MenuBarController::bindRuntime()
{
    // The old connections go first: otherwise a model bound twice would bring two refreshes for
    // each change.
    for (const auto &connection : std::as_const(m_runtimeConnections))
        disconnect(connection);
    m_runtimeConnections.clear();
    auto *model = liveModel();
    if (!model)
        return;
    QPointer self {this};
    m_runtimeConnections = model->observeStatusChanges(this, [self] {
        if (self)
            self->fullRefresh();
    });
}

// The order matters. updateStatusItem() sets the logo before it shows the item, while
// updateCountdownTitle() makes the item visible by itself and so has to come second. The popup is
// repositioned last, because a new title can change the item's width and with it the anchor.
void MenuBarController::fullRefresh()
{
    updateStatusItem();
    updateCountdownTitle(m_clock.now());
    scheduleCountdownUpdate();
    m_popupController->reposition();
}

// Settles a click in this order: onboarding takes it, a recent close swallows it, an open panel
// closes, and otherwise the popup opens.
void MenuBarController::toggleMenu()
{
    assertMainThread();
    if (forwardToOnboarding())
        return;
    // The press that lands on the item can already have closed the panel, and toggling would open
    // it again straight away. With a deadline of 10.3 s, a click at 10.2 s is swallowed and the
    // deadline cleared, so another at 10.25 s opens the popup.
    if (!m_popupController->isPanelVisible() && m_clock.now() < m_popupController->suppressStatusItemToggleUntil()) {
        m_popupController->clearStatusItemToggleSuppression();
        updateHighlight();
        return;
    }
    if (m_popupController->isPanelVisible()) {
        m_popupController->close(false);
        updateHighlight();
        return;
    }
    showPopupAtStatusItem();
}

// Unlike toggleMenu(), this brings an open panel to the front instead of closing it, and it pays
// no heed to the suppression deadline.
void MenuBarController::showPopup()
{
    assertMainThread();
    if (forwardToOnboarding())
        return;
    if (m_popupController->isPanelVisible()) {
        m_popupController->panel()->raise();
        m_popupController->panel()->requestActivate();
        return;
    }
    showPopupAtStatusItem();
}

// True means the request has been taken and the caller must stop; the popup is closed in that case
// too. Without a forwarder the result is false.
bool MenuBarController::forwardToOnboarding()
{
    if (!m_onboardingForwarder || !m_onboardingForwarder())
        return false;
    m_popupController->close(false);
    updateHighlight();
    return true;
}

void MenuBarController::showPopupAtStatusItem()
{
    // Read before show() changes it: publishUsageReports() has to know whether this opening
    // brought the panel up.
    const bool wasVisible = m_popupController->isPanelVisible();
    preparePopupOpening();
    if (const auto anchor = statusItemAnchor())
        m_popupController->show(*anchor);
    publishUsageReports(wasVisible);
    updateHighlight();
}

void MenuBarController::runMenuCommand(StatusItemCommand command)
{
    assertMainThread();
    switch (command) {
    case StatusItemCommand::OpenPopup:
        showPopup();
        return;
    case StatusItemCommand::Settings:
        // The command set by setMenuCommands() wins; without it the popup opens on its settings
        // page directly.
        if (m_showSettings)
            m_showSettings();
        else
            openSettings();
        return;
    case StatusItemCommand::Quit:
        if (m_requestQuit)
            m_requestQuit();
        return;
    }
}

void MenuBarController::updateHighlight()
{
    m_statusItem->setHighlighted(m_popupController->isPanelVisible());
}

void MenuBarController::publishUsageReports(bool wasPanelVisible)
{
    // The reports are made from the figures refreshed for the opening but are shown nowhere: a panel that has just
    // been shown draws its first frame before they are made.
    const auto publish = [self = QPointer(this)] {
        // The model is looked up when the work runs, not when it is queued, because the controller
        // or the model may be gone by the first frame.
        if (auto *model = self ? self->liveModel() : nullptr)
            model->publishUsageReports(self->m_clock.now());
    };
    if (wasPanelVisible)
        publish();
    else
        m_popupController->runAfterFirstFrame(publish);
}

void MenuBarController::preparePopupOpening()
{
    popupRootView();
    if (auto *model = liveModel()) {
        // Expiry comes before the usage refresh, so the snapshot is taken once ended sessions and
        // stale requests have been dealt with.
        model->expireActiveSessionIfNeeded();
        model->expireStalePendingRequests();
        model->refreshUsageSnapshot();
    }
    if (m_appUpdater)
        m_appUpdater->checkForUpdatesIfDue();
}

std::optional<QRectF> MenuBarController::statusItemAnchor() const
{
    return MenuBarPopupController::statusItemAnchorFrame(
        m_statusItem->screenGeometry(), m_statusItem->activationPoint(), MenuBarPopupController::currentMainScreen());
}

void MenuBarController::openPopup(MenuBarPopupRoute route, PopupNavigationDirection direction,
    std::shared_ptr<const QuorvaneControlChallengePreview> importedChallenge,
    std::optional<MacControlChallengeImportFailure> challengeImportFailure)
{
    assertMainThread();
    // Read now, as `route` is moved from below.
    const bool isSettings = route.kind() == MenuBarPopupRoute::Kind::Settings;
    const std::optional<QRectF> anchor = statusItemAnchor();
    // The request goes first, so that a root made by this opening is made on the page asked for rather than on
    // home, which the request would replace before the first frame.
    if (anchor) {
        // Set only with an anchor, so a request that cannot be shown does not wait for some later
        // opening.
        m_popupController->interaction().setRouteRequest(MenuBarPopupRouteRequest::make(
            std::move(route), direction, std::move(importedChallenge), std::move(challengeImportFailure)));
    }
    const bool wasVisible = m_popupController->isPanelVisible();
    preparePopupOpening();
    if (anchor) {
        // With the panel already up, settings needs the route request alone; other routes go
        // through show() again.
        if (!(isSettings && m_popupController->isPanelVisible()))
            m_popupController->show(*anchor);
        updateHighlight();
    }
    publishUsageReports(wasVisible);
    updateStatusItem();
}

// Gets the popup ready on a page without opening it, so no session is expired and no usage
// refreshed or reported; that is left to the real opening. It does nothing while the panel is up,
// where a new route would change the page under the user.
void MenuBarController::preparePopup(MenuBarPopupRoute route, PopupNavigationDirection direction)
{
    assertMainThread();
    const std::optional<QRectF> anchor = statusItemAnchor();
    if (m_popupController->isPanelVisible() || !anchor)
        return;
    m_popupController->interaction().setRouteRequest(
        MenuBarPopupRouteRequest::make(std::move(route), direction, {}, std::nullopt));
    popupRootView();
    m_popupController->prepare(*anchor);
}

void MenuBarController::openCreateControl()
{
    openPopup(MenuBarPopupRoute::createControl(), PopupNavigationDirection::Forward);
}

void MenuBarController::openHome()
{
    openPopup(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
}

void MenuBarController::openSocial()
{
    openPopup(MenuBarPopupRoute::social(), PopupNavigationDirection::Forward);
}

void MenuBarController::openControlsList()
{
    openPopup(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Forward);
}

void MenuBarController::openSettings()
{
    openPopup(MenuBarPopupRoute::settings(), PopupNavigationDirection::Forward);
}

void MenuBarController::openImportedChallenge(std::shared_ptr<const QuorvaneControlChallengePreview> challenge)
{
    openPopup(MenuBarPopupRoute::createControl(), PopupNavigationDirection::Forward, std::move(challenge));
}

void MenuBarController::openChallengeImportFailure(const QString &message, bool canRetry)
{
    openPopup(MenuBarPopupRoute::home(), PopupNavigationDirection::Back, {},
        MacControlChallengeImportFailure {message, canRetry});
}

// Being shown and being in use are judged apart: the first drives the view model's appear and
// disappear, the second the pause in monitoring, so a panel can be on screen while monitoring
// runs.
void MenuBarController::popupVisibilityDidChange()
{
    // A show of the panel already on screen only moves it; the popup appears once per opening.
    if (m_popupViewModel && m_popupController->isPanelVisible() != m_isPopupShown) {
        // Stored before the callbacks, so a nested call finds nothing changed and does not report
        // the same step twice.
        m_isPopupShown = m_popupController->isPanelVisible();
        if (m_isPopupShown) {
            m_popupViewModel->popupDidAppear();
        } else {
            m_popupViewModel->popupDidDisappear();
            // The popup stays warm for its next opening, but what its pages and trays made and let go while it
            // showed need not stay with it.
            m_views.scheduleMemoryRelease();
        }
    }
    if (auto *model = liveModel()) {
        // Monitoring pauses only while the user works in the popup: a panel left open behind the browser the user
        // types in (clicked away from where no press is seen, covered, on another workspace) never leaves their
        // tabs unwatched.
        const bool isInUse = m_popupController->isPanelInUse();
        // While a panel exists the model's flag follows its use; without one, a flag left set is
        // cleared, or monitoring would stay paused.
        if (m_popupController->panel()) {
            if (model->isMenuBarPopupPresented() != isInUse) {
                model->setMenuBarPopupPresented(isInUse);
                if (isInUse) {
                    const Date now = m_clock.now();
                    // As the popup comes into use, usage is accounted up to this moment with no
                    // page observed, then flushed. One clock reading serves both calls.
                    model->accountUsage(std::nullopt, now);
                    model->flushPendingUsagePersistence(now);
                }
            }
        } else if (model->isMenuBarPopupPresented()) {
            model->setMenuBarPopupPresented(false);
        }
    }
    updatePreviewToastCycle();
    updateHighlight();
    updateStatusItem();
}

void MenuBarController::updatePreviewToastCycle()
{
    // The sample toasts run while the popup is on screen, as its own tasks would.
    const bool runs = m_cyclesPreviewToasts && m_popupController->isPanelVisible();
    // Acts on changes alone, so repeated visibility calls do not restart a running cycle.
    if (runs == m_isPreviewCycleRunning)
        return;
    m_isPreviewCycleRunning = runs;
    if (runs)
        m_statusBanner->startPreviewCycle();
    else
        m_statusBanner->stopPreviewCycle();
}

void MenuBarController::makeStatusItemVisible()
{
    // An empty memory is not equal to true, so a new surface is shown once and later calls send
    // nothing.
    if (m_lastStatusItemVisibility == true)
        return;
    m_lastStatusItemVisibility = true;
    m_statusItem->setVisible(true);
}

void MenuBarController::showStatusItem(const MenuBarStatusModel &model)
{
    assertMainThread();
    applyStatusItemLook(model);
}

void MenuBarController::updateStatusItem()
{
    if (auto *model = liveModel())
        applyStatusItemLook(*model);
}

void MenuBarController::applyStatusItemLook(const MenuBarStatusModel &model)
{
    const IconAppearance appearance {true, model.menuBarStatusTitle(), model.isMonitoringEnabled()};
    // This gate compares the whole look. Past it, the label and the logo each have their own
    // memory, so a change of the monitoring flag alone resends the logo but not an unchanged
    // label.
    if (m_lastIconAppearance == appearance)
        return;
    m_lastIconAppearance = appearance;
    // The tray shows nothing for an item without an icon: the logo comes first.
    setStatusItemAccessibilityLabel(appearance.accessibilityLabel);
    updateStatusItemLogo(appearance.isMonitoringEnabled);
    makeStatusItemVisible();
}

// Runs from fullRefresh() and from the timer. When the model gives no countdown the title is
// empty, which takes the old text off the item and sets the length that goes with an empty title.
void MenuBarController::updateCountdownTitle(Date now)
{
    auto *model = liveModel();
    if (!model)
        return;
    const QString label = model->menuBarStatusTitle();
    const QString title = model->allowedSessionCountdownText(now).value_or(QString());
    makeStatusItemVisible();
    setStatusItemAccessibilityLabel(label);
    setCountdownText(title);
    const double length = MenuBarStatusItemLook::statusItemLength(title);
    if (m_lastStatusItemLength != length) {
        m_lastStatusItemLength = length;
        m_statusItem->setLength(length);
    }
}

// Keeps at most one update pending: the old one is cancelled, and the callback plans its
// successor. The chain ends by itself when there is no live model or no further delay is given,
// and a status change starts it anew through fullRefresh().
void MenuBarController::scheduleCountdownUpdate()
{
    m_countdownUpdate.cancel();
    m_hasCountdownUpdate = false;
    auto *model = liveModel();
    if (!model)
        return;
    const auto delay = MenuBarStatusItemLook::nextCountdownUpdateDelay(model->activeSessionEndsAt(), m_clock.now());
    if (!delay)
        return;
    m_hasCountdownUpdate = true;
    m_countdownUpdate
        = m_scheduler.runAfter(MenuBarStatusItemLook::countdownSleepDuration(*delay), [self = QPointer(this)] {
              if (!self)
                  return;
              self->m_hasCountdownUpdate = false;
              // Uses a fresh clock reading, so the delays of late timers do not add up in the
              // countdown.
              self->updateCountdownTitle(self->m_clock.now());
              self->scheduleCountdownUpdate();
          });
}

void MenuBarController::setStatusItemAccessibilityLabel(const QString &label)
{
    if (m_lastStatusItemAccessibilityLabel == label)
        return;
    m_lastStatusItemAccessibilityLabel = label;
    m_statusItem->setAccessibilityLabel(label);
}

void MenuBarController::setCountdownText(const QString &text)
{
    if (m_lastCountdownText == text)
        return;
    m_lastCountdownText = text;
    m_statusItem->setTitle(text);
}

void MenuBarController::updateStatusItemLogo(bool isMonitoringEnabled)
{
    // A new surface has no remembered state, so it gets its logo whether monitoring is on or off.
    if (m_lastStatusItemLogoIsMonitoringEnabled == isMonitoringEnabled)
        return;
    m_lastStatusItemLogoIsMonitoringEnabled = isMonitoringEnabled;
    // Without an application object the logo is drawn at plain scale.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QImage logo = MenuBarStatusItemLook::badgedLogoImage(MenuBarStatusItemLook::logoImage(ratio), m_badge);
    m_statusItem->setLogo(logo, MenuBarStatusItemLook::logoOpacity(isMonitoringEnabled),
        MenuBarStatusItemLook::symbolicIconName(isMonitoringEnabled));
}

} // namespace quorvane
