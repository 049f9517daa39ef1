/*
 * Builds the application's objects, runs the launch and takes everything down again. The
 * constructor makes the runtime and the session model first, then the status item, challenge
 * import and push objects that read them; applicationDidFinishLaunching connects these and opens
 * what the launch arguments ask for, ending early for a test host or the provider-loading preview.
 * Background coroutines go through keepTask with the shared m_lifetime token, which finishTasks
 * and the destructor cancel. Callbacks that may be called late hold a QPointer to the delegate and
 * test it before use.
 */
#include "app-shell/launch/app-delegate.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/launch/account-launch-mode-decision.h"
#include "app-shell/launch/app-memory-watchdog.h"
#include "app-shell/launch/desktop-activation.h"
#include "app-shell/launch/local-web-service-launch.h"
#include "app-shell/launch/menu-bar-popup-pages.h"
#include "app-shell/launch/window-visibility-guard.h"
#include "app-shell/notifications/browser-access-notifier.h"
#include "app-shell/notifications/desktop-notification-center.h"
#include "app-shell/notifications/push-notification-registration.h"
#include "app-shell/status-item/focus-runtime-menu-bar-status.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/status-item/menu-bar-status-item-look.h"
#include "app-shell/status-item/status-tray-availability.h"
#include "app-shell/updates/desktop-update-offer-presenter.h"
#include "app-shell/updates/disabled-mac-app-updater.h"
#include "app-shell/updates/mac-app-updater.h"
#include "app-shell/updates/release-feed-updater.h"
#include "app-shell/windows/mac-onboarding-window-controller.h"
#include "app-shell/windows/menu-bar-popup-controller.h"
#include "challenges/control-challenge-import.h"
#include "challenges/control-challenge-importing.h"
#include "challenges/session-control-challenge-account.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "focus-runtime/runtime/focus-runtime-control-protection.h"
#include "focus-runtime/streak/home-dashboard-snapshot.h"
#include "onboarding/mac-onboarding-window-view.h"
#include "popup/menu-bar-calendar-day-watcher.h"
#include "previews/signed-in-preview-launch.h"
#include "recap/menu-bar-daily-recap-snapshot.h"

#include "account/acquisition/quorvane-acquisition-observation.h"
#include "account/desktop-account-auth-service.h"
#include "account/user-session-model-support.h"
#include "account/user-session-model.h"
#include "account/web-browser-launcher.h"
#include "app-shell/launch/preview-popup-window.h"
#include "browser-monitoring/automation/desktop-browser-automation.h"
#include "browser-monitoring/blocked-page/blocked-page-local-server.h"
#include "browser-monitoring/blocked-page/blocked-page-url-sources.h"
#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "browser-monitoring/browsers/browser-executable-names.h"
#include "browser-monitoring/browsers/supported-browser.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "login-item/xdg-autostart-login-item.h"
#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"
#include "popup-chrome/desktop-appearance-watcher.h"
#include "popup-chrome/view-engine.h"
#include "previews/e2e-scenario.h"
#include "previews/mac-onboarding-provider-loading-preview-window-controller.h"
#include "previews/preview-launch-arguments.h"
#include "previews/preview-runtime-builder.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"
#include "telemetry/hub/quorvane-telemetry.h"
#include "web-api/hosts/quorvane-host-override-context.h"
#include "web-api/hosts/quorvane-hosts.h"
#include "web-api/hosts/quorvane-runtime-environment.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTextStream>
#include <QWindow>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Each preview route sleeps this long before it opens its page, which lets the launch that started
// it return to the event loop first.
constexpr TimeInterval previewRouteDelay = 0.3;

/// Whether an executable of the browser with that bundle identifier can be found on the search path.
bool isBrowserApplicationInstalled(const QString &bundleIdentifier)
{
    const std::optional<SupportedBrowser> browser = supportedBrowserFromBundleIdentifier(bundleIdentifier);
    if (!browser)
        return false;
    const QStringList names = browserExecutableNames(*browser);
    // One name found on the search path is enough; a browser with an empty name list counts as not
    // installed.
    return std::any_of(names.begin(), names.end(),
        [](const QString &name) { return !QStandardPaths::findExecutable(name).isEmpty(); });
}

bool containsAny(const QStringList &arguments, std::initializer_list<QStringView> candidates)
{
    return std::any_of(candidates.begin(), candidates.end(),
        [&](QStringView candidate) { return arguments.contains(candidate.toString()); });
}

} // namespace

/// The session model's side of push registration.
class AppDelegate::SessionPushRegistrar final : public PushDeviceTokenRegistrar {
public:
    explicit SessionPushRegistrar(AppDelegate &delegate)
        : m_delegate(&delegate)
    {
    }

    void registerPushDeviceToken(const QString &token, QuorvanePushNotificationEnvironment environment) override
    {
        // A token that arrives after the delegate is gone is dropped; otherwise the registration
        // runs as a kept task under the delegate's lifetime token.
        if (m_delegate)
            m_delegate->keepTask(
                m_delegate->accountModel().registerPushNotificationDevice(token, environment, m_delegate->m_lifetime));
    }

private:
    // Turns null only when the delegate's QObject part is destroyed, which is later than the end
    // of the AppDelegate destructor's own body.
    QPointer<AppDelegate> m_delegate;
};

