#include "browser-automation-test-support.h"
#include "headless-chromium.h"

#include "apple-events/apple-event-send-error.h"
#include "browser-monitoring/automation/browser-apple-event-client.h"
#include "browser-monitoring/automation/browser-automation.h"
#include "browser-monitoring/permission/executable-browser-launcher.h"
#include "devtools/chromium-devtools-transport.h"
#include "devtools/devtools-exchange.h"
#include "foundation/manual-scheduler.h"
#include "foundation/system-clock.h"
#include "foundation/timer-scheduler.h"
#include "running-applications/static-window-server.h"

#include <QElapsedTimer>
#include <QProcess>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

QUrl page(const char *title)
{
    return QUrl(u"data:text/html,%3Ctitle%3E"_s + QString::fromLatin1(title) + u"%3C%2Ftitle%3E"_s);
}

/// A child process that listens on a loopback port and either never answers or answers every request with a 404,
/// as some other service of a browser might. Only async-signal-safe calls run in the child.
class LoopbackListener {
public:
    explicit LoopbackListener(bool answers)
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(listener, 8) != 0)
            throw std::runtime_error("no listener");
        m_processIdentifier = ::fork();
        if (m_processIdentifier == 0) {
            static constexpr char notFound[]
                = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            for (;;) {
                const int connection = ::accept(listener, nullptr, nullptr);
                if (connection >= 0 && answers) {
                    char request[1024];
                    (void)::read(connection, request, sizeof request);
                    (void)::write(connection, notFound, sizeof notFound - 1);
                    ::close(connection);
                }
            }
        }
        ::close(listener);
    }
    ~LoopbackListener()
    {
        ::kill(m_processIdentifier, SIGKILL);
        ::waitpid(m_processIdentifier, nullptr, 0);
    }
    [[nodiscard]] qint32 processIdentifier() const { return m_processIdentifier; }

private:
    pid_t m_processIdentifier = 0;
};

/// Chromium's processes as the app lists them, set by hand: only the processes a test names, each a browser's
/// main process of the user's session.
class ListedChromiumProcesses final : public RunningApplications {
public:
    QList<qint32> processIdentifiers;

    QList<RunningApplication> applications(const QStringList &executableNames) const override
    {
        QList<RunningApplication> listed;
        if (executableNames.contains(u"chromium"_s)) {
            for (const qint32 processIdentifier : processIdentifiers)
                listed.append(*application(processIdentifier));
        }
        return listed;
    }
    std::optional<RunningApplication> application(qint32 processIdentifier) const override
    {
        if (!processIdentifiers.contains(processIdentifier))
            return std::nullopt;
        return RunningApplication {.processIdentifier = processIdentifier,
            .executableName = u"chromium"_s,
            .launchTime = 1,
            .activationPolicy = ActivationPolicy::Regular};
    }
    std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
    bool isTerminated(const RunningApplication &application) const override
    {
        return !processIdentifiers.contains(application.processIdentifier);
    }
    std::optional<QStringList> readLaunchArguments(qint32 processIdentifier) const override
    {
        if (!processIdentifiers.contains(processIdentifier))
            return std::nullopt;
        return QStringList {u"chromium"_s};
    }
    std::optional<QStringList> readLaunchEnvironment(qint32) const override { return std::nullopt; }
};

/// One headless Chromium for the whole suite: starting it is the slow part.
class ChromiumDevToolsTransportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!HeadlessChromium::isInstalled())
            return;
        s_chromium = new HeadlessChromium(page("First"));
    }
    static void TearDownTestSuite()
    {
        delete s_chromium;
        s_chromium = nullptr;
    }

    void SetUp() override
    {
        if (!s_chromium) {
            if (HeadlessChromium::isRequired())
                FAIL() << "Chromium is not installed";
            GTEST_SKIP() << "Chromium is not installed";
        }
    }

    [[nodiscard]] BrowserAppleEventClient client(qint32 processIdentifier, TimeInterval seconds = 10.0)
    {
        return BrowserAppleEventClient::withTimeout(
            m_transport, m_clock, processIdentifier, SupportedBrowser::GoogleChrome, seconds);
    }

    static inline HeadlessChromium *s_chromium = nullptr;
    TimerScheduler m_scheduler;
    SystemClock m_clock;
    ChromiumDevToolsTransport m_transport {m_scheduler, m_clock};
};

