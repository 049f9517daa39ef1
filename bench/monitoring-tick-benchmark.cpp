#include "simulated-browser-world.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include "account/service/quorvane-account-provider-token-service.h"
#include "account/session/quorvane-in-memory-account-session-store.h"
#include "control-model/record/control.h"
#include "ledger/backup/quorvane-backup-file-store.h"
#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "defaults/user-defaults.h"
#include "foundation/manual-scheduler.h"
#include "login-item/in-memory-login-item.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvane;
using namespace quorvane::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int browserCount = 5;
constexpr int windowsPerBrowser = 4;
constexpr int tabsPerWindow = 50;
constexpr int controlCount = 50;

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "quorvane-benchmarks";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

template <class T> T awaited(QCoro::Task<T> task)
{
    while (!task.isReady())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if constexpr (!std::is_void_v<T>)
        return QCoro::waitFor(std::move(task));
}

Json browserModel(int browser)
{
    Json windows = Json::array();
    for (int w = 0; w < windowsPerBrowser; ++w) {
        Json tabs = Json::array();
        for (int t = 0; t < tabsPerWindow; ++t) {
            const std::string host = "site" + std::to_string((browser * 1000 + w * 100 + t) % 700) + ".example";
            tabs.push_back(
                {{"id", std::to_string(w * 1000 + t + 1)}, {"url", "https://" + host + "/page"}, {"title", "A page"}});
        }
        windows.push_back({{"id", std::to_string(w + 1)}, {"activeTab", 1}, {"tabs", tabs}});
    }
    return {{"family", "chromium"}, {"consent", "granted"}, {"windows", windows}};
}

// One monitoring tick at rest: five browser processes of 200 tabs each, scanned and judged against 50 controls,
// with nothing to redirect. The CPU column is the main thread's time; waiting for the browsers' replies costs none.
void monitoringTick(benchmark::State &state)
{
    (void)application();
    const QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    ManualScheduler scheduler(Date {7.6e8});
    SimulatedBrowserWorld world(scheduler, scheduler);
    const QList<SupportedBrowser> browsers {SupportedBrowser::GoogleChrome, SupportedBrowser::GoogleChrome,
        SupportedBrowser::MicrosoftEdge, SupportedBrowser::Brave, SupportedBrowser::Opera};
    qint32 frontmost = 0;
    for (int i = 0; i < browserCount; ++i) {
        SimulatedBrowserProcess *process = world.launch(browsers.at(i), browserModel(i));
        if (!process) {
            state.SkipWithError("a simulated browser did not start");
            return;
        }
        if (i == 0)
            frontmost = process->processIdentifier();
    }
    world.windows().setFrontmostProcessIdentifier(frontmost);

    UserDefaults defaults(u"monitoring-benchmark"_s, home.filePath(u"defaults"_s));
    QuorvaneTelemetry telemetry([] { return false; });
    telemetry.install(std::make_shared<QuorvaneTelemetryRecorder>());
    const auto sessions = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
    QuorvaneAccountService service(
        QuorvaneAccountAPIClient(QUrl(u"https://api.quorvane.test"_s), nullptr, sessions, [] { return false; }),
        sessions, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
    FocusRuntime runtime(std::make_shared<FocusRuntimeStore>(
                             defaults, QuorvaneBackupFileStore::withRoot(home.filePath(u"cloud"_s)), scheduler),
        std::move(service), world.automation,
        FocusRuntimeEnvironment {.clock = scheduler,
            .scheduler = scheduler,
            .calendar = Calendar {QTimeZone("Europe/Berlin")},
            .locale = QLocale(QLocale::English),
            .telemetry = telemetry,
            .isAnalyticsSharingEnabled = [] { return false; },
            .loginItem = std::make_shared<InMemoryLoginItem>(),
            .isApplicationInstalled = [](const QString &) { return true; }});
    if (!runtime.activateAccountData(u"benchmark"_s)) {
        state.SkipWithError("the account data did not load");
        return;
    }
    // The benchmark drives the ticks itself.
    runtime.suspendMonitoringSignedOut();

    QList<Control> controls;
    for (int c = 0; c < controlCount; ++c) {
        Control control {.id = QUuid::createUuid(),
            .createdAt = scheduler.now(),
            .name = u"Control"_s,
            .duration = QuorvaneControlLifetime::FromNowOn,
            .schedule = QuorvaneControlSchedule::everyDay(),
            .openingRule = QuorvaneControlOpeningRule::allowNoTime(),
            .unlockMethod = QuorvaneOverrideMethod::PartnerCode};
        control.sites.append(WebsiteTarget::fromDomain(u"blocked%1.example"_s.arg(c)));
        control.sites.append(WebsiteTarget::fromDomain(u"other%1.example"_s.arg(c)));
        controls.append(control);
    }
    runtime.applyControlMutation(controls, controls.first().id, std::nullopt, std::nullopt, scheduler.now());
    for (const SupportedBrowser browser : browsers)
        runtime.setBrowserIncluded(browser, true, scheduler.now());
    runtime.refreshBrowserSurfaces();
    while (runtime.isRefreshingBrowserSurfaces())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);

    const std::optional<QString> frontmostBundle = world.automation->frontmostBundleIdentifier();
    for (auto _ : state) {
        awaited(runtime.runMonitorTick(frontmostBundle));
        scheduler.advance(1.0);
    }
    state.counters["tabs"] = browserCount * windowsPerBrowser * tabsPerWindow;
}
BENCHMARK(monitoringTick)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
