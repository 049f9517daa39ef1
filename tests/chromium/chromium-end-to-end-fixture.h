#pragma once

#include "browser-automation-test-support.h"
#include "chromium-page.h"
#include "end-to-end-website.h"
#include "focus-runtime-test-support.h"
#include "headless-chromium.h"
#include "running-web-service.h"
#include "simulated-browser-world.h"
#include "temporary-home.h"
#include "x-desktop.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include "account/service/quorvane-account-provider-token-service.h"
#include "account/session/quorvane-in-memory-account-session-store.h"
#include "browser-monitoring/blocked-page/blocked-page-local-server.h"
#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "browser-monitoring/permission/executable-browser-launcher.h"
#include "ledger/backup/quorvane-backup-file-store.h"
#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"
#include "web-api/client/quorvane-url-session-account-api-transport.h"

#include "defaults/user-defaults.h"
#include "devtools/chromium-devtools-transport.h"
#include "foundation/manual-scheduler.h"
#include "login-item/in-memory-login-item.h"
#include "running-applications/static-window-server.h"
#include "running-applications/x11-window-server.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>

#include <atomic>
#include <cstdio>
#include <memory>

namespace quorvane::testing {

using namespace Qt::StringLiterals;

using testing_support::berlin;
using testing_support::control;
using testing_support::someTime;
using testing_support::uuid;

inline const QUuid siteControlID = uuid(u"0D7C1A52-3E4F-4A6B-9C8D-1E2F3A4B5C6D");
constexpr double startSeconds = 7.6e8;
/// The longest any one step may take in real time; only turns a hang into a failure.
constexpr int stepLimitMilliseconds = 20000;

// The loopback endpoint answers a preflight, and only a preflight, with 204; its debug log line is the one place
// that shows the answer.
inline std::atomic<int> preflightAnswers = 0;
inline QtMessageHandler previousMessageHandler = nullptr;

inline void countPreflights(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool isBrowserMonitoring = context.category && qstrcmp(context.category, "quorvane.browser-monitoring") == 0;
    if (isBrowserMonitoring && message.startsWith(u"blocked_page_answered status=204"_s))
        ++preflightAnswers;
    // Debug lines are on only for the count; the rest of the log reads as in the other tests.
    if (isBrowserMonitoring && type == QtDebugMsg)
        return;
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

/// A signed-in runtime over a temporary home, Debian's Chromium running headless and driven through DevTools, the
/// real loopback endpoint, a website on loopback and the local web service. The runtime's time is virtual; real
/// time goes only to waiting for the browser and the servers. The blocked page is the website's stand-in unless a
/// test uses the web service.
class ChromiumEndToEnd : public ::testing::Test {
protected:
    ChromiumEndToEnd()
        : m_defaults(u"chromium-end-to-end-test"_s, m_home.dataPath() + u"/defaults"_s)
        , m_scheduler(Date {startSeconds})
        , m_telemetry([] { return true; })
    {
        m_telemetry.install(m_recorder);
        m_clock.start();
    }

    void SetUp() override
    {
        QUORVANE_REQUIRE_HEADLESS_CHROMIUM();
        preflightAnswers = 0;
        QLoggingCategory::setFilterRules(u"quorvane.browser-monitoring.debug=true"_s);
        previousMessageHandler = qInstallMessageHandler(countPreflights);
        m_isCountingPreflights = true;
    }

    void TearDown() override
    {
        if (!m_isCountingPreflights)
            return;
        qInstallMessageHandler(previousMessageHandler);
        QLoggingCategory::setFilterRules(QString());
    }

    ~ChromiumEndToEnd() override
    {
        // Work still waiting for the browser ends on the next turns of the event loop, once the runtime has gone.
        m_runtime.reset();
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    void logStep(const QString &what) const
    {
        std::printf(
            "[chromium-e2e] +%.2f s %s\n", static_cast<double>(m_clock.elapsed()) / 1000.0, what.toUtf8().constData());
        std::fflush(stdout);
    }

    void startChromium(HeadlessChromium::Options options = {})
    {
        m_chromium = std::make_unique<HeadlessChromium>(std::move(options));
        auto windowServer = std::make_shared<StaticWindowServer>();
        windowServer->setFrontmostProcessIdentifier(m_chromium->processIdentifier());
        makeAutomation(windowServer);
    }

    /// Chromium with its windows on an X desktop of the test's own, started there as a person starts it; the app
    /// reads that desktop's window manager. Skips (or fails on CI) without Xvfb and Openbox.
    void startHeadedChromium(const QUrl &startURL)
    {
        if (!XDesktop::isInstalled()) {
            if (HeadlessChromium::isRequired())
                FAIL() << XDesktop::serverPath << " or " << XDesktop::windowManagerPath << " is missing, and CI must "
                       << "run this test: install Debian's xvfb and openbox (scripts/install-dependencies.sh does).";
            GTEST_SKIP() << "Xvfb and Openbox are not installed (Debian's xvfb and openbox packages); "
                         << "scripts/install-dependencies.sh --tests installs them.";
        }
        m_desktop = std::make_unique<XDesktop>();
        m_chromium = std::make_unique<HeadlessChromium>(
            HeadlessChromium::Options {.startURL = startURL, .display = m_desktop->displayName()});
        m_windowServer = std::make_shared<X11WindowServer>(m_desktop->displayName().toLatin1());
        makeAutomation(m_windowServer);
    }

    void makeAutomation(std::shared_ptr<WindowServer> windowServer)
    {
        // Only this test's browser: simulated browsers of tests running alongside share its program names.
        auto applications = std::make_shared<OwnRunningApplications>(
            std::make_shared<ProcRunningApplications>(*windowServer, m_scheduler));
        applications->admit(m_chromium->processIdentifier());
        m_applications = applications;
        auto transport = std::make_shared<CountingAppleEventTransport>(
            std::make_shared<ChromiumDevToolsTransport>(m_scheduler, m_scheduler));
        m_transport = transport.get();
        m_automation = std::make_shared<BrowserAutomation>(
            BrowserAutomationServices {.transport = std::move(transport),
                .windowServer = std::move(windowServer),
                .applications = std::move(applications),
                .isApplicationInstalled = [](const QString &bundle) { return bundle == u"com.google.Chrome"_s; },
                .launcher = std::make_shared<ExecutableBrowserLauncher>()},
            m_scheduler);
    }

    [[nodiscard]] BlockedPageURLSources sources() const
    {
        return BlockedPageURLSources {
            .websiteOrigin = m_isUsingWebService ? m_web.origin() : m_website.websiteOrigin()};
    }

    /// Signs an account in on the web service through its sign-in page, as the app's browser sign-in does; the
    /// stored session.
    QuorvaneAccountSessionSnapshot signIn(const std::string &name, const std::string &email)
    {
        const auto store = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
        const QuorvaneAccountService service = accountService(store);
        const QuorvaneDesktopAuthStartData start = resultOf(service.startDesktopAuth(
            QuorvaneAccountProvider::Google, QuorvaneDesktopAuthOperation::SignIn, std::nullopt, {}));
        EXPECT_FALSE(m_web.completeSignIn(start.authorizationURL, name, email).empty());
        (void)resultOf(service.redeemDesktopAuth(start.state, std::nullopt, {}));
        return resultOf(store->load());
    }

    /// The app's account service over its real web API client, pointed at the web service.
    [[nodiscard]] QuorvaneAccountService accountService(std::shared_ptr<QuorvaneAccountSessionStore> store)
    {
        QuorvaneAccountAPIClient client(QUrl(m_web.origin()),
            std::make_shared<QuorvaneURLSessionAccountAPITransport>(*m_network), store, [] { return false; });
        return QuorvaneAccountService(
            std::move(client), std::move(store), std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
    }

    /// The runtime made next sends tabs to the web service's blocked page and calls the service's API with the
    /// session.
    void useWebService(const QuorvaneAccountSessionSnapshot &session)
    {
        m_isUsingWebService = true;
        m_session = session;
    }

    /// Opens a tab on the blocked site and drives it as a person would.
    ChromiumPage &openSite()
    {
        const QString target = m_chromium->openTab(m_website.siteURL());
        m_page = std::make_unique<ChromiumPage>(m_chromium->port(), target);
        return *m_page;
    }

    /// Chromium's own screenshot of the tab, kept under the build directory.
    void screenshot(const QString &name)
    {
        m_page->saveScreenshot(QStringLiteral(QUORVANE_SCREENS_DIRECTORY) + u"/web-service/"_s + name + u".png"_s);
    }

    FocusRuntime &runtime()
    {
        if (!m_runtime) {
            QProcessEnvironment environment;
            environment.insert(u"QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE"_s, u"0"_s);
            const QString origin = sources().websiteOrigin;
            m_server = std::make_unique<BlockedPageLocalServer>(
                0, environment, m_scheduler, [origin] { return std::optional<QString>(origin); });
            const auto sessions = std::make_shared<QuorvaneInMemoryAccountSessionStore>(m_session);
            QuorvaneAccountService service = m_isUsingWebService
                ? accountService(sessions)
                : QuorvaneAccountService(QuorvaneAccountAPIClient(QUrl(u"https://api.quorvane.test"_s), nullptr,
                                             sessions, [] { return false; }),
                    sessions, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
            m_runtime = std::make_unique<FocusRuntime>(
                std::make_shared<FocusRuntimeStore>(
                    m_defaults, QuorvaneBackupFileStore::withRoot(m_home.path() + u"/cloud"_s), m_scheduler),
                std::move(service), m_automation,
                FocusRuntimeEnvironment {.clock = m_scheduler,
                    .scheduler = m_scheduler,
                    .calendar = berlin(),
                    .locale = QLocale(QLocale::English, QLocale::UnitedStates),
                    .telemetry = m_telemetry,
                    .isAnalyticsSharingEnabled = [] { return true; },
                    .loginItem = m_loginItem,
                    .isApplicationInstalled = [](const QString &bundle) { return bundle == u"com.google.Chrome"_s; },
                    .blockedPageServer = m_server.get(),
                    .blockedPageURLSources = sources()});
            const QString user = m_session.accountID.value_or(u"user-1"_s);
            m_telemetry.identify(user);
            EXPECT_TRUE(m_runtime->accountActivation().activateAccountData(user));
        }
        return *m_runtime;
    }

    /// Runs the event loop until the browser has answered every event and nothing more is on its way.
    void settle()
    {
        ASSERT_TRUE(m_transport->settle(stepLimitMilliseconds))
            << "the browser did not answer within " << stepLimitMilliseconds << " ms";
    }

    /// Commits a control that blocks the site (a one-minute wait before the shortest session), includes Chromium,
    /// and waits until the runtime has asked the browser for its surface.
    void blockSiteAndMonitorChromium()
    {
        runtime().applyControlMutation(
            {control(siteControlID, {EndToEndWebsite::siteDomain()}, someTime(60, 1, 5), m_scheduler.now())},
            siteControlID, std::nullopt, std::nullopt, m_scheduler.now());
        runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, m_scheduler.now());
        runtime().browserEnforcement().refreshBrowserSurfaces();
        settle();
        ASSERT_TRUE(runEventLoopUntil([this] { return !runtime().browserEnforcement().isRefreshingBrowserSurfaces(); }));
    }

    /// Ticks the runtime once a second, twice at most, until a pass has asked for an unlock of the blocked site:
    /// virtual time stands still in between, so nothing else can redirect a tab. The tick that did; 0 for none.
    [[nodiscard]] int tickUntilBlocked()
    {
        for (int tick = 1; tick <= 2; ++tick) {
            advance(1.0);
            if (!runtime().pendingUnlockRequests().isEmpty())
                return tick;
        }
        return 0;
    }

    /// Advances virtual time in steps of an eighth of a second, settling after each.
    void advance(TimeInterval seconds)
    {
        ASSERT_TRUE(m_transport->advanceSettling(m_scheduler, seconds))
            << "the browser did not answer within " << stepLimitMilliseconds << " ms";
    }

    /// Waits until `condition` holds, advancing virtual time by up to `virtualLimit` seconds on the way, an eighth
    /// of a second at a time, and giving the browser real time between the steps.
    [[nodiscard]] bool advanceUntil(const std::function<bool()> &condition, TimeInterval virtualLimit)
    {
        const QDeadlineTimer limit(stepLimitMilliseconds);
        TimeInterval advanced = 0;
        while (!condition()) {
            if (limit.hasExpired())
                return false;
            if (advanced < virtualLimit) {
                advance(0.125);
                advanced += 0.125;
            } else {
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
            }
        }
        return true;
    }

    [[nodiscard]] QStringList tabURLs() const { return m_chromium->tabURLs().value_or(QStringList {}); }

    [[nodiscard]] std::optional<QuorvaneInterruptionPayload> blockedPageIn(const QStringList &urls) const
    {
        for (const QString &url : urls) {
            if (auto payload = BlockedPageURLs::decodePayload(sources(), QUrl(url)))
                return payload;
        }
        return std::nullopt;
    }

    [[nodiscard]] bool showsSite() const { return tabURLs().contains(m_website.siteURL().toString()); }

    QElapsedTimer m_clock;
    TemporaryHome m_home;
    UserDefaults m_defaults;
    ManualScheduler m_scheduler;
    QuorvaneTelemetry m_telemetry;
    std::shared_ptr<QuorvaneTelemetryRecorder> m_recorder = std::make_shared<QuorvaneTelemetryRecorder>();
    std::shared_ptr<InMemoryLoginItem> m_loginItem = std::make_shared<InMemoryLoginItem>();
    EndToEndWebsite m_website;
    RunningWebService m_web;
    std::unique_ptr<QNetworkAccessManager> m_network = std::make_unique<QNetworkAccessManager>();
    bool m_isUsingWebService = false;
    QuorvaneAccountSessionSnapshot m_session;
    std::unique_ptr<XDesktop> m_desktop;
    std::shared_ptr<X11WindowServer> m_windowServer;
    std::unique_ptr<HeadlessChromium> m_chromium;
    std::shared_ptr<OwnRunningApplications> m_applications;
    std::unique_ptr<ChromiumPage> m_page;
    CountingAppleEventTransport *m_transport = nullptr;
    std::shared_ptr<BrowserAutomation> m_automation;
    std::unique_ptr<BlockedPageLocalServer> m_server;
    std::unique_ptr<FocusRuntime> m_runtime;
    bool m_isCountingPreflights = false;
};

} // namespace quorvane::testing