TEST_F(ChromiumDevToolsTransportTest, readsWindowsAndTabsAndRedirectsOneTab)
{
    const qint32 chromium = s_chromium->processIdentifier();
    EXPECT_EQ(resultOf(m_transport.determinePermissionToAutomate(chromium, 10.0, {})), 0);

    const QString second = s_chromium->openTab(page("Second"));
    ASSERT_FALSE(second.isEmpty());
    EXPECT_GE(resultOf(client(chromium).windowCount({})), 1);
    // The tab opened last is the front one.
    EXPECT_EQ(resultOf(client(chromium).activeTabURL({})), page("Second"));

    // The title comes once the page has loaded.
    QList<BrowserTabRow> rows;
    ASSERT_TRUE(runEventLoopUntil([&] {
        rows = resultOf(client(chromium).tabRows({}));
        return std::ranges::any_of(rows, [](const BrowserTabRow &row) { return row.title == u"Second"_s; });
    }));
    const auto secondRow
        = std::ranges::find_if(rows, [&](const BrowserTabRow &row) { return row.address.tabID == second; });
    ASSERT_NE(secondRow, rows.end());
    EXPECT_EQ(secondRow->title, u"Second"_s);
    EXPECT_EQ(secondRow->url, page("Second"));
    EXPECT_TRUE(secondRow->address.windowID);
    EXPECT_EQ(secondRow->address.processIdentifier, chromium);
    EXPECT_TRUE(std::ranges::any_of(rows, [](const BrowserTabRow &row) { return row.url == page("First"); }));

    // A tab that no longer shows what we read is left alone.
    const auto moved = automationErrorOf(client(chromium).redirect(secondRow->address, page("Other"), page("X"), {}));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->errorCase(), BrowserAutomationError::Case::TabNotFound);

    resultOf(client(chromium).redirect(secondRow->address, page("Second"), page("Redirected"), {}));
    ASSERT_TRUE(runEventLoopUntil([&] {
        const auto urls = s_chromium->tabURLs();
        return urls && urls->contains(page("Redirected").toString(QUrl::FullyEncoded));
    }));
    const QList<BrowserTabRow> after = resultOf(client(chromium).tabRows({}));
    EXPECT_TRUE(std::ranges::any_of(
        after, [&](const BrowserTabRow &row) { return row.address.tabID == second && row.url == page("Redirected"); }));
}

// The browser's own pages say whether one of its windows has the keyboard, and asking changes nothing of what the
// listing reads.
TEST_F(ChromiumDevToolsTransportTest, saysWhetherOneOfItsWindowsHasTheKeyboard)
{
    const qint32 chromium = s_chromium->processIdentifier();
    const QUrl front = resultOf(client(chromium).activeTabURL({})).value_or(QUrl());
    const bool isFrontmost = resultOf(client(chromium).isFrontmost({}));
    // A headless browser hands its page the focus that a window with the keyboard has.
    EXPECT_TRUE(isFrontmost);
    EXPECT_EQ(resultOf(client(chromium).activeTabURL({})), front);
    EXPECT_GE(resultOf(client(chromium).windowCount({})), 1);
}

TEST_F(ChromiumDevToolsTransportTest, aProcessWithoutAnEndpointNeedsConsentOnceItIsNoLongerStartingAndAGoneOneIsNotFound)
{
    QProcess other;
    other.start(u"sleep"_s, {u"60"_s});
    ASSERT_TRUE(other.waitForStarted());
    const auto pid = static_cast<qint32>(other.processId());

    // A young process is given until the deadline to open its endpoint; without one by then it is still starting
    // (a browser may open it many seconds late), which a later look tells apart from missing access.
    EXPECT_EQ(resultOf(m_transport.determinePermissionToAutomate(pid, 0.3, {})), -600);
    // The first process of the system has run for long and has no endpoint of a browser.
    EXPECT_EQ(resultOf(m_transport.determinePermissionToAutomate(1, 0.3, {})), -1744);
    const auto refused = automationErrorOf(client(pid, 0.3).windowCount({}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->number(), -1744);
    EXPECT_EQ(refused->text(), ChromiumDevToolsTransport::needsAccessMessage());

    other.kill();
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_EQ(resultOf(m_transport.determinePermissionToAutomate(pid, 1.0, {})), -600);
    const auto gone = automationErrorOf(client(pid).windowCount({}));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->number(), -600);
}

TEST_F(ChromiumDevToolsTransportTest, anEndpointThatNeverAnswersTimesOutAndAnotherServiceIsNoEndpoint)
{
    const LoopbackListener silent(false);
    const auto timedOut = automationErrorOf(client(silent.processIdentifier(), 0.5).windowCount({}));
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->number(), -1712);
    EXPECT_THROW((void)resultOf(m_transport.determinePermissionToAutomate(silent.processIdentifier(), 0.5, {})),
        AppleEventSendError);

    const LoopbackListener other(true);
    // A young process is waited for until the deadline, and a service that is no endpoint leaves it still starting;
    // the time is generous only for a busy machine.
    EXPECT_EQ(resultOf(m_transport.determinePermissionToAutomate(other.processIdentifier(), 3.0, {})), -600);
}

