/*
 * Replays short scripts of moves, appearances and sign-in changes against a setup flow, with no
 * window involved. Each table row builds a new flow with its own recorder, runs its steps in
 * order, then compares the final page, the exact list of telemetry lines and the number of
 * refreshes. A separate test watches the page-change signal and the direction and offset that go
 * with it.
 */
#include "onboarding-test-support.h"

#include "onboarding/mac-onboarding-setup-flow.h"

#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Page = MacOnboardingSetupPage;

/// One step of a case: a move to a page, an appearance, or a change of who is signed in.
struct FlowStep {
    enum class Kind { GoTo, Appear, SignedIn, SignedOut } kind;
    // Read only for GoTo; the default lets the other kinds be written with their kind alone.
    Page page = Page::Welcome;
};
constexpr FlowStep goTo(Page page)
{
    return {FlowStep::Kind::GoTo, page};
}
constexpr FlowStep appear {FlowStep::Kind::Appear};
constexpr FlowStep signIn {FlowStep::Kind::SignedIn};
constexpr FlowStep signOut {FlowStep::Kind::SignedOut};

struct FlowCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    Page start;
    // The state before the first step; a later SignedIn or SignedOut step matters only if it
    // differs from the state at that point.
    bool isSignedIn;
    QList<FlowStep> steps;
    Page end;
    QStringList telemetry;
    int refreshes;
};

class MacOnboardingSetupFlowTable : public ::testing::TestWithParam<FlowCase> { };

TEST_P(MacOnboardingSetupFlowTable, movesAndReports)
{
    const FlowCase &c = GetParam();
    QuorvaneTelemetry telemetry([] { return true; });
    auto recorder = std::make_shared<QuorvaneTelemetryRecorder>();
    // Installed before the flow exists, so that the recorder misses nothing the flow reports.
    telemetry.install(recorder);
    int refreshes = 0;
    // The callback holds a reference to the counter, so the counter is declared first and outlives
    // the flow.
    MacOnboardingSetupFlow flow(c.start, c.isSignedIn, telemetry, [&refreshes] { ++refreshes; });
    for (const FlowStep &step : c.steps) {
        switch (step.kind) {
        case FlowStep::Kind::GoTo:
            flow.goTo(step.page);
            break;
        case FlowStep::Kind::Appear:
            flow.appear();
            break;
        case FlowStep::Kind::SignedIn:
            flow.setSignedIn(true);
            break;
        case FlowStep::Kind::SignedOut:
            flow.setSignedIn(false);
            break;
        }
    }
    EXPECT_EQ(flow.page(), c.end);
    // Compares the whole list, so an extra, missing or reordered line fails the row. This also
    // checks the pages passed on the way, which the final page alone would not show.
    EXPECT_EQ(testing::describeTelemetry(recorder->records()), c.telemetry);
    EXPECT_EQ(refreshes, c.refreshes);
}

const QString flowStarted = u"onboarding_started flow=macos_setup"_s;
const QString flowSurface = u"surface_viewed onboarding"_s;
QString flowViewed(const char *step)
{
    return u"onboarding_step_viewed flow=macos_setup step="_s + QLatin1StringView(step);
}
QString flowCompleted(const char *step)
{
    return u"onboarding_step_completed flow=macos_setup step="_s + QLatin1StringView(step);
}

// A forward move reports the page left as completed, then the new page as viewed; a move back
// reports only the view. In "whole_walk", signing in moves Welcome to BrowserAccess, Finish
// follows forward, the return to BrowserAccess and the sign-out each add one view, and the single
// appearance gives the one refresh.
INSTANTIATE_TEST_SUITE_P(Cases, MacOnboardingSetupFlowTable,
    ::testing::Values(FlowCase {"setup_opens_on_browser_access", Page::BrowserAccess, true, {appear},
                          Page::BrowserAccess, {flowStarted, flowSurface, flowViewed("browser_access")}, 1},
        FlowCase {"appearing_again_only_refreshes", Page::Welcome, false, {appear, appear}, Page::Welcome,
            {flowStarted, flowSurface, flowViewed("welcome")}, 2},
        FlowCase {"forward_completes_the_page_left", Page::Welcome, true, {goTo(Page::BrowserAccess)},
            Page::BrowserAccess, {flowCompleted("welcome"), flowViewed("browser_access")}, 0},
        FlowCase {"back_only_views", Page::BrowserAccess, true, {goTo(Page::Welcome)}, Page::Welcome,
            {flowViewed("welcome")}, 0},
        FlowCase {"the_same_page_is_viewed_again", Page::Finish, true, {goTo(Page::Finish)}, Page::Finish,
            {flowViewed("finish")}, 0},
        FlowCase {
            "sign_out_returns_to_welcome", Page::Finish, true, {signOut}, Page::Welcome, {flowViewed("welcome")}, 0},
        FlowCase {"sign_in_on_welcome_moves_on", Page::Welcome, false, {signIn}, Page::BrowserAccess,
            {flowCompleted("welcome"), flowViewed("browser_access")}, 0},
        FlowCase {"sign_in_elsewhere_changes_nothing", Page::Finish, false, {signIn}, Page::Finish, {}, 0},
        FlowCase {"only_changes_count", Page::Welcome, true, {signIn, signIn}, Page::Welcome, {}, 0},
        FlowCase {"whole_walk", Page::Welcome, false,
            {appear, signIn, goTo(Page::Finish), goTo(Page::BrowserAccess), signOut}, Page::Welcome,
            {flowStarted, flowSurface, flowViewed("welcome"), flowCompleted("welcome"), flowViewed("browser_access"),
                flowCompleted("browser_access"), flowViewed("finish"), flowViewed("browser_access"),
                flowViewed("welcome")},
            1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MacOnboardingSetupFlow, announcesOnlyRealPageChangesWithTheirDirection)
{
    QuorvaneTelemetry telemetry([] { return true; });
    // Nothing here calls appear(), the only step that refreshes in the table, so an empty callback
    // will do.
    MacOnboardingSetupFlow flow(Page::Welcome, true, telemetry, {});
    QSignalSpy changes(&flow, &MacOnboardingSetupFlow::pageChanged);
    // Going to the current page emits no signal, although the table expects its view to be
    // reported again.
    flow.goTo(Page::Welcome);
    EXPECT_EQ(changes.count(), 0);
    flow.goTo(Page::Finish);
    // The spy's count is a running total. Skipping BrowserAccess still makes one change, not two.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(flow.direction(), PopupNavigationDirection::Forward);
    EXPECT_EQ(flow.pageEntryOffset(), 22);
    flow.goTo(Page::BrowserAccess);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(flow.direction(), PopupNavigationDirection::Back);
    // The offset keeps its size and takes its sign from the direction: 22 going forward, -22 going
    // back.
    EXPECT_EQ(flow.pageEntryOffset(), -22);
}

} // namespace
} // namespace quorvane
