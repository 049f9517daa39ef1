#include "browser-runtime-fixture.h"
#include "qt-printers.h"
#include "runtime-seeding.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

const QUuid loopVideoControlID = uuid(u"5A1E2F3B-0C4D-4E5F-8A6B-7C8D9E0F1A2B");
const QString chromeID = u"com.google.Chrome"_s;

class BrowserMonitoringLoop : public BrowserRuntimeFixture {
protected:
    /// Posts one action to the loopback endpoint as the blocked page does, and returns the parsed answer.
    Json postAction(const QString &kind, const QUuid &requestID)
    {
        const std::optional<QUrl> actionURL = m_server->interruptionActionURL();
        EXPECT_TRUE(actionURL);
        QNetworkAccessManager network;
        QNetworkRequest request(actionURL.value_or(QUrl()));
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        request.setRawHeader("Origin", websiteOrigin);
        const Json body {{"kind", toStdString(kind)}, {"requestID", toStdString(uuidString(requestID))}};
        std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray::fromStdString(dumpJson(body))));
        EXPECT_TRUE(runEventLoopUntil([&] { return reply->isFinished(); }));
        const QByteArray answer = reply->readAll();
        return answer.isEmpty() ? Json::object() : parseJson(answer.toStdString());
    }
};

TEST_F(BrowserMonitoringLoop, aMinuteOfTheLoopReadsBlocksUnlocksHandsOffAndBlocksAgain)
{
    setControls({control(loopVideoControlID, {u"video.example"_s}, someTime(60, 1, 5), m_scheduler.now())});
    SimulatedBrowserProcess *chrome = m_world.launch(SupportedBrowser::GoogleChrome,
        chromiumModel(
            {{u"https://video.example/feed"_s}, {u"https://docs.example/"_s, u"https://video.example/clip"_s}}));
    ASSERT_TRUE(chrome);
    m_world.windows().setFrontmostProcessIdentifier(chrome->processIdentifier());
    authorize(SupportedBrowser::GoogleChrome);
    ASSERT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized);

    // Signing in started the loop; its next tick finds Chrome in front.
    EXPECT_TRUE(runtime().browserEnforcement().isMonitoringRunning());
    advance(1.0);
    // The front tab's second is counted and both tabs on the site show the blocked page.
    EXPECT_EQ(trackedSeconds(), 1);
    QStringList urls = tabURLs(*chrome);
    const auto clipPage = payloadOf(urls.at(2));
    ASSERT_TRUE(clipPage) << urls.at(2).toStdString();
    EXPECT_EQ(clipPage->returnURL, QUrl(u"https://video.example/clip"_s));
    EXPECT_TRUE(payloadOf(urls.at(0)));
    EXPECT_EQ(urls.at(1), u"https://docs.example/"_s);
    ASSERT_EQ(runtime().pendingUnlockRequests().size(), 2);

    // The friction wait runs out; the page of the second window asks for the session.
    advance(6.0);
    const qint64 beforeSession = trackedSeconds();
    const Json answer = postAction(u"startSession"_s, clipPage->requestID);
    EXPECT_EQ(answer.value("ok", false), true) << dumpJson(answer);
    ASSERT_TRUE(runtime().activeSession());
    advance(1.0);
    urls = tabURLs(*chrome);
    EXPECT_EQ(urls.at(2), u"https://video.example/clip"_s);
    // The other blocked page goes back by the next pass, as the session covers its site too.
    EXPECT_EQ(urls.at(0), u"https://video.example/feed"_s);
    EXPECT_TRUE(runtime().pendingUnlockRequests().isEmpty());

    // Seconds on the site during the session are the session's usage.
    advance(30.0);
    EXPECT_GE(trackedSeconds() - beforeSession, 25);

    // The session of one minute ends, and the next pass blocks both tabs again.
    advance(35.0);
    EXPECT_FALSE(runtime().activeSession());
    urls = tabURLs(*chrome);
    EXPECT_TRUE(payloadOf(urls.at(0))) << urls.at(0).toStdString();
    EXPECT_TRUE(payloadOf(urls.at(2))) << urls.at(2).toStdString();
    // The whole minute, but for the second before the first reading inside the session.
    EXPECT_NEAR(static_cast<double>(trackedSeconds() - beforeSession), 59.0, 1.0);
    EXPECT_FALSE(runtime().lastErrorMessage()) << runtime().lastErrorMessage()->toStdString();

    runtime().browserEnforcement().stopMonitoring(m_scheduler.now());
    EXPECT_FALSE(runtime().isMonitoringEnabled());
    EXPECT_FALSE(runtime().browserEnforcement().isMonitoringRunning());
}