// The initializers read members set by earlier ones, not the moved-from parameters: m_launchFlags
// needs m_arguments, and m_hosts needs m_arguments, m_environment and m_standardDefaults. Members
// are initialized in the order the header declares them, so a change of that order can break this
// list.
AppDelegate::AppDelegate(QStringList arguments, ProcessEnvironment environment, AppServices services, QObject *parent)
    : QObject(parent)
    , m_arguments(std::move(arguments))
    , m_launchFlags(LaunchFlags::read(m_arguments))
    , m_environment(std::move(environment))
    , m_accountLaunchMode(decideAccountLaunchMode(m_arguments, m_environment))
    , m_services(std::move(services))
    , m_standardDefaults(m_services.standardDefaults())
    , m_hosts(QuorvaneHostOverrideContext::ofLaunch(m_arguments, m_environment, m_standardDefaults))
{
    assertMainThread();
    // First, so that the session bus answers while the runtime and the session are made: the status item, which
    // needs the answer, comes after them.
    m_trayAvailability = new StatusTrayAvailability(this);
    m_localWebService = LocalWebServiceLaunch::make(m_hosts, m_arguments, m_environment, m_scheduler);
    // The mode was decided before the service existed, so the service is added here, ahead of the
    // two calls below that pass the mode on to the account services.
    m_accountLaunchMode.service = m_localWebService;
    makeFocusRuntime();
    makeUserSessionModel();

    std::optional<QChar> badge;
    try {
        badge = MenuBarStatusItemLook::environmentBadgeLetter(QuorvaneHosts::runtimeEnvironment(m_hosts));
    } catch (const std::exception &) {
        // An origin override that does not parse was reported where it is read; the item shows no badge.
    }
    auto *viewTheme = new ViewTheme(ViewAppearance {}, this);
    // No pointer is kept: the watcher gets the theme as its parent and is deleted together with
    // it.
    new DesktopAppearanceWatcher(
        *viewTheme, QDBusConnection::sessionBus(), PreviewLaunchArguments::appearanceOverrides(m_arguments), viewTheme);
    m_viewEngine = new ViewEngine(*viewTheme, *new ViewClock(m_clock, m_scheduler, this), this);
    m_menuBarController = new MenuBarController(m_clock, m_scheduler, *m_viewEngine, m_services.telemetry,
        m_launchFlags, badge, MenuBarController::defaultSurfaceFactory(trayPresence()), this);
    // A tray that appears later (an extension turned on) takes the item, and gives it back when it goes.
    connect(m_trayAvailability, &StatusTrayAvailability::availabilityChanged, m_menuBarController, [this] {
        // The same test as for the first item below; without it, a tray that comes and goes would
        // give these two launches an item they must not have.
        if (!isUnitTestHost() && !MacOnboardingProviderLoadingPreviewWindowController::isRequested(m_arguments))
            m_menuBarController->remakeStatusItem();
    });
    // The icon is the launch's first visible sign: it shows as soon as the item exists, with the runtime's look, and
    // the rest of the launch follows; the item is wired up later in the launch as before. A test host shows only its
    // placeholder, and the provider-loading preview no item at all.
    if (!isUnitTestHost() && !MacOnboardingProviderLoadingPreviewWindowController::isRequested(m_arguments))
        m_menuBarController->showStatusItem(*m_menuBarStatus);
    // A toast and its pending deletion belong to the account they were shown for.
    MenuBarStatusBannerPresenter &statusBanner = m_menuBarController->statusBanner();
    // Set once by hand, because the connection below reports only changes that come after it.
    statusBanner.setAccountUserID(m_accountModel->status().accountUserID());
    // The banner is the context object, so the connection ends with it and the captured reference
    // is not used after its deletion.
    connect(m_accountModel.get(), &UserSessionModel::statusChanged, &statusBanner,
        [&statusBanner, model = m_accountModel.get()] {
            statusBanner.setAccountUserID(model->status().accountUserID());
        });

    m_challengeImport = new ControlChallengeImport(
        m_standardDefaults, std::make_shared<SessionControlChallengeAccount>(*m_accountModel), this);
    connect(m_challengeImport, &ControlChallengeImport::invitationChanged, this, [this] {
        // The offer shows over the popup's home page, where the user answers it.
        if (m_challengeImport->hasInvitation())
            m_menuBarController->openHome();
    });
    connect(m_challengeImport, &ControlChallengeImport::imported, this,
        [this](std::shared_ptr<const QuorvaneControlChallengePreview> challenge) {
            m_menuBarController->openImportedChallenge(std::move(challenge));
        });
    connect(m_challengeImport, &ControlChallengeImport::failed, this, [this](MacControlChallengeImportFailure failure) {
        m_menuBarController->openChallengeImportFailure(failure.message, failure.canRetry);
    });

    // Copied into the callbacks below, which are stored by other objects; each copy is tested
    // first, so a call after the delegate's end does nothing.
    QPointer self {this};
    // The tray menu's "Settings…" and "Quit Quorvane…" are the application's own commands.
    m_menuBarController->setMenuCommands(
        [self] {
            if (self)
                self->showSettings();
        },
        [self] {
            if (self)
                self->requestQuit();
        });
    // Only prepared here. startMemoryWatchdog starts it later in the launch and adds the step that
    // saves the runtime and grants the quit permit.
    m_memoryWatchdog = new AppMemoryWatchdog(m_scheduler,
        AppMemoryWatchdog::Process {.readResidentSize = &AppMemoryWatchdog::readResidentSizeFromProc,
            .requestTermination =
                [self] {
                    if (self)
                        self->requestTermination();
                },
            .exit =
                [](int status) {
                    // The runtime was saved when the limit was reached; nothing else may run now.
                    std::fflush(nullptr);
                    // _Exit runs no destructors and no exit handlers, and need not write out
                    // buffered output, which is why all output streams are flushed just before.
                    std::_Exit(status);
                }},
        m_arguments, m_environment, this);

    m_notificationCenter = new DesktopNotificationCenter(QDBusConnection::sessionBus(), this);
    // The failure callback tests m_pushRegistration too, since that object is made only further
    // down and takes this service as an argument.
    m_remoteNotifications = new UnavailableRemoteNotificationService(
        [self](const QString &description) {
            if (self && self->m_pushRegistration)
                self->m_pushRegistration->didFailToRegisterForRemoteNotifications(description);
        },
        this);
    // The stream and the registrar are made before the registration, because its constructor
    // receives references to both.
    m_pushOutput = std::make_unique<QTextStream>(stdout);
    m_pushRegistrar = std::make_unique<SessionPushRegistrar>(*this);
    m_pushRegistration = std::make_unique<PushNotificationRegistration>(
        m_standardDefaults, *m_pushRegistrar, *m_remoteNotifications,
        [self] {
            if (self)
                self->m_menuBarController->openSocial();
        },
        *m_pushOutput);

    // Covers a quit that did not come through requestTermination; after one that did, the call
    // returns at m_hasTerminated.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { applicationWillTerminate(); });
}

