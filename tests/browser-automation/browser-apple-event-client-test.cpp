/*
 * Exercises the Apple event client against a simulated browser in a separate process, reached
 * through a simulated transport. A test launches the browser with a JSON model, asks a client for
 * tabs, counts or a redirect, and compares the result, the events the browser received and the
 * state it ends in. Loading another model changes what the running browser answers while its
 * process identifier stays the same. Time comes from a manual scheduler, so deadlines pass only
 * when a test advances it, while replies still need the event loop to run.
 */
#include "browser-automation-test-support.h"
#include "browser-monitoring/automation/browser-apple-event-client.h"
#include "foundation/manual-scheduler.h"
#include "qt-printers.h"
#include "simulated-browser-process.h"
#include "simulated-browser-transport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing;

namespace {

constexpr quint32 listType = 1818850164; // "list"

// Window 2 is empty and window 3 is not, so a listing that renumbered windows after skipping one
// would be caught. The active tab of window 1 is its second, which keeps the front tab apart from
// the first tab.
Json chromiumModel()
{
    return Json::parse(R"({
        "family": "chromium",
        "windows": [
            {"id": "7", "activeTab": 2, "tabs": [
                {"id": "11", "url": "https://news.example/", "title": "News"},
                {"id": "12", "url": "https://mail.example/inbox", "title": "Inbox"}]},
            {"id": "8", "tabs": []},
            {"id": "9", "tabs": [{"id": "31", "url": "about:blank", "title": ""}]}
        ]})");
}

// Has no identifiers for windows or tabs, so position is the only way to address a tab here.
Json safariModel()
{
    return Json::parse(R"({
        "family": "safari",
        "windows": [{"tabs": [
            {"url": "https://a.example/", "title": "A"},
            {"url": "https://b.example/", "title": "B"}]}]})");
}

// Works on its own copy of the model, so a caller can pass one it goes on using. The fault object
// tells the simulated browser how to misbehave, and some kinds also name the window and property
// they apply to.
Json withFault(Json model, Json fault)
{
    model["fault"] = std::move(fault);
    return model;
}

// Holds one browser and what a client needs to talk to it. Call launch() before client() or pid(),
// since both dereference the browser. The order of the members matters: the transport is built
// from the sandbox and the scheduler, and the browser, declared after them, is destroyed before
// them.
class BrowserAppleEventClientTest : public ::testing::Test {
protected:
    // The family decides how client() addresses the browser and must suit the model; the
    // executable name is the same for every family. A second call would destroy the first browser
    // and leave the reference returned for it dangling, so tests change the model with load()
    // instead.
    SimulatedBrowserProcess &launch(Json model, SupportedBrowser family = SupportedBrowser::GoogleChrome)
    {
        m_browser = sandbox.launch({.executableName = u"google-chrome"_s, .model = std::move(model)});
        if (!m_browser)
            throw std::runtime_error("no simulated browser");
        m_family = family;
        return *m_browser;
    }

    // Each call makes a new client whose deadline starts at the scheduler's present time. A test
    // about one deadline shared by several requests must therefore keep a single client.
    [[nodiscard]] BrowserAppleEventClient client(TimeInterval seconds = 2) const
    {
        return BrowserAppleEventClient::withTimeout(
            transport, scheduler, m_browser->processIdentifier(), m_family, seconds);
    }

    [[nodiscard]] qint32 pid() const { return m_browser->processIdentifier(); }

    SimulatedBrowserSandbox sandbox;
    ManualScheduler scheduler;
    // Mutable so that the const client() can hand it on as a non-const reference.
    mutable SimulatedBrowserTransport transport {sandbox.socketDirectory(), scheduler};
    CancellationToken token;

private:
    std::unique_ptr<SimulatedBrowserProcess> m_browser;
    SupportedBrowser m_family = SupportedBrowser::GoogleChrome;
};

