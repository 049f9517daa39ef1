#include "apple-event-coding.h"
#include "simulated-browser-model.h"
#include "simulated-browser-world.h"

#include "apple-events/apple-event-send-error.h"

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
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <mutex>
#include <thread>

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

/// Answers events from the same models inside this process, on a thread of their own as a browser answers in its own
/// process, with the events and replies encoded and decoded as on the wire. Like a socket read, one wake of either
/// thread takes everything waiting for it. The main thread is left with the app's own work per event: encoding the
/// event, decoding the reply and what it does with it. Models are added before the first event.
class InProcessTransport final : public AppleEventTransport {
public:
    InProcessTransport()
    {
        m_browser.moveToThread(&m_thread);
        m_thread.start();
    }
    ~InProcessTransport() override
    {
        // Home again before its thread ends, so that the main thread may destroy it.
        QThread *const home = QThread::currentThread();
        QMetaObject::invokeMethod(
            &m_browser, [this, home] { m_browser.moveToThread(home); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    InProcessTransport(const InProcessTransport &) = delete;
    InProcessTransport &operator=(const InProcessTransport &) = delete;

    void add(qint32 processIdentifier, const Json &model)
    {
        m_engines.emplace(processIdentifier, SimulatedBrowserEngine(SimulatedBrowserModel::fromJson(model)));
    }

    QCoro::Task<AppleEventDescriptor> send(AppleEvent event, TimeInterval, CancellationToken token) override
    {
        const auto exchange = std::make_shared<Exchange>(Exchange {encodeAppleEvent(event), {}, std::nullopt});
        // Named, and read back through the exchange: g++ 12 mishandles the temporaries of a co_await expression.
        BrowserTurn turn {this, exchange};
        co_await turn;
        token.throwIfCancelled();
        if (!exchange->reply)
            throw AppleEventSendError(AppleEventSendError::Case::ProcessNotFound);
        co_return decodeAppleEventDescriptor(*exchange->reply);
    }
    QCoro::Task<qint32> determinePermissionToAutomate(qint32, TimeInterval, CancellationToken) override { co_return 0; }

private:
    struct Exchange {
        QByteArray request;
        std::coroutine_handle<> waiter;
        /// None when no model serves the process.
        std::optional<QByteArray> reply;
    };

    /// Hands the event to the browser's thread; resumes on the main thread with the reply.
    struct BrowserTurn {
        InProcessTransport *transport;
        std::shared_ptr<Exchange> exchange;

        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            exchange->waiter = handle;
            transport->queue(exchange);
        }
        void await_resume() const { }
    };

    void queue(std::shared_ptr<Exchange> exchange)
    {
        const std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(exchange));
        if (m_events.size() == 1)
            QMetaObject::invokeMethod(
                &m_browser, [this] { answerEvents(); }, Qt::QueuedConnection);
    }

    /// On the browser's thread.
    void answerEvents()
    {
        std::vector<std::shared_ptr<Exchange>> events;
        {
            const std::lock_guard lock(m_mutex);
            events.swap(m_events);
        }
        for (const std::shared_ptr<Exchange> &exchange : events) {
            const AppleEvent event = decodeAppleEvent(exchange->request);
            if (const auto engine = m_engines.find(event.targetProcess); engine != m_engines.end())
                exchange->reply = encodeAppleEventDescriptor(engine->second.handle(event).reply);
        }
        const std::lock_guard lock(m_mutex);
        const bool wasEmpty = m_replies.empty();
        m_replies.insert(m_replies.end(), events.begin(), events.end());
        if (wasEmpty)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this] { resumeAnswered(); }, Qt::QueuedConnection);
    }

    /// On the main thread.
    void resumeAnswered()
    {
        std::vector<std::shared_ptr<Exchange>> replies;
        {
            const std::lock_guard lock(m_mutex);
            replies.swap(m_replies);
        }
        for (const std::shared_ptr<Exchange> &exchange : replies)
            exchange->waiter.resume();
    }

    std::map<qint32, SimulatedBrowserEngine> m_engines;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Exchange>> m_events;
    std::vector<std::shared_ptr<Exchange>> m_replies;
    QThread m_thread;
    QObject m_browser;
};

// Sleeps in the event loop until the task is done. The overload with a time limit never sleeps (it drops
// WaitForMoreEvents) and would bill the wait for the browsers to the main thread.
template <class T> T awaited(QCoro::Task<T> task)
{
    while (!task.isReady())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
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
    const bool answersInProcess = state.range(0) == 1;
    const QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    ManualScheduler scheduler(Date {7.6e8});
    SimulatedBrowserWorld world(scheduler, scheduler);
    const auto inProcess = std::make_shared<InProcessTransport>();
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
        inProcess->add(process->processIdentifier(), browserModel(i));
    }
    // The same processes, windows and applications; only the way events travel differs.
    const std::shared_ptr<BrowserAutomation> automation = answersInProcess
        ? std::make_shared<BrowserAutomation>(BrowserAutomationServices {.transport = inProcess,
                                                  .windowServer = world.automation->windowServerShared(),
                                                  .applications = world.automation->applicationsShared(),
                                                  .isApplicationInstalled = [](const QString &) { return true; },
                                                  .launcher = world.automation->launcherShared()},
            scheduler)
        : world.automation;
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
        std::move(service), automation,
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
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);

    const std::optional<QString> frontmostBundle = automation->frontmostBundleIdentifier();
    // On a busy machine something starts a process or thread between any two ticks, so that every tick reads the
    // whole process table. Started from a thread of its own, so that the ticks' thread does none of that work; the
    // churn still loads the machine, so the difference to a quiet one overstates what the reading costs.
    std::optional<std::jthread> busyMachine;
    if (state.range(1) == 1)
        busyMachine.emplace([](const std::stop_token &stop) {
            while (!stop.stop_requested()) {
                std::thread([] {}).join();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    for (auto _ : state) {
        awaited(runtime.runMonitorTick(frontmostBundle));
        scheduler.advance(1.0);
    }
    busyMachine.reset();
    state.counters["tabs"] = browserCount * windowsPerBrowser * tabsPerWindow;
}
// First argument 0: events travel to the simulated browser processes over local sockets, one connection per browser
// as the test transport keeps; 1: the same answers come from a thread of this process, leaving the main thread the
// app's own work. Second argument 0: a quiet machine, where no process or thread starts between two ticks; 1: a busy
// one, where some always do.
BENCHMARK(monitoringTick)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"inProcess", "busy"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

} // namespace
