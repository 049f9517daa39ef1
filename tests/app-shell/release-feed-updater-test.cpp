/*
 * Drives the updater end to end: real HTTP requests go to a loopback server, while time comes from
 * a scheduler the tests advance by hand. Each test sets the server's answer, builds an updater
 * from the fixture's members, starts a check and spins the Qt event loop until it finishes.
 * Results are then read from the recording presenter (what the user saw), the recording delegate
 * (the order of lifecycle calls), the stored last check date and the server's hit count.
 */
#include "app-shell/updates/release-feed-updater.h"

#include "defaults/user-defaults.h"
#include "foundation/manual-scheduler.h"

#include "qt-printers.h"
#include "reserved-loopback-port.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// The release feed as a real HTTP server on loopback.
class FeedServer {
public:
    FeedServer()
    {
        // Runs on a server thread while the test thread may be calling answer(), so status and
        // body are read under one lock and belong to the same answer. The hit counter is atomic
        // and needs no lock.
        m_server.Get("/feed.json", [this](const httplib::Request &, httplib::Response &response) {
            ++m_hits;
            std::lock_guard lock(m_mutex);
            response.status = m_status;
            response.set_content(m_body, "application/json");
        });
        // Not counted as a hit. The target is another loopback port, so a followed redirect
        // wouldn't reach this server either.
        m_server.Get("/moved", [](const httplib::Request &, httplib::Response &response) {
            response.set_redirect("http://127.0.0.1:1/elsewhere");
        });
        // Bound and listening before the thread starts, so early requests wait in the backlog.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~FeedServer()
    {
        // Stopping comes first because it makes the listening call return; joining before that
        // would block forever. The join also has to happen before the members go, since the thread
        // uses them.
        m_server.stop();
        m_thread.join();
    }

    // Applies to requests handled from now on, so call it before starting the check it is meant
    // for.
    void answer(int status, std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
    }
    [[nodiscard]] QUrl url(const char *path = "/feed.json") const
    {
        return QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_port).arg(QString::fromLatin1(path)));
    }
    [[nodiscard]] int hits() const { return m_hits; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<int> m_hits = 0;
    std::mutex m_mutex;
    int m_status = 200;
    std::string m_body = R"({"releases": []})";
};

// Turns each call into a short text in one list, so a single comparison checks what was shown, in
// which order, and that nothing else was. The failure message is kept apart, which lets tests
// expect just "failed" when the wording doesn't matter.
class RecordingPresenter final : public UpdateOfferPresenter {
public:
    QStringList shown;
    void presentAvailableRelease(const ReleaseFeedEntry &release) override
    {
        shown.append(u"offer %1 %2"_s.arg(release.version, release.downloadPage.toString()));
    }
    void presentUpToDate() override { shown.append(u"up to date"_s); }
    QString lastFailure;
    void presentCheckFailed(const QString &message) override
    {
        shown.append(u"failed"_s);
        lastFailure = message;
    }
    void bringOfferToFront() override { shown.append(u"front"_s); }
};

// Logs the lifecycle calls in order and hands the updater whatever channels the test has set.
class RecordingDelegate final : public SoftwareUpdaterDelegate {
public:
    QStringList events;
    QSet<QString> channels;
    void updaterDidFinishUpdateCycle() override { events.append(u"finished"_s); }
    void updaterWillInstallUpdate(const std::optional<QString> &) override { events.append(u"install"_s); }
    void updaterWillRelaunchApplication() override { events.append(u"relaunch"_s); }
    void updaterWillShowModalAlert() override { events.append(u"alert"_s); }
    void updaterWillHandleShowingUpdate(bool handles) override
    {
        events.append(handles ? u"handles"_s : u"declines"_s);
    }
    QSet<QString> allowedChannels() const override { return channels; }
};

class ReleaseFeedUpdaterTest : public ::testing::Test {
protected:
    FeedServer server;
    QTemporaryDir directory;
    // Stored in the temporary directory, which therefore has to be declared before it. Each test
    // gets a fresh fixture, so no check date carries over from one test to another.
    UserDefaults defaults {u"standard"_s, directory.path()};
    ManualScheduler scheduler {Date {700'000'000.0}};
    QNetworkAccessManager network;
    RecordingPresenter presenter;
    RecordingDelegate delegate;

    // The scheduler is passed twice, so the manual clock serves both parameters. Tests keep the
    // result in a local variable, so the updater is destroyed before the fixture members it was
    // built with.
    std::unique_ptr<ReleaseFeedUpdater> makeUpdater(QUrl feedUrl, QString currentVersion = u"1.0.0"_s)
    {
        ReleaseFeedConfiguration configuration;
        configuration.feedUrl = std::move(feedUrl);
        configuration.currentVersion = std::move(currentVersion);
        configuration.requestTimeout = 10.0;
        return std::make_unique<ReleaseFeedUpdater>(
            network, scheduler, scheduler, defaults, presenter, delegate, configuration);
    }

