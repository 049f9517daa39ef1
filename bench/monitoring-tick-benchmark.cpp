#include "apple-event-coding.h"
#include "day-record-history.h"
#include "runtime-seeding.h"
#include "simulated-browser-model.h"
#include "simulated-browser-world.h"

#include "apple-events/apple-event-send-error.h"

#include "focus-runtime/plan/runtime-plan.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "account/service/quorvane-account-provider-token-service.h"
#include "account/session/quorvane-in-memory-account-session-store.h"
#include "control-model/quorvane-control-time-limited-allowance.h"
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

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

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
/// thread takes everything waiting for it. The wire's work, encoding and decoding both ways (replies through a memory
/// of recent ones, as the socket transport does), is done on the browser's thread: it stands for the other process
/// and for the transport, not for the app. The main thread is left with handing an event over, taking its reply and
/// what the app does with it. Models are added before the first event.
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
        const auto exchange = std::make_shared<Exchange>(Exchange {std::move(event), {}, std::nullopt});
        // Named, and read back through the exchange: g++ 12 mishandles the temporaries of a co_await expression.
        BrowserTurn turn {this, exchange};
        co_await turn;
        token.throwIfCancelled();
        if (!exchange->reply)
            throw AppleEventSendError(AppleEventSendError::Case::ProcessNotFound);
        co_return std::move(*exchange->reply);
    }
    QCoro::Task<qint32> determinePermissionToAutomate(qint32, TimeInterval, CancellationToken) override { co_return 0; }