AppDelegate::~AppDelegate()
{
    // Comes first, so that coroutines which check the token see the cancellation before the
    // objects they use are deleted.
    m_lifetime.cancel();
    // The center is a child object and outlives the members, among them the registration it was
    // given as delegate, so that pointer is cleared here.
    if (m_notificationCenter)
        m_notificationCenter->setDelegate(nullptr);
    for (const auto &connection : std::as_const(m_windowObservers))
        disconnect(connection);
    // The windows and the status item refer to the models; they go first.
    delete m_previewPopupWindow;
    // Left to the QObject parent, these would be deleted only after the owned members such as
    // m_model and m_accountModel, to which they refer.
    delete m_onboardingWindowController;
    // The pages were built on the menu bar controller, so they must be deleted before it.
    delete m_popupPages;
    delete m_menuBarController;
    delete m_memoryWatchdog;
    // Comes after the windows, the pages and the menu bar controller, which were handed this
    // coordinator.
    delete m_appQuitCoordinator;
}

std::function<StatusTrayKind()> AppDelegate::trayPresence() const
{
    // The tray is asked at each call and not once here, because a tray can appear or go while the
    // application runs; a deleted watcher counts as no tray.
    return [availability = QPointer(m_trayAvailability)] {
        return availability ? availability->kind() : StatusTrayKind::None;
    };
}

void AppDelegate::makeFocusRuntime()
{
    // Stops the process here for a scripted scenario, before anything is read or written.
    (void)E2EScenario::current(m_arguments);
    // A start at login is the same installation as this run: it reaches the same web services.
    const std::shared_ptr<LoginItemService> loginItem = std::make_shared<XdgAutostartLoginItem>(
        XdgAutostartLoginItem::forRunningApplication(QuorvaneHosts::overrideArguments(m_hosts)));
    // The endpoint listens on first use, on the port of the API environment in force; the page may only call it
    // from the website origin.
    QString websiteOrigin;
    // These starting values stand if a call below throws. The calls run in order, so a failure of
    // the second keeps the origin already read and leaves only the index at 0.
    int environmentIndex = 0;
    try {
        websiteOrigin = QuorvaneHosts::websiteOriginString(m_hosts);
        environmentIndex = static_cast<int>(QuorvaneHosts::runtimeEnvironment(m_hosts));
    } catch (const std::exception &) {
        // An origin override that does not parse was reported where it is read; the blocked page stays off.
    }
    // The blocked page's address follows the launch's own arguments and environment.
    const BlockedPageURLSources blockedPageURLSources {.arguments = m_arguments,
        .environment = m_hosts.environment,
        .websiteOrigin = websiteOrigin,
        .website = m_localWebService};
    // The server outlives this method, so the function it gets holds its own copy of the sources
    // and not a reference to the local.
    m_blockedPageServer = new BlockedPageLocalServer(
        environmentIndex, m_hosts.environment, m_scheduler,
        [blockedPageURLSources] { return BlockedPageURLs::websiteOrigin(blockedPageURLSources); }, this);
    const QPointer<AppDelegate> self(this);
    // Moved into whichever runtime is made below. The onboarding callbacks ask the delegate when
    // they are called, because the onboarding window is set up only later in the launch.
    FocusRuntimeEnvironment environment {.clock = m_clock,
        .scheduler = m_scheduler,
        .calendar = Calendar::system(),
        .locale = QLocale::system(),
        .telemetry = m_services.telemetry,
        .isAnalyticsSharingEnabled = &QuorvaneAnalyticsSharing::isEnabledInStandardDefaults,
        .loginItem = loginItem,
        .isApplicationInstalled = &isBrowserApplicationInstalled,
        .blockedPageServer = m_blockedPageServer,
        .blockedPageURLSources = blockedPageURLSources,
        .browserCheckAnswers = {},
        .onboardingWindow = {.isShown = [self] { return self && self->isOnboardingWindowVisible(); },
            .bringForward =
                [self] {
                    // Visibility has to be tested first, as the next line dereferences both the
                    // controller and its window.
                    if (self && self->isOnboardingWindowVisible())
                        DesktopActivation::activate(*self->m_onboardingWindowController->window(), {});
                }}};
    // A preview runs on sample data in a suite of its own; the production runtime is never built then.
    if (const std::optional<PreviewRuntimeKind> kind = PreviewLaunchArguments::runtimeKind(m_arguments))
        m_model = PreviewRuntimeBuilder::makePreviewFocusRuntime(
            *kind, m_arguments, UserDefaults::defaultDirectory(), makeAccountService(), std::move(environment));
    else
        m_model = std::make_unique<FocusRuntime>(m_services.runtimeStore(), makeAccountService(),
            makeDesktopBrowserAutomation(
                m_clock, m_scheduler, &isBrowserApplicationInstalled, m_services.runningApplicationsScope),
            std::move(environment));
    // Both objects refer to *m_model, so they can be made only after one of the two branches has
    // set it. The constructor needs the first for the early icon, appQuitCoordinator() the second.
    m_menuBarStatus = new FocusRuntimeMenuBarStatus(*m_model, this);
    m_quitProtection = new FocusRuntimeControlProtection(*m_model, makeAccountService(), this);
}