TEST_F(BrowserMonitoringLoop, tickSkipsWhatItMayNotReadAndStillEnforces)
{
    setControls({control(loopVideoControlID, {u"video.example"_s}, someTime(60, 1, 5), m_scheduler.now())});
    SimulatedBrowserProcess *chrome
        = m_world.launch(SupportedBrowser::GoogleChrome, chromiumModel({{u"https://video.example/a"_s}}));
    SimulatedBrowserProcess *edge
        = m_world.launch(SupportedBrowser::MicrosoftEdge, chromiumModel({{u"https://video.example/b"_s}}));
    ASSERT_TRUE(chrome && edge);
    authorize(SupportedBrowser::GoogleChrome);

    // Edge is frontmost but not included: the frontmost browser wins over Chrome's uncovered window.
    m_world.windows().setOnScreenWindows(QList {SimulatedBrowserWorld::window(chrome->processIdentifier())});
    tick(u"com.microsoft.edgemac"_s);
    EXPECT_EQ(trackedSeconds(), 0);
    EXPECT_TRUE(payloadOf(tabURLs(*chrome).at(0)));
    EXPECT_EQ(tabURLs(*edge).at(0), u"https://video.example/b"_s);

    // No browser frontmost: the uncovered included window decides and records the window lists.
    m_world.windows().setOnScreenWindows(QList {SimulatedBrowserWorld::window(edge->processIdentifier()),
        SimulatedBrowserWorld::window(chrome->processIdentifier(), QRectF(900, 0, 400, 400))});
    EXPECT_EQ(runtime().browserEnforcement().activityBrowser(std::nullopt), SupportedBrowser::GoogleChrome);
    EXPECT_EQ(runtime().browserEnforcement().visibleBrowserWindowBrowsers(),
        (QList {SupportedBrowser::MicrosoftEdge, SupportedBrowser::GoogleChrome}));

    // The popup is open: nothing is sent to any browser.
    const int sent = m_world.transport().sent;
    runtime().setMenuBarPopupPresented(true);
    tick(chromeID);
    EXPECT_EQ(m_world.transport().sent, sent);
}