TEST_F(BrowserAppleEventClientTest, listsChromiumTabsWithIdentifiersSkippingEmptyWindows)
{
    // The empty window still costs its four events and keeps its number: its rows are missing, yet
    // the tab with identifier 31 is in window 3, not 2.
    SimulatedBrowserProcess &browser = launch(chromiumModel());
    const QList<BrowserTabRow> rows = resultOf(client().tabRows(token));
    const QList<BrowserTabRow> expected {
        {{1, 1, pid(), u"7"_s, u"11"_s}, u"News"_s, QUrl(u"https://news.example/"_s)},
        {{1, 2, pid(), u"7"_s, u"12"_s}, u"Inbox"_s, QUrl(u"https://mail.example/inbox"_s)},
        {{3, 1, pid(), u"9"_s, u"31"_s}, QString(), QUrl(u"about:blank"_s)},
    };
    EXPECT_EQ(rows, expected);
    // One count, then the window id and three lists per window.
    EXPECT_EQ(browser.receivedEvents().size(), 1 + 3 * 4);
}

// Listings remember what each window's texts read to, place by place: what changed in between must read anew.
TEST_F(BrowserAppleEventClientTest, rememberedListingsShowWhatChangedSince)
{
    SimulatedBrowserProcess &browser = launch(chromiumModel());
    // The memory is shared by otherwise separate clients: listed() makes a new client each time,
    // so whatever carries over from one listing to the next comes through this object.
    const auto memory = std::make_shared<ParsedTabURLs>();
    const auto listed = [&] {
        return resultOf(
            BrowserAppleEventClient::withTimeout(transport, scheduler, pid(), SupportedBrowser::GoogleChrome, 2, memory)
                .tabRows(token));
    };
    ASSERT_EQ(listed().size(), 3);
    // Mixes the ways a place can change. Place 1 keeps its URL but gets another identifier and
    // title, place 2 gets a new URL, place 3 is new and repeats the URL of place 1, and the window
    // with identifier 9 loses its tab.
    browser.load(Json::parse(R"({
        "family": "chromium",
        "windows": [
            {"id": "7", "tabs": [
                {"id": "12", "url": "https://news.example/", "title": "Inbox"},
                {"id": "11", "url": "https://mail.example/sent", "title": "Sent"},
                {"id": "13", "url": "https://news.example/", "title": "News"}]},
            {"id": "9", "tabs": []}
        ]})"));
    const QList<BrowserTabRow> expected {
        {{1, 1, pid(), u"7"_s, u"12"_s}, u"Inbox"_s, QUrl(u"https://news.example/"_s)},
        {{1, 2, pid(), u"7"_s, u"11"_s}, u"Sent"_s, QUrl(u"https://mail.example/sent"_s)},
        {{1, 3, pid(), u"7"_s, u"13"_s}, u"News"_s, QUrl(u"https://news.example/"_s)},
    };
    EXPECT_EQ(listed(), expected);
    // The first listing after a change has to replace what was remembered; this one reads with the
    // memory already brought up to date.
    EXPECT_EQ(listed(), expected);

    // The same window with the same tabs, now second: its rows name where it is now.
    browser.load(Json::parse(R"({
        "family": "chromium",
        "windows": [
            {"id": "9", "tabs": []},
            {"id": "7", "tabs": [
                {"id": "12", "url": "https://news.example/", "title": "Inbox"},
                {"id": "11", "url": "https://mail.example/sent", "title": "Sent"},
                {"id": "13", "url": "https://news.example/", "title": "News"}]}
        ]})"));
    // Only the window number differs from the earlier rows, so remembered rows that kept their old
    // address would fail here.
    QList<BrowserTabRow> moved = expected;
    for (BrowserTabRow &row : moved)
        row.address.window = 2;
    EXPECT_EQ(listed(), moved);
    EXPECT_EQ(listed(), moved);
}

TEST_F(BrowserAppleEventClientTest, listsSafariTabsByPositionOnly)
{
    launch(safariModel(), SupportedBrowser::Safari);
    const QList<BrowserTabRow> rows = resultOf(client().tabRows(token));
    ASSERT_EQ(rows.size(), 2);
    // Both identifiers stay unset for Safari, rather than being empty strings.
    EXPECT_EQ(rows.at(1).address, (BrowserTabAddress {1, 2, pid(), std::nullopt, std::nullopt}));
    EXPECT_EQ(rows.at(1).url, QUrl(u"https://b.example/"_s));
}