// Called for the runtime, for the quit protection and, outside the session previews, for the
// session model. Each call uses the same API origin, session store and launch mode, so that these
// agree on the account.
QuorvaneAccountService AppDelegate::makeAccountService()
{
    const QuorvaneOrigin apiOrigin = QuorvaneHosts::apiOrigin(m_hosts);
    return makeSharedAccountService(apiOrigin, m_services.accountDeletionEvents.get(),
        m_services.accountSessionStore(apiOrigin, m_accountLaunchMode, m_environment), m_accountLaunchMode);
}

void AppDelegate::makeUserSessionModel()
{
    const UserSessionModelDependencies services {.telemetry = &m_services.telemetry.get(),
        .deletionEvents = &m_services.accountDeletionEvents.get(),
        .launchMode = m_accountLaunchMode,
        .previewAPIOrigin = QuorvaneHosts::apiOrigin(m_hosts)};
    // The first matching group wins: a launch with both --preview-menu-bar-settings and
    // --preview-mac-onboarding-sign-in gets the model made by previewInit. Neither group reaches
    // the browser sign-in service below.
    if (containsAny(m_arguments,
            {u"--preview-menu-bar-signed-in", u"--preview-menu-bar-settings", u"--preview-mac-onboarding-setup"})) {
        m_accountModel = UserSessionModel::previewInit(m_standardDefaults, services);
        return;
    }
    if (m_arguments.contains(u"--preview-mac-onboarding-sign-in"_s)) {
        m_accountModel = UserSessionModel::signedOutPreviewInit(m_standardDefaults, services);
        return;
    }
    auto *desktopAuth = new DesktopAccountAuthService(
        std::make_shared<DesktopWebBrowserLauncher>(), std::make_shared<TimerScheduler>());
    // The session starts in the checking state; runLaunchSessionTask later prepares it and
    // restores what was stored.
    m_accountModel = std::make_unique<UserSessionModel>(UserSessionStatus::checking(), makeAccountService(),
        m_standardDefaults, desktopAuth, false,
        UserSessionModelDependencies {.telemetry = &m_services.telemetry.get(),
            .deletionEvents = &m_services.accountDeletionEvents.get(),
            .launchMode = m_accountLaunchMode});
}

std::unique_ptr<MacAppUpdating> AppDelegate::makeAppUpdater()
{
    // Null is a regular answer here: appUpdater() then takes the disabled updater from the
    // services.
    if (!usesWorkingUpdater(bundleIdentifier(), m_arguments, m_environment))
        return nullptr;
    QPointer self {this};
    // The network and the presenter are set before the updater is made, because the factory below
    // dereferences both.
    m_updateNetwork = &sharedNetworkAccessManager();
    m_updatePresenter = new DesktopUpdateOfferPresenter(this);
    return std::make_unique<MacAppUpdater>(
        m_standardDefaults, m_clock,
        [self](SoftwareUpdaterDelegate &delegate) -> std::unique_ptr<SoftwareUpdater> {
            return std::make_unique<ReleaseFeedUpdater>(*self->m_updateNetwork, self->m_clock, self->m_scheduler,
                self->m_standardDefaults, *self->m_updatePresenter, delegate, ReleaseFeedConfiguration::forThisBuild());
        },
        MacAppUpdater::configuredBetaAccessWord(),
        [self] {
            // With the permit set, the next termination request is judged as allowed to end the
            // application at once.
            if (self)
                self->appQuitCoordinator().setPermitsImmediateTermination(true);
        },
        [self] {
            if (self)
                self->closePopupForcedAndRefresh();
        });
}

