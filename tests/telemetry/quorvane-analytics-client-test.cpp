/*
 * Runs the analytics client against a local capture server and a scheduler whose time is moved by
 * hand, and checks what is posted, when, and what becomes of failures, opt-outs and crash reports.
 * Two things drive a test: scheduler.advance() makes flushes, deadlines and retries due, and the
 * event loop carries requests and answers, so tests alternate between the two. Configuration
 * changes come before start(). The tests that install crash handlers do so in child processes and
 * judge the report file or the exit code.
 */
#include "event-loop.h"

#include "analytics-capture-server.h"

#include "telemetry/analytics/quorvane-analytics-client.h"
#include "telemetry/analytics/quorvane-analytics-crash-capture.h"

#include "foundation/manual-scheduler.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qt-printers.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace quorvane;
using namespace quorvane::testing;
using namespace Qt::StringLiterals;

namespace {

Json toJson(const AnalyticsJson &json)
{
    // The server parses with a JSON type of its own, so a value is taken across as text before it
    // is compared with the client's type.
    return parseJson(json.dump());
}

Json object(std::initializer_list<std::pair<const char *, Json>> entries)
{
    Json result = Json::object();
    for (const auto &[key, value] : entries)
        result[key] = value;
    return result;
}

class AnalyticsClient : public ::testing::Test {
protected:
    AnalyticsClient()
    {
        configuration.projectToken = u"test-project-token"_s;
        configuration.host = QUrl(QString::fromStdString(server.origin()));
    }

    QuorvaneAnalyticsClient &start()
    {
        // The scheduler serves as both time arguments, so timestamps and due calls move together.
        // A second start() builds the new client before the old one is destroyed, since the
        // assignment comes after the construction.
        client = std::make_unique<QuorvaneAnalyticsClient>(configuration, scheduler, scheduler);
        return *client;
    }

    /// Waits until the server has `count` requests and the client has dealt with the last answer.
    void waitForRequests(std::size_t count)
    {
        ASSERT_TRUE(runEventLoopUntil([&] { return server.requestCount() >= count; }));
        // Nothing advances the scheduler during this wait, so an open request keeps its deadline
        // exactly one full requestTimeout away. An answer either ends the sending or puts a retry
        // delay in place of the deadline, and both fulfil this condition. It needs the two
        // durations to differ.
        ASSERT_TRUE(runEventLoopUntil([&] { return !client->isSending() || scheduler.nextDueIn() != deadlineLeft(); }));
        drainEventLoop();
    }

    /// While a request waits for its answer, the next due call is its deadline.
    [[nodiscard]] std::optional<TimeInterval> deadlineLeft() const { return configuration.requestTimeout; }

    [[nodiscard]] Json requestJson(std::size_t index) const { return toJson(server.requests().at(index).json()); }

    [[nodiscard]] QStringList deliveredEvents() const
    {
        QStringList names;
        for (const AnalyticsJson &entry : server.deliveredEntries())
            names.append(QString::fromStdString(entry.at("event").get<std::string>()));
        return names;
    }