TEST_F(BrowserAppleEventClientTest, readsTheFrontTabOfTheFrontWindow)
{
    SimulatedBrowserProcess &browser = launch(chromiumModel());
    EXPECT_EQ(resultOf(client().activeTabURL(token)), QUrl(u"https://mail.example/inbox"_s));

    // An empty URL is a valid answer meaning no URL, not an error. Blank pages and local files are
    // returned as they are, without being filtered out.
    const struct {
        const char *name;
        const char *url;
        std::optional<QUrl> expected;
    } cases[] = {
        {"empty url", "", std::nullopt},
        {"blank page", "about:blank", QUrl(u"about:blank"_s)},
        {"local file", "file:///home/user/notes.html", QUrl(u"file:///home/user/notes.html"_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json model = chromiumModel();
        // JSON indices start at 0, so this is tab 2 of window 1, the active one.
        model["windows"][0]["tabs"][1]["url"] = c.url;
        browser.load(model);
        EXPECT_EQ(resultOf(client().activeTabURL(token)), c.expected);
    }
}

TEST_F(BrowserAppleEventClientTest, windowlessBrowserAnswersWithOneEvent)
{
    SimulatedBrowserProcess &browser = launch(Json::parse(R"({"windows": []})"));
    EXPECT_EQ(resultOf(client().activeTabURL(token)), std::nullopt);
    EXPECT_TRUE(resultOf(client().tabRows(token)).isEmpty());
    // One count event for each of the two calls: a count of zero ends the work before any window
    // is asked for.
    EXPECT_EQ(browser.receivedEvents(), (QStringList {u"cnte"_s, u"cnte"_s}));
}

// The expected error is a function of the process identifier because the messages about tab lists
// contain it.
struct FailureCase {
    const char *name;
    Json model;
    std::function<BrowserAutomationError(qint32 pid)> expected;
};

// Each row loads a faulty model into the same running browser and lists its tabs with a new
// client, so neither an earlier fault nor a used-up deadline carries over. The table separates
// errors the browser reports, which keep their number, from replies of the wrong shape, which
// become invalid rows.
TEST_F(BrowserAppleEventClientTest, failureTable)
{
    SimulatedBrowserProcess &browser = launch(chromiumModel());
    Json schemelessTab = chromiumModel();
    // Window 3 and tab 1 when counted from 1; the other two edits below are in window 1.
    schemelessTab["windows"][2]["tabs"][0]["url"] = "news.example";
    Json emptyTabID = chromiumModel();
    emptyTabID["windows"][0]["tabs"][1]["id"] = "";
    Json emptyWindowID = chromiumModel();
    emptyWindowID["windows"][0]["id"] = "";

    const FailureCase cases[] = {
        {"errn without text", withFault(chromiumModel(), {{"kind", "errorNumber"}, {"number", -1743}}),
            [](qint32) {
                // An error number without text gets a general message built around the number; the
                // next row shows that text sent by the browser takes its place.
                return BrowserAutomationError::scriptFailed(u"Browser automation failed with code -1743."_s, -1743);
            }},
        {"errn with text",
            withFault(chromiumModel(), {{"kind", "errorNumber"}, {"number", -10000}, {"message", "handler failed"}}),
            [](qint32) { return BrowserAutomationError::scriptFailed(u"handler failed"_s, -10000); }},
        {"consent denied",
            [] {
                Json m = chromiumModel();
                m["consent"] = "denied";
                return m;
            }(),
            [](qint32) {
                return BrowserAutomationError::scriptFailed(u"Browser automation failed with code -1743."_s, -1743);
            }},
        {"consent not asked",
            [] {
                Json m = chromiumModel();
                m["consent"] = "undetermined";
                return m;
            }(),
            [](qint32) {
                // Consent that was never asked for has its own number, -1744, so a caller can tell
                // it from a refusal, -1743.
                return BrowserAutomationError::scriptFailed(u"Browser automation failed with code -1744."_s, -1744);
            }},
        {"no result", withFault(chromiumModel(), {{"kind", "missingResult"}}),
            [](qint32) { return BrowserAutomationError::invalidExternalRow(u"Missing Apple event result"_s); }},
        {"negative window count", withFault(chromiumModel(), {{"kind", "negativeWindowCount"}}),
            [](qint32) { return BrowserAutomationError::invalidExternalRow(u"Apple event window count shape"_s); }},
        {"window count as a word", withFault(chromiumModel(), {{"kind", "windowCountText"}}),
            [](qint32) { return BrowserAutomationError::invalidExternalRow(u"Apple event window count shape"_s); }},
        {"url list longer than titles",
            withFault(chromiumModel(), {{"kind", "listItems"}, {"window", 1}, {"property", "URL "}, {"extraItems", 1}}),
            [](qint32 pid) {
                // One extra item makes 3 URLs against 2 identifiers and 2 titles. Lists of unequal
                // length cannot be paired up by position, so the whole listing fails and the
                // message gives all three types and counts.
                return BrowserAutomationError::invalidExternalRow(u"Apple event tab list shape pid="_s
                    + QString::number(pid)
                    + u" window=1 idsType=1818850164 idsCount=2 urlsType=1818850164 "
                      u"urlsCount=3 titlesType=1818850164 titlesCount=2"_s);
            }},
        {"titles not a list",
            withFault(chromiumModel(), {{"kind", "listItems"}, {"window", 3}, {"property", "pnam"}, {"notList", true}}),
            [](qint32 pid) {
                // 1970567284 is the code "utxt": the titles came as text instead of a list. Such a
                // value has no items, so its count is reported as 0.
                return BrowserAutomationError::invalidExternalRow(u"Apple event tab list shape pid="_s
                    + QString::number(pid)
                    + u" window=3 idsType=1818850164 idsCount=1 urlsType=1818850164 "
                      u"urlsCount=1 titlesType=1970567284 titlesCount=0"_s);
            }},
        {"empty tab id", emptyTabID,
            [](qint32) { return BrowserAutomationError::invalidExternalRow(u"Missing browser object ID"_s); }},
        {"empty window id", emptyWindowID,
            [](qint32) { return BrowserAutomationError::invalidExternalRow(u"Missing browser object ID"_s); }},
        {"tab url without scheme", schemelessTab,
            [](qint32) { return BrowserAutomationError::invalidExternalRow(u"Apple event tab fields"_s); }},
        {"unreadable reply", withFault(chromiumModel(), {{"kind", "garbledReply"}}),
            [](qint32) {
                // Bytes that cannot be decoded end as an ordinary script failure with number
                // -1702, so callers do not have to handle a decoding exception of their own.
                return BrowserAutomationError::scriptFailed(
                    u"The browser sent an answer that couldn’t be read."_s, -1702);
            }},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        browser.load(c.model);
        EXPECT_EQ(automationErrorOf(client().tabRows(token)), c.expected(pid()));
    }
}

/// The warnings the browser monitoring writes while it lives.
class MonitoringWarnings {
public:
    // Clears what an earlier instance captured, then puts its handler in place for the whole
    // process. Other messages are dropped meanwhile, since the handler does not pass them on. The
    // captured lines are shared, so only one instance should live at a time.
    MonitoringWarnings()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&MonitoringWarnings::handle);
    }
    ~MonitoringWarnings() { qInstallMessageHandler(m_previous); }
    // A copy would restore the previous handler a second time when destroyed, possibly while the
    // original is still in use.
    MonitoringWarnings(const MonitoringWarnings &) = delete;
    MonitoringWarnings &operator=(const MonitoringWarnings &) = delete;

    /// Each warning's event name, the text before its first key.
    [[nodiscard]] static QStringList events()
    {
        QStringList names;
        for (const QString &line : std::as_const(lines())) {
            // Cuts at the last space before the first equals sign. In "tab list window=1" the sign
            // is at 15 and the space at 8, which leaves "tab list". A line without a key is kept
            // whole.
            const qsizetype key = line.indexOf(u'=');
            names.append(key < 0 ? line : line.first(line.lastIndexOf(u' ', key)));
        }
        return names;
    }

private:
    // Static because Qt takes a plain function as message handler, with no object passed along in
    // which the lines could be kept.
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Keeps only warnings of the browser monitoring category, so messages from Qt or from
        // other parts of the program cannot upset an exact comparison.
        if (type == QtWarningMsg && context.category && qstrcmp(context.category, "quorvane.browser-monitoring") == 0)
            lines().append(message);
    }

    QtMessageHandler m_previous = nullptr;
};