// Made on first use, so a signal or a quit command can come at any point after the constructor. It
// needs m_quitProtection, which makeFocusRuntime has set by then. Its callback leads back to
// requestTermination, where the permit it holds is read.
MacAppQuitCoordinator &AppDelegate::appQuitCoordinator()
{
    if (!m_appQuitCoordinator) {
        QPointer self {this};
        m_appQuitCoordinator = new MacAppQuitCoordinator(
            m_quitProtection,
            [self] {
                if (self)
                    self->requestTermination();
            },
            this);
    }
    return *m_appQuitCoordinator;
}

// Two members are needed: m_appUpdater points to the updater in use, while m_ownedAppUpdater is
// filled only if that updater was made here. The disabled one belongs to the services. The choice
// is made once and kept.
MacAppUpdating &AppDelegate::appUpdater()
{
    if (!m_appUpdater) {
        m_ownedAppUpdater = makeAppUpdater();
        m_appUpdater = m_ownedAppUpdater ? m_ownedAppUpdater.get() : &m_services.disabledUpdater.get();
    }
    return *m_appUpdater;
}

void AppDelegate::setControlChallengeImporter(std::shared_ptr<ControlChallengeImporting> importer)
{
    m_challengeImport->setAccount(std::move(importer));
}

QString AppDelegate::bundleIdentifier()
{
    return QStringLiteral(QUORVANE_BUNDLE_IDENTIFIER);
}

bool AppDelegate::showsDockIcon(const QStringList &arguments)
{
    return arguments.contains(u"--show-dock-icon"_s);
}

// Counts only the arguments listed, by exact match. For example, --preview-mac-onboarding-sign-in
// is not among them, so such a launch takes the normal steps here, although usesWorkingUpdater
// turns updates off for it by the prefix. A new preview argument has to be added to this list to
// count.
bool AppDelegate::isPreviewLaunch(const QStringList &arguments)
{
    return containsAny(arguments,
        {u"--preview-menu-bar-home", u"--preview-menu-bar-social", u"--preview-menu-bar-social-invite",
            u"--preview-menu-bar-controls-info", u"--preview-menu-bar-pact-composer",
            u"--preview-menu-bar-pact-details", u"--preview-menu-bar-pacts", u"--preview-menu-bar-control-statuses",
            u"--preview-menu-bar-settings", u"--preview-menu-bar-quit-confirmation",
            u"--preview-menu-bar-control-protection-no-way-out", u"--preview-menu-bar-control-protection-partner",
            u"--preview-menu-bar-control-protection-wait", u"--preview-mac-onboarding-provider-loading"});
}

// The working updater needs all three: no test host, the release bundle identifier, and no preview
// or scenario argument.
bool AppDelegate::usesWorkingUpdater(
    const QString &bundleIdentifier, const QStringList &arguments, const ProcessEnvironment &environment)
{
    if (quorvane::isUnitTestHost(environment))
        return false;
    if (bundleIdentifier != releaseBundleIdentifier)
        return false;
    // Compares by prefix, so one argument such as --preview-menu-bar-home is enough to turn
    // updates off, while an empty argument list passes.
    return std::none_of(arguments.begin(), arguments.end(), [](const QString &argument) {
        return argument.startsWith(u"--preview-"_s) || argument.startsWith(u"--e2e-"_s);
    });
}

bool AppDelegate::showsDockIcon() const
{
    return showsDockIcon(m_arguments);
}

bool AppDelegate::isPreviewLaunch() const
{
    return isPreviewLaunch(m_arguments);
}

bool AppDelegate::isUnitTestHost() const
{
    // The qualifier is needed: without it the name would find this member, which hides the free
    // function.
    return quorvane::isUnitTestHost(m_environment);
}

// Puts the task into the list that finishTasks waits for; a task started without it would be
// missed at exit.
void AppDelegate::keepTask(QCoro::Task<> task)
{
    m_tasks.keep(std::move(task));
}

void AppDelegate::finishTasks(std::chrono::milliseconds limit)
{
    assertMainThread();
    // Cancelled before the wait, so that a sleeping task such as a preview route ends at once and
    // does not use up the limit. Tasks started after this get a token that is already cancelled.
    m_lifetime.cancel();
    if (!m_tasks.finish(limit))
        logWarning(lcAppShell(), "tasks_unfinished_at_exit", {{"limit_ms", qint64(limit.count())}});
}

