#pragma once

#include "browser-automation-test-support.h"
#include "focus-runtime-test-support.h"
#include "simulated-browser-world.h"
#include "temporary-home.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include "account/service/quorvane-account-provider-token-service.h"
#include "account/session/quorvane-in-memory-account-session-store.h"
#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "ledger/backup/quorvane-backup-file-store.h"
#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "defaults/user-defaults.h"
#include "foundation/manual-scheduler.h"
#include "login-item/in-memory-login-item.h"

#include <memory>

namespace quorvane::testing {

using testing_support::berlin;
using testing_support::control;
using testing_support::someTime;
using testing_support::uuid;

/// A signed-in runtime over a temporary home, simulated browsers, a real loopback endpoint and virtual time.
class BrowserRuntimeFixture : public ::testing::Test {
protected:
    static constexpr double startSeconds = 7.6e8;
    static constexpr auto websiteOrigin = "https://quorvane.example";

    BrowserRuntimeFixture()
        : m_defaults(QStringLiteral("browser-runtime-test"), m_home.dataPath() + QStringLiteral("/defaults"))
        , m_scheduler(Date {startSeconds})
        , m_telemetry([] { return true; })
        , m_world(m_scheduler, m_scheduler)
    {
        m_telemetry.install(m_recorder);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE"), QStringLiteral("0"));
        m_server = std::make_unique<BlockedPageLocalServer>(
            0, environment, m_scheduler, [] { return std::optional<QString>(QString::fromLatin1(websiteOrigin)); });
    }