TEST_F(ChromiumDevToolsTransportTest, aStartingProcessHoldsUpNoScanWhileAPermissionCheckWaitsForIt)
{
    // Time stands still unless the test moves it: any wait for the starting process would never end by itself.
    ManualScheduler scheduler;
    const auto transport = std::make_shared<ChromiumDevToolsTransport>(scheduler, scheduler);
    const auto applications = std::make_shared<ListedChromiumProcesses>();
    BrowserAutomation automation(BrowserAutomationServices {.transport = transport,
                                     .windowServer = std::make_shared<StaticWindowServer>(),
                                     .applications = applications,
                                     .isApplicationInstalled = [](const QString &) { return true; },
                                     .launcher = std::make_shared<ExecutableBrowserLauncher>()},
        scheduler);
    const qint32 chromium = s_chromium->processIdentifier();
    QProcess starting;
    starting.start(u"sleep"_s, {u"60"_s});
    ASSERT_TRUE(starting.waitForStarted());
    const auto startingProcess = static_cast<qint32>(starting.processId());

    // Listed before the browser and after it: neither order makes the browser's listing wait.
    for (const QList<qint32> &order : {QList {startingProcess, chromium}, QList {chromium, startingProcess}}) {
        SCOPED_TRACE(order.constFirst() == chromium ? "browser first" : "starting process first");
        applications->processIdentifiers = order;
        const BrowserTabScan scan = resultOf(automation.scanTabs(SupportedBrowser::GoogleChrome, {}));
        EXPECT_FALSE(scan.tabs.isEmpty());
        EXPECT_TRUE(std::ranges::all_of(
            scan.tabs, [&](const BrowserTabRow &row) { return row.address.processIdentifier == chromium; }));
        EXPECT_TRUE(scan.failures.isEmpty());
    }

    // Alone it lacks nothing yet: no tabs, and no missing access to report.
    applications->processIdentifiers = {startingProcess};
    const BrowserTabScan alone = resultOf(automation.scanTabs(SupportedBrowser::GoogleChrome, {}));
    EXPECT_TRUE(alone.tabs.isEmpty());
    EXPECT_TRUE(alone.failures.isEmpty());

    // A permission check, as after launching a browser, gives it until the deadline to open its endpoint; at the
    // deadline it is still starting.
    auto outcome = std::make_shared<detail::CapturedOutcome<qint32>>();
    auto check = detail::capture(transport->determinePermissionToAutomate(startingProcess, 1.0, {}), outcome);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome->isDone);
    TimeInterval waited = 0;
    while (!outcome->isDone && waited < 2.0) {
        scheduler.advance(0.1);
        waited += 0.1;
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(outcome->isDone);
    ASSERT_FALSE(outcome->error);
    EXPECT_EQ(outcome->value, -600);
    EXPECT_GE(waited, 0.85);
    starting.kill();
    EXPECT_TRUE(starting.waitForFinished());
}

/// Waits on the exchange as a call of the transport does.
QCoro::Task<int> awaitExchange(std::shared_ptr<DevToolsExchange<int>> exchange)
{
    co_return co_await exchange->wait();
}

TEST(DevToolsExchange, aCancellationBeforeTheWaiterRunsWinsOverAnAnswerThatCameFirst)
{
    TimerScheduler scheduler;
    for (const bool cancelsAfterTheAnswer : {false, true}) {
        SCOPED_TRACE(cancelsAfterTheAnswer ? "cancelled after the answer came" : "not cancelled");
        const CancellationToken token;
        auto exchange = std::make_shared<DevToolsExchange<int>>();
        exchange->arm(scheduler, 10.0, token, [] { return std::make_exception_ptr(CancelledError {}); });
        auto outcome = std::make_shared<detail::CapturedOutcome<int>>();
        auto waiting = detail::capture(awaitExchange(exchange), outcome);
        exchange->succeed(7);
        if (cancelsAfterTheAnswer)
            token.cancel();
        ASSERT_TRUE(runEventLoopUntil([&] { return outcome->isDone; }));
        if (cancelsAfterTheAnswer) {
            ASSERT_TRUE(outcome->error);
            EXPECT_THROW(std::rethrow_exception(outcome->error), CancelledError);
        } else {
            EXPECT_EQ(outcome->value, 7);
        }
    }
}

TEST(ChromiumDevToolsTransportLifetime, aTransportThatGoesWithACallUnderWayEndsTheCallCancelledWithoutComingBack)
{
    // The endpoint never answers, so the call is still waiting for it when its transport goes, as at quit.
    const LoopbackListener silent(false);
    TimerScheduler scheduler;
    SystemClock clock;
    auto transport = std::make_unique<ChromiumDevToolsTransport>(scheduler, clock);
    auto outcome = std::make_shared<detail::CapturedOutcome<qint32>>();
    auto check
        = detail::capture(transport->determinePermissionToAutomate(silent.processIdentifier(), 30.0, {}), outcome);
    QElapsedTimer sent;
    sent.start();
    while (sent.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(outcome->isDone);
    transport.reset();
    ASSERT_TRUE(runEventLoopUntil([&] { return outcome->isDone; }));
    ASSERT_TRUE(outcome->error);
    EXPECT_THROW(std::rethrow_exception(outcome->error), CancelledError);
}

} // namespace

} // namespace quorvane::testing