void AppDelegate::applicationDidFinishLaunching()
{
    assertMainThread();
    QuorvaneAcquisitionObservation::recordLaunch(m_standardDefaults, m_clock.now(), m_launchFlags.isObservedLaunch);
    connect(m_model.get(), &FocusRuntime::allowedSessionStarted, this, &AppDelegate::syncDailyProgress);
    connect(m_model.get(), &FocusRuntime::pendingUnlockRequested, this, &AppDelegate::syncDailyProgress);
    m_notificationCenter->setDelegate(m_pushRegistration.get());
    m_notificationCenter->setApplicationIsActive(
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });

    // A test host stops here, with no window observers, update check, watchdog or popup; it gets a
    // bare square status item from the same factory as a real launch.
    if (isUnitTestHost()) {
        applyActivationPolicy(false);
        m_testStatusItem = MenuBarController::defaultSurfaceFactory(trayPresence())();
        m_testStatusItem->setLength(MenuBarStatusItemLook::squareLength);
        logInfo(lcAppShell(), "launch_finished", {{"kind", "unit_test_host"}});
        return;
    }

    installWindowObservers();
    applyActivationPolicy(false);
    // The preview's window is the whole launch: no update check, watchdog, status item or onboarding. The steps
    // before it run as in every launch; none of them writes the user's data in a preview.
    if (showProviderLoadingPreviewIfRequested()) {
        logInfo(lcAppShell(), "launch_finished", {{"kind", "provider_loading_preview"}});
        return;
    }
    // Up before the first blocked tab or account request needs it, whichever way the app was started.
    if (m_localWebService)
        m_localWebService->check();
    appUpdater().checkForUpdatesAtLaunch();
    startMemoryWatchdog();
    // In a preview the notifier is not made and the runtime's launch activities are not resumed;
    // m_browserAccessNotifier then stays null.
    if (!isPreviewLaunch()) {
        startBrowserAccessNotices();
        m_model->resumeLaunchActivities();
    }
    // The order matters: the owners go in before the controller is configured, and placePopupPages
    // comes last because it does nothing while there is no popup view model.
    m_menuBarController->setPopupOwners(popupOwners());
    m_menuBarController->configure(m_menuBarStatus, &appUpdater(), &appQuitCoordinator());
    placePopupPages();
    setUpOnboardingWindow();
    showPreviewPopupWindowIfRequested();
    openPreviewRouteIfRequested();
    logInfo(lcAppShell(), "launch_finished", {{"kind", isPreviewLaunch() ? "preview" : "normal"}});
}

// Joins the notifier to the notification center in both directions: its notices are posted there,
// and the user's responses come back through the signal. Meant for one call per launch, as a
// second would add another notifier beside the first.
void AppDelegate::startBrowserAccessNotices()
{
    QPointer self {this};
    m_browserAccessNotifier = new BrowserAccessNotifier(
        *m_model,
        [self](const DesktopNotification &notification) {
            if (self)
                self->m_notificationCenter->post(notification);
        },
        [self] {
            if (self)
                self->m_menuBarController->openHome();
        },
        this);
    connect(m_notificationCenter, &DesktopNotificationCenter::notificationResponded, m_browserAccessNotifier,
        &BrowserAccessNotifier::respond);
}

// Each call makes a new calendar day watcher that lives as long as the delegate, so this is for
// setting up a popup and not for repeated reading.
MenuBarPopupOwners AppDelegate::popupOwners()
{
    return MenuBarPopupOwners {.runtime = m_model.get(),
        .accountModel = m_accountModel.get(),
        .allowsNetworkSync = !isPreviewLaunch(),
        .isSignedInPreviewLaunch = isSignedInPreviewLaunch(m_arguments),
        .calendarDay = new MenuBarCalendarDayWatcher(
            m_clock, m_scheduler, [] { return Calendar::system(); }, true, this),
        .latestRecapRecordID =
            [this](const HomeDashboardSnapshot &home) {
                // Worked out anew at each call from the given home snapshot and the current time,
                // so the answer follows the day as it changes.
                return MenuBarDailyRecapSnapshot::makeLatest(*m_model, MenuBarDailyRecapDashboard::fromHome(home),
                    m_clock.now(), Calendar::system(), PreviewLaunchArguments::dailyRecapSnapshot(m_arguments))
                    .finalizedRecordID;
            },
        .localWebService = m_localWebService.get()};
}

MenuBarPopupPageOwners AppDelegate::popupPageOwners()
{
    // Empty only until the try below has ended: either the call or its catch assigns it, so the
    // later dereference has a value. The environment has a try of its own, so one failing override
    // does not discard the other.
    std::optional<QuorvaneOrigin> website;
    try {
        website = QuorvaneHosts::websiteOrigin(m_hosts);
    } catch (const std::exception &) {
        // An origin override that does not parse was reported where it is read; the production site stands in.
        website = QuorvaneOrigin(u"https://quorvane.app");
    }
    QuorvaneRuntimeEnvironment environment = QuorvaneRuntimeEnvironment::Production;
    try {
        environment = QuorvaneHosts::runtimeEnvironment(m_hosts);
    } catch (const std::exception &) {
        // An override that does not parse was reported where it is read; the build line shows production.
    }
    // A preview switches off both the network sync and the account gate, so its pages can be shown
    // without a real session.
    return MenuBarPopupPageOwners {.runtime = *m_model,
        .accountModel = *m_accountModel,
        .protection = *m_quitProtection,
        .quitCoordinator = appQuitCoordinator(),
        .challengeImport = *m_challengeImport,
        .standardDefaults = m_standardDefaults,
        .telemetry = m_services.telemetry.get(),
        .clock = m_clock,
        .scheduler = m_scheduler,
        .views = *m_viewEngine,
        .updater = &appUpdater(),
        .websiteOrigin = *website,
        .runtimeEnvironment = environment,
        .launchArguments = m_arguments,
        .network = &sharedNetworkAccessManager(),
        .allowsNetworkSync = !isPreviewLaunch(),
        .gatesOnAccount = !isPreviewLaunch()};
}