    // Members are destroyed in reverse order, so the client goes first, while the server and the
    // scheduler it uses still exist.
    AnalyticsCaptureServer server;
    ManualScheduler scheduler {Date::fromUnixSeconds(1741064767.0)};
    QuorvaneAnalyticsConfiguration configuration;
    std::unique_ptr<QuorvaneAnalyticsClient> client;
};

TEST_F(AnalyticsClient, postsABatchWithTheDocumentedJson)
{
    QuorvaneAnalyticsClient &analytics = start();
    analytics.registerSuperProperties(object({{"platform", "macos"}, {"event_version", 1}}));
    analytics.capture(u"control_deleted"_s, object({{"surface", "controls"}, {"event_version", 2}}));
    // The flush is due 30 s after the first capture: 1.5 + 28.0 is 29.5 s and sends nothing, and
    // the last 0.5 s reaches it. The 1.5 s also shows in the identify entry, stamped 05:06:08.500
    // against 05:06:07.000 for the capture, while sent_at is 05:06:37.
    scheduler.advance(1.5);
    analytics.identify(u"user-1"_s, Json::object(), object({{"macos_first_observed_at", "2025-03-04T05:06:07Z"}}));
    analytics.screen(u"home"_s, object({{"surface", "home"}}));
    analytics.setPersonProperties(object({{"social_connection_count", 2}}));
    EXPECT_EQ(analytics.queuedCount(), 4);
    scheduler.advance(28.0);
    EXPECT_EQ(server.requestCount(), 0u) << "the flush interval has not passed yet";
    scheduler.advance(0.5);
    waitForRequests(1);

    ASSERT_EQ(server.requestCount(), 1u);
    const AnalyticsRequest request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/batch");
    EXPECT_EQ(request.contentType, "application/json");
    const Json body = requestJson(0);
    EXPECT_EQ(body.at("api_key"), Json("test-project-token"));
    EXPECT_EQ(body.at("sent_at"), Json("2025-03-04T05:06:37.000Z"));
    const Json &batch = body.at("batch");
    ASSERT_EQ(batch.size(), 4u);

    const Json &captured = batch.at(0);
    EXPECT_EQ(captured.at("event"), Json("control_deleted"));
    EXPECT_EQ(captured.at("timestamp"), Json("2025-03-04T05:06:07.000Z"));
    EXPECT_EQ(captured.at("properties"), object({{"platform", "macos"}, {"event_version", 2}, {"surface", "controls"}}))
        << "the event's own properties win over super properties";
    EXPECT_EQ(captured.at("process_person_profile"), Json(false));
    EXPECT_TRUE(parseUuid(toQString(captured.at("uuid").get<std::string>())));
    const Json anonymousID = captured.at("distinct_id");

    const Json &identify = batch.at(1);
    EXPECT_EQ(identify.at("event"), Json("$identify"));
    EXPECT_EQ(identify.at("distinct_id"), Json("user-1"));
    EXPECT_EQ(identify.at("timestamp"), Json("2025-03-04T05:06:08.500Z"));
    // This is the link between the two ids: the event is sent under user-1 and names the anonymous
    // id used until then.
    EXPECT_EQ(identify.at("properties").at("anonymous_id"), anonymousID);
    EXPECT_EQ(identify.at("set_once"), object({{"macos_first_observed_at", "2025-03-04T05:06:07Z"}}));
    EXPECT_FALSE(identify.contains("set"));
    EXPECT_EQ(identify.at("process_person_profile"), Json(true));

    const Json &screen = batch.at(2);
    EXPECT_EQ(screen.at("event"), Json("$screen"));
    EXPECT_EQ(screen.at("distinct_id"), Json("user-1"));
    EXPECT_EQ(screen.at("properties"),
        object({{"platform", "macos"}, {"event_version", 1}, {"surface", "home"}, {"screen_name", "home"}}));

    const Json &person = batch.at(3);
    EXPECT_EQ(person.at("event"), Json("$set"));
    EXPECT_EQ(person.at("set"), object({{"social_connection_count", 2}}));
    EXPECT_EQ(analytics.queuedCount(), 0);
}

TEST_F(AnalyticsClient, fullBatchesLeaveAtOnceAndTheRestAtTheFlushInterval)
{
    QuorvaneAnalyticsClient &analytics = start();
    for (int index = 0; index < 25; ++index)
        analytics.capture(u"event_%1"_s.arg(index), Json::object());
    // Twenty captures fill a batch, which leaves without any advance of the scheduler. The other
    // five wait for the 30 s interval and arrive in the second request, with event_24 as the last.
    waitForRequests(1);
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(requestJson(0).at("batch").size(), 20u);
    EXPECT_EQ(analytics.queuedCount(), 5);
    scheduler.advance(30.0);
    waitForRequests(2);
    EXPECT_EQ(requestJson(1).at("batch").size(), 5u);
    EXPECT_EQ(deliveredEvents().size(), 25);
    EXPECT_EQ(deliveredEvents().last(), u"event_24"_s);
}

TEST_F(AnalyticsClient, failedBatchIsRetriedLaterWithTheSameEntries)
{
    server.queueStatuses({500});
    QuorvaneAnalyticsClient &analytics = start();
    analytics.capture(u"first"_s, Json::object());
    analytics.flush();
    waitForRequests(1);
    EXPECT_TRUE(analytics.isSending()) << "the batch waits for its retry";
    EXPECT_EQ(scheduler.nextDueIn(), configuration.retryDelay);
    // Queued during the retry wait, so it must not slip into the batch being repeated; it leaves
    // later with the flush interval, in a third request.
    analytics.capture(u"second"_s, Json::object());

    scheduler.advance(configuration.retryDelay - 0.1);
    drainEventLoop();
    EXPECT_EQ(server.requestCount(), 1u) << "retried before its wait was over";
    scheduler.advance(0.1);
    waitForRequests(2);

    const Json first = requestJson(0).at("batch");
    const Json retried = requestJson(1).at("batch");
    EXPECT_EQ(retried, first) << "a retry sends exactly the entries that failed";
    EXPECT_FALSE(analytics.isSending());
    scheduler.advance(30.0);
    waitForRequests(3);
    // Three requests were posted, yet first is listed once, because the server counts no entries
    // from the request it answered with 500.
    EXPECT_EQ(deliveredEvents(), (QStringList {u"first"_s, u"second"_s}));
}

TEST_F(AnalyticsClient, answersDecideBetweenRetryAndGivingUp)
{
    // The 408, 429 and 5xx answers here are retried, while 400 and 401 end the batch just as 200
    // and 202 do. Three failures in a row make one attempt and two retries, after which the batch
    // is given up.
    const struct {
        const char *name;
        std::vector<int> statuses;
        std::size_t attempts;
    } cases[] = {
        {"delivered at once", {200}, 1},
        {"accepted with 202", {202}, 1},
        {"bad request is not retried", {400}, 1},
        {"unauthorised is not retried", {401}, 1},
        {"rate limited is retried", {429, 200}, 2},
        {"two retries at most", {500, 503, 502}, 3},
        {"timeout answer is retried", {408, 200}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsCaptureServer caseServer;
        caseServer.queueStatuses(c.statuses);
        ManualScheduler caseScheduler;
        QuorvaneAnalyticsConfiguration caseConfiguration = configuration;
        caseConfiguration.host = QUrl(QString::fromStdString(caseServer.origin()));
        QuorvaneAnalyticsClient analytics(caseConfiguration, caseScheduler, caseScheduler);
        analytics.capture(u"only"_s, Json::object());
        analytics.flush();
        for (std::size_t attempt = 1; attempt <= c.attempts; ++attempt) {
            ASSERT_TRUE(runEventLoopUntil([&] { return caseServer.requestCount() >= attempt; }));
            // The advance below must not come before the answer is handled, or it would count
            // against the open request's deadline instead of the retry delay.
            ASSERT_TRUE(runEventLoopUntil([&] {
                return !analytics.isSending() || caseScheduler.nextDueIn() != caseConfiguration.requestTimeout;
            }));
            // Each retry waits twice as long as the one before.
            caseScheduler.advance(caseConfiguration.retryDelay * (1 << (attempt - 1)));
        }
        caseScheduler.advance(600.0);
        drainEventLoop();
        EXPECT_EQ(caseServer.requestCount(), c.attempts);
        EXPECT_FALSE(analytics.isSending());
    }
}

TEST_F(AnalyticsClient, unansweredRequestIsAbandonedAtItsDeadlineAndRetried)
{
    server.holdRequests();
    QuorvaneAnalyticsClient &analytics = start();
    analytics.capture(u"slow"_s, Json::object());
    analytics.flush();
    ASSERT_TRUE(runEventLoopUntil([&] { return server.heldRequestCount() == 1; }));
    // The server keeps the request unanswered, so the client's own deadline ends it and the retry
    // delay becomes the next due call.
    scheduler.advance(configuration.requestTimeout);
    drainEventLoop();
    EXPECT_EQ(scheduler.nextDueIn(), configuration.retryDelay);
    server.releaseHeldRequests();
    scheduler.advance(configuration.retryDelay);
    ASSERT_TRUE(runEventLoopUntil([&] { return server.deliveredEntries().size() == 2; }));
    EXPECT_EQ(deliveredEvents(), (QStringList {u"slow"_s, u"slow"_s}))
        << "the abandoned attempt may still arrive; the entry's uuid lets the service drop the copy";
}

TEST_F(AnalyticsClient, optingOutSendsNothingMore)
{
    QuorvaneAnalyticsClient &analytics = start();
    analytics.capture(u"before"_s, Json::object());
    analytics.addExceptionStep(u"step"_s, Json::object());
    // Opting out empties the queue and the recorded steps, and the calls below add nothing that
    // could be sent. identify still has one effect: the id is remembered, so the exception
    // captured after opting in carries user-1.
    analytics.optOut();
    EXPECT_EQ(analytics.queuedCount(), 0);
    analytics.capture(u"while_out"_s, Json::object());
    analytics.captureException({u"QuorvaneTelemetry.error"_s, 1, u"code"_s}, Json::object());
    analytics.screen(u"home"_s, Json::object());
    analytics.identify(u"user-1"_s, object({{"a", 1}}), Json::object());
    analytics.setPersonProperties(object({{"a", 1}}));
    analytics.flush();
    scheduler.advance(3600.0);
    drainEventLoop();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(analytics.queuedCount(), 0);

    analytics.optIn();
    analytics.captureException({u"QuorvaneTelemetry.error"_s, 7, u"code"_s}, Json::object());
    // user-1 is already the current id, yet this still queues an $identify, because the one made
    // while opted out was never announced.
    analytics.identify(u"user-1"_s, Json::object(), Json::object());
    analytics.flush();
    waitForRequests(1);
    const Json batch = requestJson(0).at("batch");
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch.at(0).at("event"), Json("$exception"));
    EXPECT_EQ(batch.at(0).at("distinct_id"), Json("user-1")) << "the identity was kept while opted out";
    EXPECT_EQ(batch.at(0).at("properties").at("exception_steps"), Json::array()) << "steps went with the opt-out";
    EXPECT_EQ(batch.at(1).at("event"), Json("$identify")) << "a user identified while opted out is announced later";
}

TEST_F(AnalyticsClient, optingOutAbandonsTheBatchUnderWay)
{
    server.holdRequests();
    // The held request will be answered with 500, an answer that would otherwise lead to a retry;
    // the hour of scheduler time after opting out shows that none is left.
    server.queueStatuses({500});
    QuorvaneAnalyticsClient &analytics = start();
    analytics.capture(u"in_flight"_s, Json::object());
    analytics.flush();
    ASSERT_TRUE(runEventLoopUntil([&] { return server.heldRequestCount() == 1; }));
    analytics.optOut();
    EXPECT_FALSE(analytics.isSending());
    server.releaseHeldRequests();
    ASSERT_TRUE(runEventLoopUntil([&] { return server.requestCount() == 1; }));
    scheduler.advance(3600.0);
    drainEventLoop();
    EXPECT_EQ(server.requestCount(), 1u) << "the failed batch was not retried after opting out";
}

TEST_F(AnalyticsClient, startsOptedOutWhenConfiguredSo)
{
    configuration.startsOptedOut = true;
    QuorvaneAnalyticsClient &analytics = start();
    EXPECT_TRUE(analytics.isOptedOut());
    analytics.capture(u"ignored"_s, Json::object());
    EXPECT_EQ(analytics.queuedCount(), 0);
}

TEST_F(AnalyticsClient, aFullQueueDropsItsOldestEntries)
{
    // A flushAt of 1000 keeps the queue from being sent while it fills, and a batch size of 200
    // lets the rest go in one request. With room for 100, 105 captures push out event_0 to
    // event_4.
    configuration.flushAt = 1000;
    configuration.maxBatchSize = 200;
    QuorvaneAnalyticsClient &analytics = start();
    for (int index = 0; index < 105; ++index)
        analytics.capture(u"event_%1"_s.arg(index), Json::object());
    EXPECT_EQ(analytics.queuedCount(), 100);
    analytics.flush();
    waitForRequests(1);
    const QStringList delivered = deliveredEvents();
    ASSERT_EQ(delivered.size(), 100);
    EXPECT_EQ(delivered.first(), u"event_5"_s);
}

TEST_F(AnalyticsClient, resetStartsANewAnonymousPersonWithoutSuperProperties)
{
    QuorvaneAnalyticsClient &analytics = start();
    const QString firstAnonymous = analytics.distinctID();
    analytics.registerSuperProperties(object({{"platform", "macos"}}));
    analytics.identify(u"user-1"_s, Json::object(), Json::object());
    analytics.identify(u"user-1"_s, Json::object(), Json::object());
    EXPECT_EQ(analytics.queuedCount(), 1) << "identifying the same user again adds nothing";
    analytics.reset();
    EXPECT_NE(analytics.distinctID(), firstAnonymous);
    EXPECT_NE(analytics.distinctID(), u"user-1"_s);
    analytics.capture(u"after_reset"_s, Json::object());
    analytics.flush();
    waitForRequests(1);
    // The capture was queued last, so back() finds it whatever precedes it in the batch. Its empty
    // properties show that reset removed the registered platform, so a caller that wants super
    // properties has to register them again.
    const Json last = requestJson(0).at("batch").back();
    EXPECT_EQ(last.at("distinct_id"), Json(analytics.distinctID()));
    EXPECT_EQ(last.at("properties"), Json::object());
    EXPECT_EQ(last.at("process_person_profile"), Json(false));
}

TEST_F(AnalyticsClient, exceptionReportsCarryTheLatestStepsWithinTheirBudget)
{
    configuration.exceptionStepsByteLimit = 300;
    QuorvaneAnalyticsClient &analytics = start();
    for (int index = 0; index < 10; ++index)
        analytics.addExceptionStep(u"step_%1"_s.arg(index), object({{"surface", "home"}}));
    analytics.captureException(
        {u"QuorvaneTelemetry.decodingerror"_s, 3, u"missing_key"_s}, object({{"operation", "load"}}));
    analytics.flush();
    waitForRequests(1);
    const Json properties = requestJson(0).at("batch").at(0).at("properties");
    EXPECT_EQ(properties.at("exception_domain"), Json("QuorvaneTelemetry.decodingerror"));
    EXPECT_EQ(properties.at("exception_code"), Json(3));
    EXPECT_EQ(properties.at("exception_description"), Json("missing_key"));
    EXPECT_EQ(properties.at("operation"), Json("load"));
    const Json steps = properties.at("exception_steps");
    ASSERT_FALSE(steps.empty());
    // The budget counts the steps' own text. As an array, n steps add n - 1 commas and 2 brackets,
    // which is n + 1 bytes: 3 steps may take 300 + 4.
    EXPECT_LE(dumpJson(steps).size(), 300u + steps.size() + 1) << "the kept steps fit the budget";
    EXPECT_EQ(steps.back().at("message"), Json("step_9"));
    EXPECT_NE(steps.front().at("message"), Json("step_0")) << "the oldest steps gave way";
}

TEST_F(AnalyticsClient, callsFromOtherThreadsAreDeliveredByTheOwnerThread)
{
    QuorvaneAnalyticsClient &analytics = start();
    std::thread worker([&] {
        for (int index = 0; index < 20; ++index)
            analytics.capture(u"from_worker"_s, Json::object());
    });
    // Joining first means the captures are complete before this thread runs its event loop in the
    // wait below. Twenty entries fill a batch, so no scheduler time is needed.
    worker.join();
    waitForRequests(1);
    EXPECT_EQ(deliveredEvents().size(), 20);
}

TEST_F(AnalyticsClient, destroyingTheClientMidRequestEndsCleanly)
{
    server.holdRequests();
    for (const bool waitsForTheServer : {false, true}) {
        SCOPED_TRACE(waitsForTheServer ? "while the server holds the request" : "before the request leaves");
        QuorvaneAnalyticsClient &analytics = start();
        analytics.capture(u"in_flight"_s, Json::object());
        analytics.flush();
        if (waitsForTheServer) {
            ASSERT_TRUE(runEventLoopUntil([&] { return server.heldRequestCount() == 1; }));
        }
        // This resets the unique_ptr and so destroys the client; it is not the client's own
        // reset(). The analytics reference must not be used after it.
        client.reset();
        drainEventLoop();
        EXPECT_EQ(scheduler.pendingCount(), 0u) << "the request's deadline went with the client";
    }
    // Answers and due calls that come now would have to find a client that no longer exists, so
    // this stretch checks that nothing still calls into it.
    server.releaseHeldRequests();
    scheduler.advance(3600.0);
    drainEventLoop();
}

TEST_F(AnalyticsClient, refusesToSendInTheClear)
{
    // Plain http to a remote host, another scheme, a URL with user information and text that is no
    // URL are refused, and the entry is dropped at capture instead of waiting in the queue.
    for (const QString &host :
        {u"http://analytics.example.com"_s, u"ftp://127.0.0.1"_s, u"https://user@example.com"_s, u"not a url"_s}) {
        SCOPED_TRACE(host.toStdString());
        configuration.host = QUrl(host);
        QuorvaneAnalyticsClient analytics(configuration, scheduler, scheduler);
        analytics.capture(u"dropped"_s, Json::object());
        EXPECT_EQ(analytics.queuedCount(), 0);
    }
    // Https hosts and plain http to loopback names and addresses are allowed. The configuration is
    // asked directly, so no client tries to reach these hosts.
    for (const QString &host : {u"https://analytics.example.com"_s, u"http://localhost:1"_s, u"http://[::1]:1"_s}) {
        SCOPED_TRACE(host.toStdString());
        configuration.host = QUrl(host);
        EXPECT_TRUE(configuration.hasAllowedHost());
    }
}

class AnalyticsCrashCapture : public ::testing::Test {
protected:
    QTemporaryDir directory;
    QString reportPath = directory.filePath(u"crash.json"_s);
};

class AnalyticsClientCrashReports : public AnalyticsClient {
protected:
    QTemporaryDir directory;
    QString reportPath = directory.filePath(u"crash.json"_s);
};

TEST_F(AnalyticsCrashCapture, aReportLeftBehindIsSentOnceByTheNextLaunch)
{
    {
        QFile file(reportPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"kind":"signal","type":"sigsegv","signal":11,"crashed_at_unix":1741064767})");
    }
    // Taking a report also removes its file, which is why the second take finds none.
    const auto report = QuorvaneAnalyticsCrashCapture::takePendingReport(reportPath);
    ASSERT_TRUE(report);
    EXPECT_EQ(
        *report, (QuorvaneAnalyticsCrashReport {u"signal"_s, u"sigsegv"_s, 11, Date::fromUnixSeconds(1741064767)}));
    EXPECT_FALSE(QFile::exists(reportPath));
    EXPECT_EQ(QuorvaneAnalyticsCrashCapture::takePendingReport(reportPath), std::nullopt);
}