    // The spy is attached after the check has started. That loses no signal, because the network
    // reply is delivered by the event loop, which first runs inside wait(). A timeout after ten
    // seconds is a fatal failure, but it leaves this helper only and the calling test goes on.
    static void waitForCheck(ReleaseFeedUpdater &updater)
    {
        // A check refused before it reaches the network has already finished.
        if (!updater.isChecking())
            return;
        QSignalSpy finished(&updater, &ReleaseFeedUpdater::checkFinished);
        ASSERT_TRUE(finished.wait(10'000));
    }
};

TEST_F(ReleaseFeedUpdaterTest, interactiveChecksAnswerEveryOutcome)
{
    struct Case {
        const char *name;
        int status;
        std::string body;
        QSet<QString> channels;
        QStringList shown;
        QStringList events;
        // True when the server gave a readable feed, even one with nothing to offer; a failed
        // check leaves no date behind.
        bool recordsCheck;
    };
    // The second and third cases share one body and differ in the allowed channels: without beta,
    // 1.3.0-beta.1 is passed over and the user hears that 1.0.0 is up to date. An offer reports
    // "handles" to the delegate, while the other answers report "alert", in each case before
    // "finished".
    const Case cases[] = {
        {"newer release", 200,
            R"({"releases": [{"version": "1.2.0", "downloadPage": "https://quorvane.example/get"}]})", {},
            {u"offer 1.2.0 https://quorvane.example/get"_s}, {u"handles"_s, u"finished"_s}, true},
        {"beta release needs the channel", 200,
            R"({"releases": [{"version": "1.3.0-beta.1", "channel": "beta", "downloadPage": "https://q.example/b"}]})",
            {}, {u"up to date"_s}, {u"alert"_s, u"finished"_s}, true},
        {"beta release in the channel", 200,
            R"({"releases": [{"version": "1.3.0-beta.1", "channel": "beta", "downloadPage": "https://q.example/b"}]})",
            {u"beta"_s}, {u"offer 1.3.0-beta.1 https://q.example/b"_s}, {u"handles"_s, u"finished"_s}, true},
        {"server error", 503, "{}", {}, {u"failed"_s}, {u"alert"_s, u"finished"_s}, false},
        {"not a feed", 200, "<html>", {}, {u"failed"_s}, {u"alert"_s, u"finished"_s}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults outlive the updater built for each case, so a date recorded by an earlier
        // success would make a later failure look recorded.
        defaults.remove(QString::fromUtf16(ReleaseFeedUpdater::lastCheckDateKey));
        presenter.shown.clear();
        delegate.events.clear();
        delegate.channels = c.channels;
        server.answer(c.status, c.body);
        auto updater = makeUpdater(server.url());
        updater->checkInteractively();
        waitForCheck(*updater);
        EXPECT_EQ(presenter.shown, c.shown);
        EXPECT_EQ(delegate.events, c.events);
        EXPECT_EQ(updater->lastCheckDate().has_value(), c.recordsCheck);
        EXPECT_FALSE(updater->isChecking());
    }
}

TEST_F(ReleaseFeedUpdaterTest, backgroundChecksShowOnlyFoundReleases)
{
    // The same version as the current one, so there is nothing to offer.
    server.answer(200, R"({"releases": [{"version": "1.0.0", "downloadPage": "https://q.example/same"}]})");
    auto updater = makeUpdater(server.url());
    // The second call finds a check already running and joins it, which is why one hit and one
    // "finished" are expected below.
    updater->checkInBackground();
    updater->checkInBackground();
    waitForCheck(*updater);
    EXPECT_EQ(server.hits(), 1);
    EXPECT_TRUE(presenter.shown.isEmpty());
    EXPECT_EQ(delegate.events, QStringList {u"finished"_s});
    // Exact equality works because the manual clock stands still while the request runs.
    EXPECT_EQ(updater->lastCheckDate(), scheduler.now());

    // Asking while a background check runs turns it into an answer for the user.
    server.answer(503, "{}");
    updater->checkInBackground();
    updater->checkInteractively();
    waitForCheck(*updater);
    // One more request for the two calls: the interactive one takes over the running check instead
    // of sending its own. The failure is shown because of it.
    EXPECT_EQ(server.hits(), 2);
    EXPECT_EQ(presenter.shown, QStringList {u"failed"_s});
}

TEST_F(ReleaseFeedUpdaterTest, aFailedCheckTellsTheUserWhy)
{
    // A real refusal: nothing listens on the reserved port.
    const testing::ReservedLoopbackPort closed;
    auto updater = makeUpdater(QUrl(u"http://127.0.0.1:%1/feed.json"_s.arg(closed.port())));
    updater->checkInteractively();
    waitForCheck(*updater);
    EXPECT_EQ(presenter.shown, QStringList {u"failed"_s});
    EXPECT_EQ(presenter.lastFailure, u"Quorvane couldn’t connect to the update server. Try again later."_s);

    // The ends a transfer can come to without an answer, each with its own reason.
    const struct {
        QNetworkReply::NetworkError error;
        const char *code;
        const char16_t *message;
    } cases[] = {
        {QNetworkReply::HostNotFoundError, "server_not_found",
            u"Quorvane couldn’t find the update server. This computer may be offline: check its connection and try "
            u"again."},
        {QNetworkReply::TemporaryNetworkFailureError, "server_not_found",
            u"Quorvane couldn’t find the update server. This computer may be offline: check its connection and try "
            u"again."},
        {QNetworkReply::OperationCanceledError, "timed_out",
            u"The update server didn’t answer in time. Check your connection and try again."},
        {QNetworkReply::SslHandshakeFailedError, "untrusted_server",
            u"Quorvane couldn’t verify the update server’s secure connection, so it didn’t check."},
        {QNetworkReply::ConnectionRefusedError, "connection_failed",
            u"Quorvane couldn’t connect to the update server. Try again later."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // A cancelled transfer is reported as a timeout, and a temporary network failure reads the
        // same as an unknown host.
        const ReleaseFeedError error = ReleaseFeedError::fromNetworkError(c.error);
        EXPECT_EQ(error.code(), QString::fromLatin1(c.code));
        EXPECT_EQ(error.message(), QString::fromUtf16(c.message));
        // The detail is the Qt error number as text, for example "1" for a refused connection.
        EXPECT_EQ(error.detail(), QString::number(c.error));
    }
}

TEST_F(ReleaseFeedUpdaterTest, refusesInsecureFeedsAndRedirects)
{
    // The first address is plain http to a host that isn't loopback, so it is refused before any
    // request and waitForCheck returns at once. The second passes the address rule and fails on
    // the redirect reply.
    for (const QUrl &url : {QUrl(u"http://quorvane.example/feed.json"_s), server.url("/moved")}) {
        SCOPED_TRACE(url.toString().toStdString());
        presenter.shown.clear();
        auto updater = makeUpdater(url);
        updater->checkInteractively();
        waitForCheck(*updater);
        EXPECT_EQ(presenter.shown, QStringList {u"failed"_s});
        EXPECT_FALSE(updater->lastCheckDate().has_value());
    }
    // Neither address may lead to the feed being fetched; the request to /moved isn't part of this
    // count.
    EXPECT_EQ(server.hits(), 0);
}

TEST_F(ReleaseFeedUpdaterTest, scheduledChecksFollowTheCycle)
{
    server.answer(200, R"({"releases": []})");
    auto updater = makeUpdater(server.url());
    updater->setChecksAutomatically(true);
    // Puts the last check 86340 seconds in the past, so with a daily cycle the next one is due in
    // 60 seconds. It is stored before the updater starts, which reads the schedule from it.
    defaults.set(QString::fromUtf16(ReleaseFeedUpdater::lastCheckDateKey),
        DefaultsValue::date(scheduler.now().addingSeconds(-86400 + 60)));
    updater->startUpdater();
    EXPECT_FALSE(updater->isChecking());
    // Stops one second short of the due time; the next single second reaches it.
    scheduler.advance(59);
    EXPECT_FALSE(updater->isChecking());
    scheduler.advance(1);
    EXPECT_TRUE(updater->isChecking());
    waitForCheck(*updater);
    EXPECT_EQ(server.hits(), 1);

    // Switching automatic checks off drops the next scheduled check.
    updater->setChecksAutomatically(false);
    // Two days would cover further daily checks if any were still scheduled.
    scheduler.advance(2 * 86400);
    EXPECT_FALSE(updater->isChecking());

    // A restarted cycle looks at the schedule again shortly after.
    updater->setChecksAutomatically(true);
    // The last check is two days old by now, so a check must have started by the end of this
    // further day.
    scheduler.advance(86400);
    EXPECT_TRUE(updater->isChecking());
    waitForCheck(*updater);
    updater->rescheduleUpdateCycle();
    // The check that just finished recorded the current time, so the restarted cycle finds nothing
    // due and the count stays at two.
    scheduler.advance(1);
    EXPECT_FALSE(updater->isChecking());
    EXPECT_EQ(server.hits(), 2);
}

} // namespace
} // namespace quorvane