TEST_F(BrowserAppleEventClientTest, earlierWindowFailsFirstThoughALaterWindowWasReadAlready)
{
    // Window 1's lists disagree, and window 3 has no usable ID; window 3's ID is read while window 1's lists are
    // still out. The listing fails where reading one reply at a time would have: at window 1, saying nothing of 3.
    Json model
        = withFault(chromiumModel(), {{"kind", "listItems"}, {"window", 1}, {"property", "URL "}, {"extraItems", 1}});
    model["windows"][2]["id"] = "";
    SimulatedBrowserProcess &browser = launch(model);
    // Created after the launch, so only warnings written from the listing onwards are captured.
    const MonitoringWarnings warnings;
    EXPECT_EQ(automationErrorOf(client().tabRows(token)),
        BrowserAutomationError::invalidExternalRow(u"Apple event tab list shape pid="_s + QString::number(pid())
            + u" window=1 idsType=1818850164 idsCount=2 urlsType=1818850164 urlsCount=3 titlesType=1818850164 "
              u"titlesCount=2"_s));
    // Exactly one warning: the unusable identifier of window 3 must not be logged either, even
    // though its reply may already be in.
    EXPECT_EQ(MonitoringWarnings::events(), QStringList {u"native event invalid tab list"_s});

    // Replies to events still out when the listing failed do not reach the next listing.
    browser.load(chromiumModel());
    // This listing uses the same transport, so a late reply matched to the wrong event would
    // change its rows or make it fail.
    EXPECT_EQ(resultOf(client().tabRows(token)).size(), 3);
}