TEST_F(AnalyticsCrashCapture, anUnreadableReportIsSetAsideNotLost)
{
    {
        QFile file(reportPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"kind":"sig)");
    }
    EXPECT_EQ(QuorvaneAnalyticsCrashCapture::takePendingReport(reportPath), std::nullopt);
    EXPECT_FALSE(QFile::exists(reportPath));
    // The text breaks off inside a string and cannot be parsed. The report ends up under the same
    // name with .unreadable added, so the next launch does not meet it again and the file stays
    // available.
    EXPECT_TRUE(QFile::exists(reportPath + u".unreadable"_s));
}

TEST_F(AnalyticsCrashCapture, anUncaughtExceptionLeavesAReportOfItsTypeOnly)
{
    // A forked child shares this fixture's report path; it touches no other thread's state before it dies.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString path = reportPath;
    // The statement runs in a forked child, so its handlers never reach this process; the report
    // file is what comes back. The empty pattern accepts whatever the child prints.
    EXPECT_DEATH(
        {
            QuorvaneAnalyticsCrashCapture::install(path);
            QuorvaneAnalyticsCrashCapture::setArmed(true);
            // Thrown on a thread of its own, so that nothing catches it on the way to terminate.
            std::thread([] { throw std::out_of_range("https://example.com/private?token=abc"); }).join();
        },
        "");
    const auto report = QuorvaneAnalyticsCrashCapture::takePendingReport(path);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, u"uncaught_exception"_s);
    EXPECT_EQ(report->type, u"out_of_range"_s);
    // Although the child dies, no signal number is recorded: the report comes from the exception
    // and gives its type without the std:: prefix.
    EXPECT_EQ(report->signal, std::nullopt);

    EXPECT_DEATH(
        {
            QuorvaneAnalyticsCrashCapture::install(path);
            QuorvaneAnalyticsCrashCapture::setArmed(false);
            std::thread([] { throw std::out_of_range("disarmed"); }).join();
        },
        "");
    EXPECT_EQ(QuorvaneAnalyticsCrashCapture::takePendingReport(path), std::nullopt) << "opted out: no report";
}