void AppDelegate::placePopupPages()
{
    // Can be called again: the pages are built once, on the first call that finds a popup view
    // model.
    if (m_popupPages || !m_menuBarController->popupViewModel())
        return;
    m_popupPages = new MenuBarPopupPages(*m_menuBarController, popupPageOwners(), this);
}

void AppDelegate::showPreviewPopupWindowIfRequested()
{
    if (!PreviewPopupWindow::isRequested(m_arguments))
        return;
    // openPreviewRouteIfRequested leaves out the confirmation when the popup-window argument is
    // present, so it is begun here, before the window that receives the coordinator is built.
    if (m_arguments.contains(u"--preview-menu-bar-quit-confirmation"_s))
        appQuitCoordinator().beginConfirmation(m_clock.now());
    delete m_previewPopupWindow;
    // The window itself takes the disabled updater directly, whatever appUpdater() has chosen.
    m_previewPopupWindow = new PreviewPopupWindow(PreviewPopupWindow::Owners {.clock = m_clock,
                                                      .scheduler = m_scheduler,
                                                      .views = *m_viewEngine,
                                                      .status = *m_menuBarStatus,
                                                      .quitCoordinator = appQuitCoordinator(),
                                                      .updater = m_services.disabledUpdater.get(),
                                                      .popup = popupOwners(),
                                                      .pages = popupPageOwners()},
        m_arguments, this);
}

bool AppDelegate::showProviderLoadingPreviewIfRequested()
{
    if (!MacOnboardingProviderLoadingPreviewWindowController::isRequested(m_arguments))
        return false;
    // Deleting a null pointer does nothing, so the first request and a repeated one take the same
    // path.
    delete m_providerLoadingPreviewWindow;
    m_providerLoadingPreviewWindow
        = new MacOnboardingProviderLoadingPreviewWindowController(m_arguments, m_scheduler, this);
    return true;
}

void AppDelegate::startMemoryWatchdog()
{
    QPointer<FocusRuntime> runtime = m_model.get();
    // Also makes the coordinator if it does not exist yet, so that it need not be built when
    // memory is already short.
    QPointer<MacAppQuitCoordinator> coordinator = &appQuitCoordinator();
    // The save comes first, because the watchdog may end the process through _Exit, which writes
    // nothing more. The permit then lets the watchdog's termination request pass without a
    // confirmation.
    m_memoryWatchdog->start([runtime, coordinator] {
        if (runtime)
            runtime->persistSnapshotImmediately();
        if (coordinator)
            coordinator->setPermitsImmediateTermination(true);
    });
}

void AppDelegate::installWindowObservers()
{
    // A window that becomes the focus window, or moves to another screen, is brought back onto the screens.
    m_windowObservers.append(connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        // Qt reports null when no window of the application has the focus, and then there is
        // nothing to bring back.
        if (!window)
            return;
        watchWindow(window);
        WindowVisibilityGuard::ensureVisible(window);
    }));
}

void AppDelegate::watchWindow(QWindow *window)
{
    // Entries turn null when their window is deleted; they are removed first so that the list does
    // not grow with every closed window. The test after it keeps a window that regains the focus
    // from being connected twice.
    m_watchedWindows.removeAll(nullptr);
    if (m_watchedWindows.contains(window))
        return;
    m_watchedWindows.append(window);
    m_windowObservers.append(connect(window, &QWindow::screenChanged, this, [window = QPointer(window)] {
        if (window)
            WindowVisibilityGuard::ensureVisible(window);
    }));
}

void AppDelegate::openPreviewRouteIfRequested()
{
    // With this argument the composer and quit-confirmation routes are skipped here, while the
    // other routes still run.
    const bool isPopupWindowPreview = m_arguments.contains(u"--preview-menu-bar-popup-window"_s);
    // The tests do not exclude one another: --preview-menu-bar-social together with
    // --preview-menu-bar-home starts two routes, and each opens its page after the delay.
    if (m_arguments.contains(u"--preview-menu-bar-social"_s))
        keepTask(runPreviewRoute(u"social"_s, m_lifetime));
    if (m_arguments.contains(u"--preview-menu-bar-pact-composer"_s) && !isPopupWindowPreview)
        keepTask(runPreviewRoute(u"createControl"_s, m_lifetime));
    if (containsAny(m_arguments, {u"--preview-menu-bar-pacts", u"--preview-menu-bar-control-statuses"}))
        keepTask(runPreviewRoute(u"controlsList"_s, m_lifetime));
    if (m_arguments.contains(u"--preview-menu-bar-settings"_s)
        || (m_arguments.contains(u"--preview-menu-bar-quit-confirmation"_s) && !isPopupWindowPreview))
        keepTask(runPreviewRoute(u"settings"_s, m_lifetime));
    if (m_arguments.contains(u"--preview-menu-bar-home"_s))
        keepTask(runPreviewRoute(u"home"_s, m_lifetime));
}