TEST_F(BrowserAppleEventClientTest, frontTabWithoutSchemeIsAnInvalidURL)
{
    Json model = chromiumModel();
    model["windows"][0]["tabs"][1]["url"] = "mail.example";
    launch(model);
    // The error carries the text as the browser sent it. In a full listing the same kind of URL
    // counts as an invalid row instead, as the failure table shows.
    EXPECT_EQ(automationErrorOf(client().activeTabURL(token)), BrowserAutomationError::invalidURL(u"mail.example"_s));
}

TEST_F(BrowserAppleEventClientTest, browserThatIsGoneOrQuitsGetsNoReply)
{
    SimulatedBrowserProcess &browser = launch(withFault(chromiumModel(), {{"kind", "quitOnEvent"}}));
    const auto lost = automationErrorOf(client().windowCount(token));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->errorCase(), BrowserAutomationError::Case::ScriptFailed);
    // The connection breaks while the reply is awaited, which gives -609. Once the process has
    // ended, the next request finds no browser at all and gives -600, so the wait below is needed
    // for the second number to be certain.
    EXPECT_EQ(lost->number(), -609);

    ASSERT_TRUE(runEventLoopUntil([&browser] { return !browser.isRunning(); }));
    const auto gone = automationErrorOf(client().windowCount(token));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->number(), -600);
}

TEST_F(BrowserAppleEventClientTest, passedDeadlineFailsWithoutSending)
{
    SimulatedBrowserProcess &browser = launch(chromiumModel());
    const BrowserAppleEventClient expired = client(2);
    // Advances exactly to the deadline: 2 seconds out of 2 already count as too late.
    scheduler.advance(2);
    EXPECT_EQ(automationErrorOf(expired.tabRows(token)),
        BrowserAutomationError::scriptFailed(u"Browser automation timed out."_s, -1712));
    EXPECT_TRUE(browser.receivedEvents().isEmpty());
}

TEST_F(BrowserAppleEventClientTest, hungBrowserCostsTheDeadlineOnceForTheWholeClient)
{
    SimulatedBrowserProcess &browser = launch(withFault(chromiumModel(), {{"kind", "hang"}}));
    const BrowserAppleEventClient hung = client(2);
    auto listing = hung.tabRows(token);
    // Waits until the browser has the event, so that the deadline passes during the wait for a
    // reply and not before sending.
    ASSERT_TRUE(runEventLoopUntil([&browser] { return browser.receivedEvents().size() == 1; }));
    EXPECT_FALSE(listing.isReady());
    scheduler.advance(1.5);
    // Gives a listing that ended too early the chance to show itself before the check below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(listing.isReady());
    // 1.5 and 0.5 add up to the client's 2 seconds, counted from its creation.
    scheduler.advance(0.5);
    const auto timedOut = automationErrorOf(std::move(listing));
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->number(), -1712);

    // The same client's next event fails at once; nothing more reaches the browser.
    browser.load(chromiumModel());
    EXPECT_EQ(automationErrorOf(hung.windowCount(token)),
        BrowserAutomationError::scriptFailed(u"Browser automation timed out."_s, -1712));
    // Still the one event from the listing. The browser could answer by now, so the failure above
    // comes from the used-up deadline and not from the fault.
    EXPECT_EQ(browser.receivedEvents().size(), 1);
}

