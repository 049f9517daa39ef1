#pragma once

#include "app-shell/launch-flags.h"
#include "app-shell/launch/app-services.h"
#include "app-shell/launch/unit-test-host.h"
#include "app-shell/quit/app-termination-decision.h"
#include "onboarding/mac-onboarding-store.h"

#include "account/account-launch-mode.h"
#include "account/user-session-status.h"
#include "defaults/user-defaults.h"
#include "foundation/calendar.h"
#include "foundation/cancellation-token.h"
#include "foundation/kept-tasks.h"
#include "foundation/system-clock.h"
#include "foundation/timer-scheduler.h"
#include "web-api/hosts/quorvane-host-override-context.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QTextStream;
class QWindow;

namespace quorvane {

class ViewEngine;

class AppMemoryWatchdog;
class BlockedPageLocalServer;
class ControlChallengeImport;
class ControlChallengeImporting;
class DesktopNotificationCenter;
class BrowserAccessNotifier;
class DesktopUpdateOfferPresenter;
class FocusRuntime;
class FocusRuntimeUsage;
class LocalWebService;
class QuorvaneAccountService;
class FocusRuntimeMenuBarStatus;
class FocusRuntimeControlProtection;
class MacAppQuitCoordinator;
class MacAppUpdater;
class MacAppUpdating;
class MacOnboardingWindowController;
class MenuBarController;
class StatusTrayAvailability;
enum class StatusTrayKind;
class MenuBarPopupPages;
struct MenuBarPopupOwners;
struct MenuBarPopupPageOwners;
class PreviewPopupWindow;
class MacOnboardingProviderLoadingPreviewWindowController;
class PushNotificationRegistration;
class StatusItemSurface;
class UnavailableRemoteNotificationService;
class UserSessionModel;

/// The application's composition root and the one place where the system meets the app: it builds the runtime,
/// the session model, the status item and the memory watchdog, runs the launch, sorts opened URLs, judges every
/// way of quitting, keeps the onboarding window in step with the session and reacts to sign-in and sign-out.
/// Everything it builds lives as long as it does. Main thread only.
///
/// The operations are spread over several files by concern: construction and launch, app URLs, termination,
/// and onboarding with the session status.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    /// The bundle identifier of builds that update themselves.
    static constexpr QStringView releaseBundleIdentifier = u"app.quorvane.Quorvane";

    /// `arguments` are the launch's (the executable first). Stops the process for a scripted-scenario launch.
    /// Throws `UserDefaultsError` when the standard defaults cannot be opened; nothing has been written then.
    AppDelegate(QStringList arguments, ProcessEnvironment environment, AppServices services, QObject *parent = nullptr);
    ~AppDelegate() override;

    [[nodiscard]] FocusRuntime &model() const { return *m_model; }
    [[nodiscard]] UserSessionModel &accountModel() const { return *m_accountModel; }
    [[nodiscard]] MenuBarController &menuBarController() const { return *m_menuBarController; }
    [[nodiscard]] MacOnboardingWindowController *onboardingWindowController() const
    {
        return m_onboardingWindowController;
    }
    /// Created on first use; its protection model is the runtime, its terminate action `requestTermination`.
    [[nodiscard]] MacAppQuitCoordinator &appQuitCoordinator();
    /// Created on first use: a working client only for the release bundle outside test hosts and scripted or
    /// preview launches.
    [[nodiscard]] MacAppUpdating &appUpdater();
    /// Replaces the account work of challenge imports, which is the session model's.
    void setControlChallengeImporter(std::shared_ptr<ControlChallengeImporting> importer);
    /// The import of challenge links, which the popup's challenge trays answer.
    [[nodiscard]] ControlChallengeImport &challengeImport() const { return *m_challengeImport; }

    /// The bundle identifier of this build.
    [[nodiscard]] static QString bundleIdentifier();
    [[nodiscard]] bool showsDockIcon() const;
    [[nodiscard]] bool isPreviewLaunch() const;
    [[nodiscard]] bool isUnitTestHost() const;
    [[nodiscard]] static bool showsDockIcon(const QStringList &arguments);
    [[nodiscard]] static bool isPreviewLaunch(const QStringList &arguments);
    [[nodiscard]] static bool usesWorkingUpdater(
        const QString &bundleIdentifier, const QStringList &arguments, const ProcessEnvironment &environment);

    // Launch.