/// In a child process, because a client that captures crashes installs process-wide handlers.
TEST_F(AnalyticsClientCrashReports, theNextLaunchSendsTheReportUnlessOptedOut)
{
    // The threadsafe style makes the child start the test binary again and run this test from its
    // beginning, so the child gets its own server, scheduler and folder rather than a forked copy
    // of them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto writeReport = [this] {
        QFile file(reportPath);
        return file.open(QIODevice::WriteOnly)
            && file.write(R"({"kind":"signal","type":"sigsegv","signal":11,"crashed_at_unix":1741064767})") > 0;
    };
    // The child ends with _Exit, which skips the destructor of its own fixture, and so of its folder.
    const auto leave = [this](int code) {
        directory.remove();
        std::_Exit(code);
    };
    // The parent looks at the exit code, so a failed check in the child prints its name and leaves
    // with 1, which does not match the expected 0.
    const auto check = [&leave](bool condition, const char *what) {
        if (!condition) {
            std::fprintf(stderr, "failed: %s\n", what);
            leave(1);
        }
    };
    // The first client starts opted out: it takes the report away without queueing it, so the file
    // has to be written again for the second. That client queues an $exception at its start,
    // without a call from the test, and sends it once the flush interval has passed.
    EXPECT_EXIT(
        {
            configuration.capturesCrashes = true;
            configuration.crashReportPath = reportPath;

            check(writeReport(), "write report");
            configuration.startsOptedOut = true;
            check(start().queuedCount() == 0, "opted out sends nothing");
            check(!QFile::exists(reportPath), "report consumed");

            check(writeReport(), "write report again");
            configuration.startsOptedOut = false;
            QuorvaneAnalyticsClient &analytics = start();
            check(analytics.queuedCount() == 1, "report queued");
            scheduler.advance(configuration.flushInterval);
            check(runEventLoopUntil([&] { return server.deliveredEntries().size() == 1; }), "delivered");
            const Json entry = toJson(server.deliveredEntries().front());
            check(entry.at("event") == Json("$exception"), "event name");
            check(entry.at("timestamp") == Json("2025-03-04T05:06:07.000Z"), "crash time");
            check(entry.at("properties").at("exception_domain") == Json("QuorvaneCrash.signal"), "domain");
            check(entry.at("properties").at("exception_code") == Json(11), "signal number");
            check(entry.at("properties").at("exception_description") == Json("sigsegv"), "type");
            leave(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