    ~BrowserRuntimeFixture() override
    {
        // Work still waiting for a browser ends on the next turns of the event loop, once the runtime has gone.
        m_runtime.reset();
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    [[nodiscard]] BlockedPageURLSources sources() const
    {
        return BlockedPageURLSources {.websiteOrigin = QString::fromLatin1(websiteOrigin)};
    }

    /// A runtime over the fixture's defaults, browsers and endpoint, no account data activated.
    std::unique_ptr<FocusRuntime> makeRuntime()
    {
        const auto sessions = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
        QuorvaneAccountService service(QuorvaneAccountAPIClient(QUrl(QStringLiteral("https://api.quorvane.test")),
                                           nullptr, sessions, [] { return false; }),
            sessions, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
        return std::make_unique<FocusRuntime>(
            std::make_shared<FocusRuntimeStore>(
                m_defaults, QuorvaneBackupFileStore::withRoot(m_home.path() + QStringLiteral("/cloud")), m_scheduler),
            std::move(service), m_world.automation,
            FocusRuntimeEnvironment {.clock = m_scheduler,
                .scheduler = m_scheduler,
                .calendar = berlin(),
                .locale = QLocale(QLocale::German, QLocale::Germany),
                .telemetry = m_telemetry,
                .isAnalyticsSharingEnabled = [] { return true; },
                .loginItem = m_loginItemService,
                .isApplicationInstalled
                = [this](const QString &bundle) { return !m_world.notInstalled.contains(bundle); },
                .blockedPageServer = m_server.get(),
                .blockedPageURLSources = sources(),
                .browserCheckAnswers = m_browserCheckAnswers
                    ? std::function<QList<BrowserInstrumentSurface>()>([this] { return *m_browserCheckAnswers; })
                    : nullptr,
                .onboardingWindow = {.isShown = [this] { return m_isOnboardingWindowShown; },
                    .bringForward = [this] { ++m_onboardingWindowBroughtForward; }}});
    }

    /// From the launch on, every check of the browsers finds `surfaces` instead of asking the simulated browsers.
    /// Before the runtime is made; later calls change what the next check finds.
    void answerBrowserChecks(QList<BrowserInstrumentSurface> surfaces)
    {
        EXPECT_TRUE(!m_runtime || m_browserCheckAnswers) << "the runtime already asks the simulated browsers";
        m_browserCheckAnswers = std::move(surfaces);
    }

    FocusRuntime &runtime()
    {
        if (!m_runtime) {
            m_runtime = makeRuntime();
            m_telemetry.identify(QStringLiteral("user-1"));
            EXPECT_TRUE(m_runtime->accountActivation().activateAccountData(QStringLiteral("user-1")));
        }
        return *m_runtime;
    }

    void setControls(QList<Control> controls)
    {
        const std::optional<QUuid> active = controls.isEmpty() ? std::nullopt : std::optional(controls.first().id);
        runtime().applyControlMutation(std::move(controls), active, std::nullopt, std::nullopt, m_scheduler.now());
    }

    /// Runs the event loop until every browser has answered and nothing more is on its way.
    void settle() { ASSERT_TRUE(m_world.transport().settle()) << "a browser did not answer"; }

    /// Advances virtual time in steps of an eighth of a second, settling after each.
    void advance(TimeInterval seconds)
    {
        ASSERT_TRUE(m_world.transport().advanceSettling(m_scheduler, seconds)) << "a browser did not answer";
    }

    void tick(std::optional<QString> frontmost)
    {
        resultOf(runtime().browserEnforcement().runMonitorTick(std::move(frontmost)));
        settle();
    }

    /// Makes Chrome included and its surface authorised, as a refresh finds it.
    void authorize(SupportedBrowser browser)
    {
        runtime().browserEnforcement().setBrowserIncluded(browser, true, m_scheduler.now());
        runtime().browserEnforcement().refreshBrowserSurfaces();
        settle();
        ASSERT_TRUE(
            runEventLoopUntil([this] { return !runtime().browserEnforcement().isRefreshingBrowserSurfaces(); }));
    }

    /// The URLs of every tab of the browser, window by window.
    static QStringList tabURLs(SimulatedBrowserProcess &browser)
    {
        QStringList urls;
        const Json state = browser.state();
        for (const Json &window : state.at("windows"))
            for (const Json &tab : window.at("tabs"))
                urls.append(toQString(tab.at("url").get<std::string>()));
        return urls;
    }

    [[nodiscard]] std::optional<QuorvaneInterruptionPayload> payloadOf(const QString &url) const
    {
        return BlockedPageURLs::decodePayload(sources(), QUrl(url));
    }

    [[nodiscard]] qint64 trackedSeconds() const
    {
        qint64 seconds = 0;
        for (const DayRecord &record : m_runtime->activity().dayRecords)
            seconds += record.trackedSeconds;
        return seconds;
    }

    TemporaryHome m_home;
    UserDefaults m_defaults;
    ManualScheduler m_scheduler;
    QuorvaneTelemetry m_telemetry;
    std::shared_ptr<QuorvaneTelemetryRecorder> m_recorder = std::make_shared<QuorvaneTelemetryRecorder>();
    std::shared_ptr<InMemoryLoginItem> m_loginItem = std::make_shared<InMemoryLoginItem>();
    /// The login item the runtime gets; a fixture may swap in another before the runtime is made.
    std::shared_ptr<LoginItemService> m_loginItemService = m_loginItem;
    SimulatedBrowserWorld m_world;
    std::unique_ptr<BlockedPageLocalServer> m_server;
    std::optional<QList<BrowserInstrumentSurface>> m_browserCheckAnswers;
    std::unique_ptr<FocusRuntime> m_runtime;
    /// The onboarding window as the runtime sees it: shown or not, and how often it was brought forward.
    bool m_isOnboardingWindowShown = false;
    int m_onboardingWindowBroughtForward = 0;
};

/// A Chromium model: windows of tabs, the first tab of each active.
inline Json chromiumModel(const QList<QStringList> &windows, const char *consent = "granted")
{
    Json windowsJson = Json::array();
    int nextID = 1;
    for (const QStringList &tabs : windows) {
        Json tabsJson = Json::array();
        for (const QString &url : tabs)
            tabsJson.push_back({{"id", std::to_string(100 + nextID++)}, {"url", toStdString(url)}, {"title", "Tab"}});
        windowsJson.push_back({{"id", std::to_string(nextID++)}, {"activeTab", 1}, {"tabs", tabsJson}});
    }
    return {{"family", "chromium"}, {"consent", consent}, {"windows", windowsJson}};
}

} // namespace quorvane::testing