    void applicationDidFinishLaunching();
    /// Publishes the signed-in account's streak and XP after a session started or an unlock was requested.
    void syncDailyProgress();
    /// Resolves the scores of the days that ended since the last look, then has the session model publish the
    /// streak of the home dashboard's summary and the XP projection for `accountID`. The days resolve before the
    /// summary is read, so that the first publish of a new day already counts the day that just closed.
    [[nodiscard]] static QCoro::Task<> publishDailyProgress(FocusRuntimeUsage *usage, UserSessionModel *accountModel,
        QString accountID, Date now, Calendar calendar, CancellationToken token);

    // App URLs.

    /// In the order given: a challenge link is kept and imported once possible; every other URL goes to the runtime.
    /// False once a URL could not be kept; the URLs after it are left alone.
    bool openURLs(const QList<QUrl> &urls);
    bool openURL(const QUrl &url);
    /// Imports the stored challenge once the user is signed in and has finished onboarding.
    [[nodiscard]] QCoro::Task<> importPendingControlChallenge();

    // Termination, activation and reopening.

    /// The system's (or our own) request to end the application. Terminating runs `applicationWillTerminate` and
    /// leaves the event loop.
    AppTerminationDecision::Reply requestTermination();
    [[nodiscard]] AppTerminationDecision::Reply applicationShouldTerminate();
    /// Closing the last window never ends the application.
    [[nodiscard]] static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    /// Another launch of the running application.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    /// Runs once, whatever ends the process: removes the window observers and saves the runtime at once.
    void applicationWillTerminate();
    /// SIGTERM and SIGINT cannot be refused: save and quit.
    void handleTerminationSignal(int signalNumber);
    /// After the event loop has ended: cancels the jobs under way and lets them end, for at most `limit`.
    void finishTasks(std::chrono::milliseconds limit);
    /// The "Quit Quorvane…" command and the onboarding window's exit request.
    void requestQuit();
    /// The "Settings…" command.
    void showSettings();
    /// Whether the popup gets a task-bar entry: while onboarding is presented or with "--show-dock-icon".
    void applyActivationPolicy(bool isOnboardingPresented);
    [[nodiscard]] bool isRegularActivationPolicy() const { return m_isRegularActivationPolicy; }
    [[nodiscard]] bool isOnboardingWindowVisible() const;
    [[nodiscard]] bool hasTerminated() const { return m_hasTerminated; }

    // Onboarding and session status.

    /// True when it asked the window to show a step.
    bool refreshOnboardingPresentation(bool force);
    void completeOnboarding();
    void handleSessionStatusChange(const UserSessionStatus &status);
    [[nodiscard]] bool isOnboardingDismissedThisSession() const { return m_onboardingDismissedThisSession; }

Q_SIGNALS:
    /// The launch session task finished its work (for diagnostics and tests).
    void launchSessionFinished();

private:
    // Construction.
    void makeFocusRuntime();
    void makeUserSessionModel();
    /// An account service over the process's one session store.
    [[nodiscard]] QuorvaneAccountService makeAccountService();
    [[nodiscard]] std::unique_ptr<MacAppUpdating> makeAppUpdater();
    /// How the desktop shows tray icons now; none once the availability watcher is gone.
    [[nodiscard]] std::function<StatusTrayKind()> trayPresence() const;

    // Launch.
    void installWindowObservers();
    void watchWindow(QWindow *window);
    /// Notifies once for each browser process that runs without access, with a restart from the notification.
    void startBrowserAccessNotices();
    /// What the status item's popup, and a preview's popup window, work with.
    [[nodiscard]] MenuBarPopupOwners popupOwners();
    [[nodiscard]] MenuBarPopupPageOwners popupPageOwners();
    /// Places the popup's pages on its routes, once the popup's root exists.
    void placePopupPages();
    /// With "--preview-menu-bar-popup-window", the popup also shows in an ordinary window of its own.
    void showPreviewPopupWindowIfRequested();
    /// With "--preview-mac-onboarding-provider-loading", shows that preview's window; true when it did, and the
    /// launch then ends.
    bool showProviderLoadingPreviewIfRequested();
    void startMemoryWatchdog();
    void openPreviewRouteIfRequested();
    [[nodiscard]] QCoro::Task<> runLaunchSessionTask(CancellationToken token);
    [[nodiscard]] QCoro::Task<> runSyncDailyProgress(QString accountID, CancellationToken token);
    [[nodiscard]] QCoro::Task<> runPreviewRoute(QString argument, CancellationToken token);
    [[nodiscard]] QCoro::Task<> runImportPendingControlChallenge(CancellationToken token);
    /// Keeps a started job until it ends or the delegate goes; the delegate's token cancels them all.
    void keepTask(QCoro::Task<> task);

