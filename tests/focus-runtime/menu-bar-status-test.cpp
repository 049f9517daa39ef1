/*
 * Pins down which single state the menu bar shows when several could apply, and the text and
 * symbol that go with it. A table of hand-built inputs checks the pure functions at a fixed
 * moment, where the helpers place session ends and request times relative to `statusNow`. The last
 * test runs a live runtime instead and checks that its requests, browser choice and monitoring
 * switch lead to the same titles and symbols.
 */
#include "focus-runtime-fixture.h"

#include "focus-runtime/runtime/menu-bar-status.h"
#include "runtime-seeding.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

const Date statusNow {7.6e8};

// `seconds` counts from `statusNow`: zero gives a session ending at that very moment, which
// already counts as over.
FocusAllowedSession sessionEndingIn(TimeInterval seconds)
{
    return FocusAllowedSession {.id = QUuid::createUuid(),
        .startedAt = statusNow.addingSeconds(-60),
        .endsAt = statusNow.addingSeconds(seconds),
        .controlIDs = {controlID},
        .allowedDomains = {u"news.example"_s},
        .sourceDomain = u"news.example"_s};
}

// A zero or negative `readyIn` makes a request whose wait has already run out.
FocusAllowedSessionRequest request(
    QuorvaneInterruptionFlowKind kind, QuorvaneOverrideMethod method, TimeInterval readyIn)
{
    return FocusAllowedSessionRequest {.id = QUuid::createUuid(),
        .controlID = controlID,
        .sourceControlIDs = {controlID},
        .kind = kind,
        .unlockMethod = method,
        .matchedDomain = u"news.example"_s,
        .returnURL = QUrl(u"https://news.example/"_s),
        .browserBundleIdentifier = u"com.google.Chrome"_s,
        .readyAt = statusNow.addingSeconds(readyIn)};
}

struct StatusCase {
    const char *name;
    MenuBarStatusInput input;
    QString title;
    QString symbol;
};

TEST(MenuBarStatus, titleAndSymbolFollowTheFirstMatchingState)
{
    using Kind = QuorvaneInterruptionFlowKind;
    using Method = QuorvaneOverrideMethod;
    // Monitoring is switched on in both builders, so that "Monitoring off" can't hide the browser
    // issue or the request under test.
    const auto monitoring = [](std::optional<BrowserSetupIssue> issue) {
        return MenuBarStatusInput {.isMonitoringEnabled = true, .browserSetupIssue = issue};
    };
    const auto withRequest = [](FocusAllowedSessionRequest pending) {
        return MenuBarStatusInput {.pendingUnlockRequest = std::move(pending), .isMonitoringEnabled = true};
    };
    // `statusNow` is 08:06:40 in Berlin; the end time is written in the short style of the German locale.
    const StatusCase cases[] = {
        {"session_rounds_up", MenuBarStatusInput {.activeSession = sessionEndingIn(59.2)},
            u"Session live for 01:00 more, until 08:07."_s, u"timer"_s},
        {"session_hour", MenuBarStatusInput {.activeSession = sessionEndingIn(3600)},
            u"Session live for 60:00 more, until 09:06."_s, u"timer"_s},
        {"session_over_falls_through",
            MenuBarStatusInput {.activeSession = sessionEndingIn(0), .isMonitoringEnabled = false}, u"Monitoring off"_s,
            u"shield"_s},
        {"partner_code", withRequest(request(Kind::OverLimit, Method::PartnerCode, 30)), u"Partner code required"_s,
            u"key.fill"_s},
        {"no_way_out", withRequest(request(Kind::OverLimit, Method::NoWayOut, -5)), u"Sites stay blocked"_s,
            u"lock.fill"_s},
        {"over_limit_long_wait_pending", withRequest(request(Kind::OverLimit, Method::LongWait, 2)),
            u"Session pending"_s, u"hourglass"_s},
        {"normal_partner_pending", withRequest(request(Kind::Normal, Method::PartnerCode, 2)), u"Session pending"_s,
            u"hourglass"_s},
        {"pending_rounds_up", withRequest(request(Kind::Normal, Method::LongWait, 0.3)), u"Session pending"_s,
            u"hourglass"_s},
        {"ready_at_ready_moment", withRequest(request(Kind::Normal, Method::LongWait, 0)), u"Session ready"_s,
            u"play.circle.fill"_s},
        {"mindful_pause_ready", withRequest(request(Kind::OverLimit, Method::MindfulPause, -1)), u"Session ready"_s,
            u"play.circle.fill"_s},
        {"monitoring_off",
            MenuBarStatusInput {.isMonitoringEnabled = false, .browserSetupIssue = BrowserSetupIssue::ChooseBrowser},
            u"Monitoring off"_s, u"shield"_s},
        {"choose_browser", monitoring(BrowserSetupIssue::ChooseBrowser), u"Choose a browser for blocking"_s,
            u"exclamationmark.shield.fill"_s},
        {"install_browser", monitoring(BrowserSetupIssue::InstallBrowser), u"Install a supported browser"_s,
            u"exclamationmark.shield.fill"_s},
        {"setup_needed", monitoring(BrowserSetupIssue::SetupNeeded), u"Browser setup needed"_s,
            u"exclamationmark.shield.fill"_s},
        {"permission_needed", monitoring(BrowserSetupIssue::PermissionNeeded), u"Browser permission needed"_s,
            u"exclamationmark.shield.fill"_s},
        {"open_browser", monitoring(BrowserSetupIssue::OpenBrowser), u"Open a browser to monitor"_s,
            u"exclamationmark.shield.fill"_s},
        {"ready", monitoring(std::nullopt), u"Monitoring on"_s, u"bolt.shield.fill"_s},
    };
    using testing_support::calendar;
    const QLocale locale(QLocale::German, QLocale::Germany);
    // Remaining time is rounded up to whole seconds, so 59.2 becomes 01:00, while the end time
    // drops its seconds: 08:06:40 plus 59.2 seconds is 08:07:39, shown as 08:07. For over-limit
    // requests, the partner code and no-way-out methods decide the state before the wait is looked
    // at: the first still has 30 seconds to go, the second was due 5 seconds ago. A normal request
    // with a partner code just shows as pending. A request is ready at `readyAt` itself, and
    // monitoring being off outranks a browser issue.
    for (const StatusCase &entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(MenuBarStatus::title(entry.input, statusNow, calendar, locale), entry.title);
        EXPECT_EQ(MenuBarStatus::symbolName(entry.input, statusNow, statusNow), entry.symbol);
    }
}