TEST_F(BrowserAppleEventClientTest, cancellingStopsTheWait)
{
    SimulatedBrowserProcess &browser = launch(withFault(chromiumModel(), {{"kind", "hang"}}));
    auto count = client().windowCount(token);
    // The event has to be on its way first, or the test would only show that a cancelled token
    // prevents sending.
    ASSERT_TRUE(runEventLoopUntil([&browser] { return browser.receivedEvents().size() == 1; }));
    token.cancel();
    // Cancelling surfaces as its own exception and not as an automation error, so it cannot be
    // mistaken for a failure of the browser.
    EXPECT_THROW((void)resultOf(std::move(count)), CancelledError);
}

TEST_F(BrowserAppleEventClientTest, redirectsByIdentifierWhereverTheTabMoved)
{
    SimulatedBrowserProcess &browser = launch(chromiumModel());
    const QList<BrowserTabRow> rows = resultOf(client().tabRows(token));
    ASSERT_EQ(rows.size(), 3);

    Json moved = chromiumModel();
    // The address in the second row still says tab 2, but the tab with identifier 12 is now first.
    // Going by position would reach the news page, which the last check expects to be unchanged.
    std::swap(moved["windows"][0]["tabs"][0], moved["windows"][0]["tabs"][1]);
    browser.load(moved);
    const QUrl blocked(u"https://quorvane.example/shield/v1?payload=e30"_s);
    resultOf(client().redirect(rows.at(1).address, rows.at(1).url, blocked, token));
    EXPECT_EQ(browser.state()["windows"][0]["tabs"][0]["url"], "https://quorvane.example/shield/v1?payload=e30");
    EXPECT_EQ(browser.state()["windows"][0]["tabs"][1]["url"], "https://news.example/");
}

TEST_F(BrowserAppleEventClientTest, redirectRefusesATabThatShowsAnotherPage)
{
    SimulatedBrowserProcess &browser = launch(safariModel(), SupportedBrowser::Safari);
    // Without identifiers the position may by now belong to another page, so the URL the caller
    // expects is compared with the one shown before anything is written.
    const BrowserTabAddress second {1, 2, pid(), std::nullopt, std::nullopt};
    const QUrl target(u"https://quorvane.example/shield/v1"_s);

    // A trailing slash is a different page.
    EXPECT_EQ(automationErrorOf(client().redirect(second, QUrl(u"https://b.example"_s), target, token)),
        BrowserAutomationError::tabNotFound(QUrl(u"https://b.example"_s)));
    // One read and nothing after it: the redirect stops at the comparison and sends no event to
    // set the URL.
    EXPECT_EQ(browser.receivedEvents(), QStringList {u"getd"_s});
    EXPECT_EQ(browser.state()["windows"][0]["tabs"][1]["url"], "https://b.example/");

    resultOf(client().redirect(second, QUrl(u"https://b.example/"_s), target, token));
    EXPECT_EQ(browser.state()["windows"][0]["tabs"][1]["url"], "https://quorvane.example/shield/v1");

    // Positions start at 1, so window 0 is refused as an invalid address. The same URL serves as
    // expected page and as target because this case fails on the address alone.
    EXPECT_EQ(automationErrorOf(client().redirect({0, 1, pid(), std::nullopt, std::nullopt}, target, target, token)),
        BrowserAutomationError::invalidTabAddress(u"Apple event index"_s));
    Json blank = safariModel();
    blank["windows"][0]["tabs"][0]["url"] = "";
    browser.load(blank);
    // A tab without a URL cannot be compared with the expected page, so it is reported as a bad
    // row and not as a tab that was not found.
    EXPECT_EQ(automationErrorOf(client().redirect({1, 1, pid(), std::nullopt, std::nullopt}, target, target, token)),
        BrowserAutomationError::invalidExternalRow(u"Missing redirect tab URL"_s));
    // The window has two tabs, so tab 9 is a valid number for a tab that does not exist. Here the
    // error number -1728 is passed through.
    EXPECT_EQ(automationErrorOf(client().redirect({1, 9, pid(), std::nullopt, std::nullopt}, target, target, token)),
        BrowserAutomationError::scriptFailed(u"Browser automation failed with code -1728."_s, -1728));
}

} // namespace