    // URLs.
    void forwardInterruptionActionURL(const QUrl &url);

    // Onboarding.
    void setUpOnboardingWindow();
    void observeOnboardingInputs();
    bool showOnboardingPreviewIfRequested();
    [[nodiscard]] bool hasCompletedSetup() const;
    void setCompletedSetup(bool isCompleted);
    void openPopupAfterOnboarding();
    /// Makes the popup's page for the end of onboarding ahead of its opening.
    void preparePopupForOnboardingEnd();
    [[nodiscard]] QCoro::Task<> runPreparePopupOnLastPage(CancellationToken token);
    [[nodiscard]] QCoro::Task<> runOpenPopupAfterOnboarding(CancellationToken token);
    [[nodiscard]] QCoro::Task<> runPurgeDeletedAccount(QString accountID, CancellationToken token);
    [[nodiscard]] QCoro::Task<> runSyncAccountIdentity(UserSessionStatus status, CancellationToken token);
    void requestNotificationAuthorization();
    void closePopupForcedAndRefresh();

    QStringList m_arguments;
    LaunchFlags m_launchFlags;
    ProcessEnvironment m_environment;
    /// Decided once from the arguments and the environment.
    AccountLaunchMode m_accountLaunchMode;
    AppServices m_services;
    SystemClock m_clock;
    TimerScheduler m_scheduler;
    /// The standard suite, the process's one opening of it; also the onboarding store.
    UserDefaults &m_standardDefaults;
    /// The launch's origin overrides, over the standard suite; every web origin of the app resolves from them.
    QuorvaneHostOverrideContext m_hosts;
    /// The local web service the origins name, kept answering; none for other origins.
    std::shared_ptr<LocalWebService> m_localWebService;
    // The blocked page's loopback endpoint; a child of the delegate, so it outlives the runtime that uses it.
    QPointer<BlockedPageLocalServer> m_blockedPageServer;
    std::unique_ptr<FocusRuntime> m_model;
    std::unique_ptr<UserSessionModel> m_accountModel;
    FocusRuntimeMenuBarStatus *m_menuBarStatus = nullptr;
    FocusRuntimeControlProtection *m_quitProtection = nullptr;
    ViewEngine *m_viewEngine = nullptr;
    MenuBarController *m_menuBarController = nullptr;
    StatusTrayAvailability *m_trayAvailability = nullptr;
    MenuBarPopupPages *m_popupPages = nullptr;
    QPointer<PreviewPopupWindow> m_previewPopupWindow;
    QPointer<MacOnboardingProviderLoadingPreviewWindowController> m_providerLoadingPreviewWindow;
    AppMemoryWatchdog *m_memoryWatchdog = nullptr;
    MacAppQuitCoordinator *m_appQuitCoordinator = nullptr;
    std::unique_ptr<MacAppUpdating> m_ownedAppUpdater;
    MacAppUpdating *m_appUpdater = nullptr;
    QNetworkAccessManager *m_updateNetwork = nullptr;
    DesktopUpdateOfferPresenter *m_updatePresenter = nullptr;
    MacOnboardingWindowController *m_onboardingWindowController = nullptr;
    std::unique_ptr<StatusItemSurface> m_testStatusItem;
    QList<QMetaObject::Connection> m_windowObservers;
    QList<QPointer<QWindow>> m_watchedWindows;
    bool m_onboardingDismissedThisSession = false;
    bool m_isRegularActivationPolicy = false;
    bool m_hasTerminated = false;

    DesktopNotificationCenter *m_notificationCenter = nullptr;
    BrowserAccessNotifier *m_browserAccessNotifier = nullptr;
    UnavailableRemoteNotificationService *m_remoteNotifications = nullptr;
    std::unique_ptr<QTextStream> m_pushOutput;
    class SessionPushRegistrar;
    std::unique_ptr<SessionPushRegistrar> m_pushRegistrar;
    std::unique_ptr<PushNotificationRegistration> m_pushRegistration;
    ControlChallengeImport *m_challengeImport = nullptr;

    /// Cancelled when the delegate goes, and with it every job it started.
    CancellationToken m_lifetime;
    KeptTasks m_tasks;
};

} // namespace quorvane