// The route and the token are taken by value, because the coroutine is suspended after its caller
// has returned and references could then point to dead objects.
QCoro::Task<> AppDelegate::runPreviewRoute(QString route, CancellationToken token)
{
    QPointer self {this};
    try {
        co_await m_scheduler.sleep(previewRouteDelay, token);
    } catch (const CancelledError &) {
        co_return;
    }
    // The delegate may have gone during the sleep, so no member is touched before this test.
    if (!self)
        co_return;
    if (route == u"social"_s) {
        m_menuBarController->openSocial();
    } else if (route == u"createControl"_s) {
        m_menuBarController->openCreateControl();
    } else if (route == u"controlsList"_s) {
        m_menuBarController->openControlsList();
    } else if (route == u"settings"_s) {
        if (m_arguments.contains(u"--preview-menu-bar-quit-confirmation"_s))
            appQuitCoordinator().beginConfirmation(m_clock.now());
        m_menuBarController->openSettings();
    } else {
        // Every route name not matched above ends here; the caller passes "home" for it.
        m_menuBarController->openHome();
    }
}

void AppDelegate::syncDailyProgress()
{
    assertMainThread();
    // Signed out, there is nothing to publish to. Otherwise the identifier is read now and carried
    // through the task, so a later change of account does not alter whom this progress is for.
    const std::optional<QString> accountID = m_accountModel->status().accountUserID();
    if (!accountID)
        return;
    keepTask(runSyncDailyProgress(*accountID, m_lifetime));
}

// Holds plain pointers while it waits, so the caller has to keep the account model alive until the
// task ends; the usage is read only before the wait.
QCoro::Task<> AppDelegate::publishDailyProgress(FocusRuntimeUsage *usage, UserSessionModel *accountModel,
    QString accountID, Date now, Calendar calendar, CancellationToken token)
{
    // Pending scores are settled before the summary is read, and both use the same time and
    // calendar. As this happens ahead of the first wait, the two parts sent together describe one
    // moment.
    const QuorvaneXPProjection projection = usage->resolvePendingDailyScores(now, calendar);
    const QuorvaneRuntimeSummary summary = usage->homeDashboardSnapshot(now, calendar).runtimeSummary;
    const bool published
        = co_await accountModel->syncProgress(summary, projection, std::move(accountID), std::move(token));
    logDebug(lcAppShell(), "daily_progress_published", {{"xp_projection", published}});
}

QCoro::Task<> AppDelegate::runSyncDailyProgress(QString accountID, CancellationToken token)
{
    // The clock is read once and passed on, so the scores and the summary cannot fall on two sides
    // of midnight.
    const Date now = m_clock.now();
    co_await publishDailyProgress(
        &m_model->usage(), m_accountModel.get(), std::move(accountID), now, Calendar::system(), std::move(token));
}

// Takes the account through the launch: prepare, restore, activate its local data, then sync
// identity and progress. Each way out refreshes the onboarding window and emits
// launchSessionFinished, except when the task is cancelled or the delegate is gone; a listener
// must not count on the signal then.
QCoro::Task<> AppDelegate::runLaunchSessionTask(CancellationToken token)
{
    // Tested after each wait below, since the delegate and the models it owns may be deleted
    // meanwhile; the plain accountModel pointer is valid only as long as this one is.
    QPointer self {this};
    UserSessionModel *accountModel = m_accountModel.get();
    const bool isPrepared = co_await accountModel->prepareLaunch(token);
    if (!self || token.isCancelled())
        co_return;
    if (!isPrepared) {
        refreshOnboardingPresentation(true);
        Q_EMIT launchSessionFinished();
        co_return;
    }
    if (!accountModel->didAttemptRestore()) {
        // Marked before the wait and not after it, so that a second run of this task during the
        // restore does not start another one.
        accountModel->markRestoreAttempted();
        if (!accountModel->skipsSessionRestore()) {
            co_await accountModel->restoreSession(token);
            if (!self || token.isCancelled())
                co_return;
        }
    }

    // Read only after the restore, which can change who is signed in.
    const std::optional<QString> accountID = accountModel->status().accountUserID();
    if (accountID) {
        // The account's local data must be active before the syncs below, because the progress is
        // read from the runtime. If activation fails, nothing is sent and the refreshes at the end
        // are skipped.
        if (!m_model->accountActivation().activateAccountData(*accountID)) {
            refreshOnboardingPresentation(true);
            Q_EMIT launchSessionFinished();
            co_return;
        }
        co_await accountModel->syncAccountIdentity(accountModel->currentUser(), token);
        if (!self || token.isCancelled())
            co_return;
        // Awaited here and not handed to keepTask as in syncDailyProgress, so that
        // launchSessionFinished comes after the attempt to publish.
        co_await runSyncDailyProgress(*accountID, token);
        if (!self || token.isCancelled())
            co_return;
    }
    // Reached signed in or signed out, since neither the login item nor the browser surfaces are
    // tied to the account test above.
    m_model->refreshLaunchesAtLogin();
    m_model->browserEnforcement().refreshBrowserSurfaces();
    refreshOnboardingPresentation(true);
    Q_EMIT launchSessionFinished();
}

} // namespace quorvane