private:
    struct Exchange {
        /// Taken over by the browser's thread.
        AppleEvent request;
        std::coroutine_handle<> waiter;
        /// None when no model serves the process.
        std::optional<AppleEventDescriptor> reply;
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
            // Released on this thread too, with the rest of the work that stands for the other process.
            const AppleEvent request = std::move(exchange->request);
            const AppleEvent event = decodeAppleEvent(encodeAppleEvent(request));
            if (const auto engine = m_engines.find(event.targetProcess); engine != m_engines.end())
                exchange->reply = m_decoder.decode(encodeAppleEventDescriptor(engine->second.handle(event).reply));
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
    /// On the browser's thread.
    AppleEventReplyDecoder m_decoder;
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

/// `frontURL`, when given, is the page of the first window's front tab.
Json browserModel(int browser, const std::optional<std::string> &frontURL = std::nullopt)
{
    Json windows = Json::array();
    for (int w = 0; w < windowsPerBrowser; ++w) {
        Json tabs = Json::array();
        for (int t = 0; t < tabsPerWindow; ++t) {
            const std::string host = "site" + std::to_string((browser * 1000 + w * 100 + t) % 700) + ".example";
            const std::string url = (w == 0 && t == 0 && frontURL) ? *frontURL : "https://" + host + "/page";
            tabs.push_back({{"id", std::to_string(w * 1000 + t + 1)}, {"url", url}, {"title", "A page"}});
        }
        windows.push_back({{"id", std::to_string(w + 1)}, {"activeTab", 1}, {"tabs", tabs}});
    }
    return {{"family", "chromium"}, {"consent", "granted"}, {"windows", windows}};
}

constexpr char controlledPage[] = "https://blocked0.example/watch";

/// What a monitored runtime is made of: five browser processes of 200 tabs each and 50 controls over a user's
/// `days` of usage history. With `isOnControlledSite`, the frontmost browser shows a page of the first control in an
/// allowed session, so that every tick counts a second of usage.
struct MonitoredRuntimeOptions {
    bool answersInProcess = true;
    int days = 0;
    bool isOnControlledSite = false;
    /// The display server knows no window in front (Wayland): every tick asks the browsers, and the first says it
    /// has the keyboard.
    bool isFrontKnownOnlyToBrowsers = false;
};

class MonitoredRuntime {
public:
    explicit MonitoredRuntime(MonitoredRuntimeOptions options)
        : world(scheduler, scheduler)
        , m_home(std::make_unique<QTemporaryDir>())
    {
        (void)application();
        qputenv("XDG_DATA_HOME", m_home->filePath(u"data"_s).toUtf8());
        const auto inProcess = std::make_shared<InProcessTransport>();
        const QList<SupportedBrowser> browsers {SupportedBrowser::GoogleChrome, SupportedBrowser::GoogleChrome,
            SupportedBrowser::MicrosoftEdge, SupportedBrowser::Brave, SupportedBrowser::Opera};
        qint32 frontmost = 0;
        for (int i = 0; i < browserCount; ++i) {
            Json model = browserModel(
                i, i == 0 && options.isOnControlledSite ? std::optional<std::string>(controlledPage) : std::nullopt);
            model["frontmost"] = i == 0 && options.isFrontKnownOnlyToBrowsers;
            SimulatedBrowserProcess *process = world.launch(browsers.at(i), model);
            if (!process) {
                failure = "a simulated browser did not start";
                return;
            }
            if (i == 0)
                frontmost = process->processIdentifier();
            inProcess->add(process->processIdentifier(), model);
        }
        // The same processes, windows and applications; only the way events travel differs.
        automation = options.answersInProcess
            ? std::make_shared<BrowserAutomation>(BrowserAutomationServices {.transport = inProcess,
                                                      .windowServer = world.automation->windowServerShared(),
                                                      .applications = world.automation->applicationsShared(),
                                                      .isApplicationInstalled = [](const QString &) { return true; },
                                                      .launcher = world.automation->launcherShared()},
                scheduler)
            : world.automation;
        world.windows().setSeesEveryWindow(!options.isFrontKnownOnlyToBrowsers);
        world.windows().setFrontmostProcessIdentifier(
            options.isFrontKnownOnlyToBrowsers ? std::nullopt : std::optional<qint32>(frontmost));

        m_defaults.emplace(u"monitoring-benchmark"_s, m_home->filePath(u"defaults"_s));
        telemetry.install(std::make_shared<QuorvaneTelemetryRecorder>());
        const auto store = std::make_shared<FocusRuntimeStore>(
            *m_defaults, QuorvaneBackupFileStore::withRoot(m_home->filePath(u"cloud"_s)), scheduler);
        // The user's controls and history as an earlier run left them. Made when the history starts, so that the
        // streak covers every day of it; the controlled site allows sessions of an hour, up to a whole day.
        FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
        stored.controls
            = bench::controlsOverTwoSites(controlCount, scheduler.now().addingSeconds(-86400.0 * options.days));
        stored.controls.first().openingRule
            = QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::make(
                QuorvaneControlFrictionPreset::ShortWait, 15, std::nullopt, std::nullopt, 1, 60, 24 * 60));
        stored.activeControlID = stored.controls.first().id;
        stored.dayActivity.dayRecords
            = bench::dayRecordHistory(stored.controls, options.days, scheduler.now(), calendar);
        storeSnapshot(*store, stored, u"benchmark"_s);
        const auto sessions = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
        QuorvaneAccountService service(
            QuorvaneAccountAPIClient(QUrl(u"https://api.quorvane.test"_s), nullptr, sessions, [] { return false; }),
            sessions, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
        runtime.emplace(store, std::move(service), automation,
            FocusRuntimeEnvironment {.clock = scheduler,
                .scheduler = scheduler,
                .calendar = calendar,
                .locale = QLocale(QLocale::English),
                .telemetry = telemetry,
                .isAnalyticsSharingEnabled = [] { return false; },
                .loginItem = std::make_shared<InMemoryLoginItem>(),
                .isApplicationInstalled = [](const QString &) { return true; }});
        if (!runtime->accountActivation().activateAccountData(u"benchmark"_s)) {
            failure = "the account data did not load";
            return;
        }
        // The benchmark drives the ticks itself.
        runtime->browserEnforcement().suspendMonitoringSignedOut();
        if (runtime->controls().size() != controlCount) {
            failure = "the stored controls did not load";
            return;
        }
        for (const SupportedBrowser browser : browsers)
            runtime->browserEnforcement().setBrowserIncluded(browser, true, scheduler.now());
        runtime->browserEnforcement().refreshBrowserSurfaces();
        while (runtime->browserEnforcement().isRefreshingBrowserSurfaces())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (options.isOnControlledSite && !grantSession(*runtime, scheduler, QUrl(QString::fromLatin1(controlledPage))))
            failure = "the allowed session was not granted";
        // Everything set up so far is saved before the first tick.
        scheduler.advance(1.0);
    }
    MonitoredRuntime(const MonitoredRuntime &) = delete;
    MonitoredRuntime &operator=(const MonitoredRuntime &) = delete;
    ~MonitoredRuntime()
    {
        runtime.reset();
        m_defaults.reset();
    }

    ManualScheduler scheduler {Date {7.6e8}};
    const Calendar calendar {QTimeZone("Europe/Berlin")};
    SimulatedBrowserWorld world;
    std::shared_ptr<BrowserAutomation> automation;
    QuorvaneTelemetry telemetry {[] { return false; }};
    std::optional<FocusRuntime> runtime;
    const char *failure = nullptr;

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::optional<UserDefaults> m_defaults;
};

// One monitoring tick: five browser processes of 200 tabs each, scanned and judged against 50 controls. The CPU
// column is the main thread's time; waiting for the browsers' replies costs none. The saves the runtime schedules
// on its own (every 30 s of usage) run inside the ticks, as they do in the app.
void monitoringTick(benchmark::State &state)
{
    MonitoredRuntime monitored({.answersInProcess = state.range(0) == 1,
        .days = static_cast<int>(state.range(2)),
        .isOnControlledSite = state.range(3) == 1,
        .isFrontKnownOnlyToBrowsers = state.range(4) == 1});
    if (monitored.failure) {
        state.SkipWithError(monitored.failure);
        return;
    }
    FocusRuntime &runtime = *monitored.runtime;
    const std::optional<QString> frontmostBundle = monitored.automation->frontmostBundleIdentifier();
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
    runtime.usage().refreshUsageSnapshot();
    const qint64 trackedBefore = runtime.activity().usageSnapshot.totalTrackedSeconds;
    // Under callgrind started with --collect-atstart=no, only the ticks are counted; elsewhere this does nothing.
    CALLGRIND_TOGGLE_COLLECT;
    for (auto _ : state) {
        awaited(runtime.browserEnforcement().runMonitorTick(frontmostBundle));
        monitored.scheduler.advance(1.0);
    }
    CALLGRIND_TOGGLE_COLLECT;
    busyMachine.reset();
    state.counters["tabs"] = browserCount * windowsPerBrowser * tabsPerWindow;
    state.counters["records"] = static_cast<double>(runtime.activity().dayRecords.size());
    state.counters["counted_s"]
        = static_cast<double>(runtime.activity().usageSnapshot.totalTrackedSeconds - trackedBefore);
}
// First argument 0: events travel to the simulated browser processes over local sockets, one connection per browser
// as the test transport keeps; 1: the same answers come from a thread of this process, leaving the main thread the
// app's own work. Second argument 0: a quiet machine, where no process or thread starts between two ticks; 1: a busy
// one, where some always do. Third: days of usage history. Fourth 1: the front tab is on a controlled site in an
// allowed session, so that every tick counts usage. Fifth 1: the display server knows no window in front, as under
// Wayland, and every tick asks the browsers which has the keyboard.
BENCHMARK(monitoringTick)
    ->ArgNames({"inProcess", "busy", "days", "onSite", "wayland"})
    ->Args({0, 0, 0, 0, 0})
    ->Args({0, 1, 0, 0, 0})
    ->Args({0, 0, 0, 0, 1})
    ->Args({1, 0, 0, 0, 0})
    ->Args({1, 1, 0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
// A fixed number of quiet ticks, for counting the main thread's instructions per tick under callgrind, which stay
// the same from run to run on a loaded machine where times do not.
BENCHMARK(monitoringTick)
    ->ArgNames({"inProcess", "busy", "days", "onSite", "wayland"})
    ->Args({1, 0, 0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
// Twenty minutes of ticks inside the hour-long session, with the saves they bring.
BENCHMARK(monitoringTick)
    ->ArgNames({"inProcess", "busy", "days", "onSite", "wayland"})
    ->Args({1, 0, 365, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200);

// One second of usage on a controlled site, as the runtime counts it from the front tab, over a user's history.
// The runtime's own saves are left scheduled; the store's benchmark measures them.
void usageSecond(benchmark::State &state)
{
    MonitoredRuntime monitored({.days = static_cast<int>(state.range(0))});
    if (monitored.failure) {
        state.SkipWithError(monitored.failure);
        return;
    }
    FocusRuntime &runtime = *monitored.runtime;
    const QUrl page(QString::fromLatin1(controlledPage));
    // The seconds stay within the hour of the runtime's clock, as the monitor's do: a second observed on another day
    // than the runtime's today would be a day change each second.
    const Date start = monitored.scheduler.now();
    qint64 second = 0;
    for (auto _ : state) {
        runtime.usage().recordObservedSecond(page, start.addingSeconds(static_cast<double>(second)));
        second = (second + 1) % 3600;
    }
    state.counters["records"] = static_cast<double>(runtime.activity().dayRecords.size());
}
BENCHMARK(usageSecond)->Arg(1)->Arg(30)->Arg(365)->ArgName("days")->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