TEST(MenuBarStatus, symbolJudgesTheSessionAtTheRenderedMoment)
{
    const MenuBarStatusInput input {.activeSession = sessionEndingIn(10), .isMonitoringEnabled = true};
    // Only the second argument moves, so it is the one that decides whether the session still
    // runs. The end is exclusive: at 9 seconds the timer shows, at exactly 10 the session is over
    // and the symbol falls back to plain monitoring.
    EXPECT_EQ(MenuBarStatus::symbolName(input, statusNow.addingSeconds(9), statusNow), u"timer"_s);
    EXPECT_EQ(MenuBarStatus::symbolName(input, statusNow.addingSeconds(10), statusNow), u"bolt.shield.fill"_s);
}

using RuntimeStatus = testing_support::FocusRuntimeFixture;

TEST_F(RuntimeStatus, onlyTheMostRecentRequestCounts)
{
    FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
    stored.controls = {testing_support::siteControl(QUuid::createUuid(), u"news.example"_s),
        testing_support::siteControl(QUuid::createUuid(), u"video.example"_s)};
    stored.activeControlID = stored.controls.first().id;
    launchWith(stored, u"user-a"_s);
    FocusRuntime &live = runtime();
    // The older request is ready, the newer one still waits.
    const std::optional<FocusAllowedSessionRequest> older
        = quorvane::testing::requestUnlock(live, QUrl(u"https://news.example/"_s), this->now());
    ASSERT_TRUE(older);
    // Moves the clock exactly to the older request's ready moment, so that it would show "Session
    // ready" if it were the one that counted.
    m_scheduler.advance(older->readyAt.secondsSince(this->now()));
    const std::optional<FocusAllowedSessionRequest> newer
        = quorvane::testing::requestUnlock(live, QUrl(u"https://video.example/"_s), this->now());
    ASSERT_TRUE(newer);
    // Without this the check for "Session pending" would prove nothing, since a newer request that
    // is ready too would look the same as the older one.
    ASSERT_LT(this->now(), newer->readyAt);
    EXPECT_EQ(live.menuBarStatusTitle(), u"Session pending"_s);
    EXPECT_EQ(live.menuBarStatusSymbolName(this->now()), u"hourglass"_s);

    // Both requests have to go, because a remaining one would keep its own title in place of the
    // browser issue. Excluding the browsers one by one then leaves none to block in; an ID that
    // maps to no supported browser is skipped.
    live.unlockRequests().removePendingUnlockRequest(older->id);
    live.unlockRequests().removePendingUnlockRequest(newer->id);
    for (const QString &id : live.includedBrowserIds()) {
        if (const std::optional<SupportedBrowser> browser = supportedBrowserFromBundleIdentifier(id))
            live.browserEnforcement().setBrowserIncluded(*browser, false, this->now());
    }
    EXPECT_EQ(live.menuBarStatusTitle(), u"Choose a browser for blocking"_s);
    // No browser is chosen at this point either, so the plain shield shows that the live runtime
    // also ranks monitoring being off above the browser issue.
    live.setMonitoringEnabled(false);
    EXPECT_EQ(live.menuBarStatusSymbolName(this->now()), u"shield"_s);
}

} // namespace
} // namespace quorvane