// Under Wayland the display server lists none of a Wayland browser's windows: the browser itself says whether one
// of its windows has the keyboard, and then it counts as in front: its front tab's seconds are counted.
TEST_F(BrowserMonitoringLoop, theBrowserSaysItIsInFrontWhereTheDisplayServerCannot)
{
    Json model = chromiumModel({{u"https://video.example/a"_s}});
    SimulatedBrowserProcess *chrome = m_world.launch(SupportedBrowser::GoogleChrome, model);
    ASSERT_TRUE(chrome);
    authorize(SupportedBrowser::GoogleChrome);
    const struct {
        const char *name;
        bool seesEveryWindow;
        bool isBrowserFrontmost;
        bool isInFront;
    } cases[] = {
        {"Wayland, the browser has the keyboard", false, true, true},
        {"Wayland, another window has it", false, false, false},
        // An X11 desktop that shows no window in front has none: the browser is not asked.
        {"X11, no window in front", true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_world.windows().setSeesEveryWindow(c.seesEveryWindow);
        m_world.windows().setFrontmostProcessIdentifier(std::nullopt);
        model["frontmost"] = c.isBrowserFrontmost;
        chrome->load(model);
        tick(std::nullopt);
        const QList<BrowserInstrumentSurface> surfaces = runtime().browserSurfaces();
        const auto surface = std::ranges::find_if(
            surfaces, [](const BrowserInstrumentSurface &s) { return s.browser == SupportedBrowser::GoogleChrome; });
        ASSERT_NE(surface, surfaces.end());
        EXPECT_EQ(surface->isFrontmost, c.isInFront);
    }
}

TEST_F(BrowserMonitoringLoop, tabLeftAloneIsBlockedOnceAControlNamesItsSite)
{
    setControls({control(loopVideoControlID, {u"video.example"_s}, someTime(60, 1, 5), m_scheduler.now())});
    SimulatedBrowserProcess *chrome
        = m_world.launch(SupportedBrowser::GoogleChrome, chromiumModel({{u"https://news.example/today"_s}}));
    ASSERT_TRUE(chrome);
    m_world.windows().setFrontmostProcessIdentifier(chrome->processIdentifier());
    authorize(SupportedBrowser::GoogleChrome);
    tick(chromeID);
    EXPECT_EQ(tabURLs(*chrome).at(0), u"https://news.example/today"_s);

    // The same tab, on the next pass after the controls changed.
    setControls(
        {control(loopVideoControlID, {u"video.example"_s, u"news.example"_s}, someTime(60, 1, 5), m_scheduler.now())});
    tick(chromeID);
    const std::optional<QuorvaneInterruptionPayload> blocked = payloadOf(tabURLs(*chrome).at(0));
    ASSERT_TRUE(blocked) << tabURLs(*chrome).at(0).toStdString();
    EXPECT_EQ(blocked->returnURL, QUrl(u"https://news.example/today"_s));
}

// A browser started with access may open its endpoint long after its process shows (its start waiting on a slow
// desktop service): a check that comes first finds it still starting, and the passes ask again until it answers,
// neither reporting it as running without access nor leaving it unblocked.
TEST_F(BrowserMonitoringLoop, aBrowserStillStartingAtItsCheckIsAskedAgainUntilItAnswers)
{
    setControls({control(loopVideoControlID, {u"video.example"_s}, someTime(60, 1, 5), m_scheduler.now())});
    const Json granted = chromiumModel({{u"https://video.example/a"_s}});
    Json starting = granted;
    starting["consent"] = "starting";
    SimulatedBrowserProcess *chrome = m_world.launch(SupportedBrowser::GoogleChrome, starting);
    ASSERT_TRUE(chrome);
    authorize(SupportedBrowser::GoogleChrome);
    const auto chromeSurface = [this] {
        const QList<BrowserInstrumentSurface> surfaces = runtime().browserSurfaces();
        const auto found = std::ranges::find_if(
            surfaces, [](const BrowserInstrumentSurface &s) { return s.browser == SupportedBrowser::GoogleChrome; });
        return found != surfaces.end() ? std::optional(*found) : std::nullopt;
    };
    const auto refreshed = [this] { return !runtime().browserEnforcement().isRefreshingBrowserSurfaces(); };

    ASSERT_TRUE(chromeSurface());
    EXPECT_EQ(chromeSurface()->status, BrowserAutomationStatus::Unknown);
    EXPECT_EQ(chromeSurface()->message, u"Checking Chrome\u2019s access\u2026"_s);
    EXPECT_TRUE(chromeSurface()->isRunning);
    EXPECT_TRUE(runtime().browserEnforcement().browsersRunningWithoutAccess().isEmpty());

    // Still starting at the next pass, with another application in front: asked again, still nothing reported.
    tick(u"org.gnome.Terminal"_s);
    ASSERT_TRUE(runEventLoopUntil(refreshed));
    EXPECT_EQ(chromeSurface()->status, BrowserAutomationStatus::Unknown);
    EXPECT_TRUE(runtime().browserEnforcement().browsersRunningWithoutAccess().isEmpty());

    // It answers: the next pass finds its access, and the pass after blocks its tab.
    chrome->load(granted);
    tick(u"org.gnome.Terminal"_s);
    ASSERT_TRUE(runEventLoopUntil(refreshed));
    EXPECT_EQ(chromeSurface()->status, BrowserAutomationStatus::Authorized);
    tick(u"org.gnome.Terminal"_s);
    EXPECT_TRUE(payloadOf(tabURLs(*chrome).at(0))) << tabURLs(*chrome).at(0).toStdString();
}

TEST_F(BrowserMonitoringLoop, aFailingBrowserShowsItsErrorUntilItAnswersAgain)
{
    SimulatedBrowserProcess *chrome
        = m_world.launch(SupportedBrowser::GoogleChrome, chromiumModel({{u"https://docs.example/"_s}}));
    ASSERT_TRUE(chrome);
    m_world.windows().setFrontmostProcessIdentifier(chrome->processIdentifier());
    authorize(SupportedBrowser::GoogleChrome);

    Json failing = chrome->state();
    failing["fault"] = {{"kind", "errorNumber"}, {"number", -1708}};
    chrome->load(failing);
    tick(chromeID);
    EXPECT_EQ(runtime().lastErrorMessage(),
        u"Browser access couldn\u2019t be confirmed. Check browser access in Settings and try again."_s);

    failing["fault"] = {{"kind", "none"}};
    chrome->load(failing);
    tick(chromeID);
    EXPECT_FALSE(runtime().lastErrorMessage());

    // Another failure's text is not the browser's to clear.
    runtime().setLastErrorMessage(u"Controls couldn’t be saved. Try again."_s);
    tick(chromeID);
    EXPECT_EQ(runtime().lastErrorMessage(), u"Controls couldn’t be saved. Try again."_s);
}

TEST_F(BrowserMonitoringLoop, sessionUsageCountsAwakeTimeOnly)
{
    setControls({control(loopVideoControlID, {u"video.example"_s}, someTime(60, 10, 5), m_scheduler.now())});
    FocusRuntime &live = runtime();
    // Without the loop, whose ticks would find no browser and drop the session's mark.
    live.browserEnforcement().suspendMonitoringSignedOut();
    const std::optional<FocusAllowedSession> session
        = quorvane::testing::grantSession(live, m_scheduler, QUrl(u"https://video.example/"_s));
    ASSERT_TRUE(session);
    ASSERT_EQ(session->endsAt.secondsSince(session->startedAt), 600.0);

    const QUrl page(u"https://video.example/watch"_s);
    live.usage().accountUsage(page, m_scheduler.now());
    m_scheduler.advance(1.2);
    live.usage().accountUsage(page, m_scheduler.now());
    EXPECT_EQ(trackedSeconds(), 1);
    m_scheduler.advance(1.2);
    live.usage().accountUsage(page, m_scheduler.now());
    EXPECT_EQ(trackedSeconds(), 2);

    // The machine sleeps for three minutes: the wall clock moves, the monotonic clock does not.
    m_scheduler.setWallClock(m_scheduler.now().addingSeconds(180));
    m_scheduler.advance(1.0);
    live.usage().accountUsage(page, m_scheduler.now());
    EXPECT_EQ(trackedSeconds(), 3);

    // Leaving the allowed site drops the mark; coming back starts a new one without counting the time away.
    live.usage().accountUsage(QUrl(u"https://docs.example/"_s), m_scheduler.now());
    m_scheduler.advance(5.0);
    live.usage().accountUsage(page, m_scheduler.now());
    EXPECT_EQ(trackedSeconds(), 3);
}

} // namespace

} // namespace quorvane::testing
