/*
 * Runs a MenuBarStatusBannerPresenter on a hand-advanced clock, so toast lifetimes are checked to
 * the millisecond without real waiting. The lifecycle test replays tables of rows on a fresh
 * fixture: it moves the clock to a row's time, performs its act, then compares the banner, the
 * request, the pending deletion and the waiting banner. Undo runs through a scripted deletion
 * whose results come from the same table, and the fixture counts the tries. The separate tests
 * below cover the countdown values, the change signal, the preview cycle and what is left
 * scheduled after destruction.
 */
#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"

#include "foundation/manual-scheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Outcome = MenuBarControlRestoreOutcome;

/// A deleted control whose restores end as scripted, in order; restored once the script runs out.
class ScriptedDeletion final : public MenuBarPendingControlDeletion {
public:
    // The count is held by reference because the presenter takes ownership of this object and may
    // drop it after an undo; the number has to remain readable in the fixture.
    ScriptedDeletion(std::deque<Outcome> outcomes, int &restores)
        : m_outcomes(std::move(outcomes))
        , m_restores(restores)
    {
    }

    Outcome restore(Date) override
    {
        // Counted before the outcome is known, so a failed try counts as well: a transient failure
        // followed by a success gives 2.
        ++m_restores;
        if (m_outcomes.empty())
            return Outcome::Restored;
        // Copied before the pop, since pop_front ends the life of the element that front() refers
        // to.
        const Outcome outcome = m_outcomes.front();
        m_outcomes.pop_front();
        return outcome;
    }

private:
    std::deque<Outcome> m_outcomes;
    int &m_restores;
};

// Holds a presenter with everything it depends on. Member order matters: the clock refers to the
// scheduler and the presenter to the clock and theme, so these are built before it and destroyed
// after it.
struct PresenterFixture {
    explicit PresenterFixture(bool reducesMotion = false)
        : theme(ViewAppearance {false, reducesMotion, false})
    {
    }

    /// What the control deletion does: the record first, then its toast with Undo.
    void deleteControl(std::deque<Outcome> outcomes)
    {
        presenter.setPendingControlDeletion(std::make_unique<ScriptedDeletion>(std::move(outcomes), restores));
        // The second argument asks for an Undo button, which also lengthens the countdown from 3
        // to 5 seconds.
        presenter.showStatusBanner(MenuBarStatusBanner::make(u"Control deleted."_s, true));
    }

    ManualScheduler scheduler;
    ViewTheme theme;
    // One scheduler fills both roles, so reading the time and firing delayed work can't drift
    // apart.
    ViewClock clock {scheduler, scheduler};
    MenuBarStatusBannerPresenter presenter {clock, theme};
    int restores = 0;
};

/// The newest request: none, the toast on screen, or one whose toast is not on screen (still to come, or gone
/// and pausing before the next may come at once).
enum class Request { None, OnScreen, OffScreen };

/// `SameAccount` is a change of the session that keeps its account (a refresh of the account's data).
enum class Act { Wait, Show, Delete, Undo, SameAccount, AccountChange };

// One step of a timeline: the act happens at its time, and the remaining fields say what must be
// true straight afterwards. A message is given just for Show; the other acts leave it null and the
// test never reads it for them.
struct Row {
    // Absolute, and never smaller than in the row before, because the test advances by the
    // difference.
    double at;
    Act act;
    const char16_t *message;
    /// The toast on screen, "-" for none.
    const char16_t *shown;
    // Separates the two cases in which nothing is shown: with OffScreen a new toast still has to
    // wait, with None it may come at once.
    Request request;
    // False as soon as an undo succeeds or fails for good, but true again after a transient
    // failure, so that the retry has something to restore.
    bool hasPendingDeletion;
    /// A toast waiting behind the deletion's Undo toast, "-" for none.
    const char16_t *waiting = u"-";
};

// A named timeline played on one presenter. Rows often sit 1 ms either side of a deadline. A toast
// requested at 1.0 over another arrives at 1.28, leaves at 1.28 + 3.32 = 4.60 and ends its request
// at 4.88, hence rows at 1.279, 1.281, 4.599, 4.601 and 4.881. With reduced motion the same
// request gives 1.18, 4.40 and 4.58.
struct Scenario {
    const char *name;
    bool reducesMotion;
    // Results for successive undo tries. An empty list means the first try succeeds.
    std::deque<Outcome> undoOutcomes;
    std::vector<Row> rows;
    // Total restore tries expected by the end, so a late Undo that does nothing on screen is also
    // proved not to have touched the control.
    int restores;
};

// Short names keep a table row on one line; the test body uses them too when it classifies the
// request.
constexpr auto R = Request::OnScreen;
constexpr auto O = Request::OffScreen;
constexpr auto N = Request::None;

// Times in seconds from the first request, on the manual clock. With motion, a replacement waits 0.28 s, a toast
// lives 3.32 s (5.32 s with Undo) and its request ends 0.28 s after it has left; reduced motion drops 0.1 s from each.
const Scenario lifecycle[] = {
    {"showsAtOnceThenLingersBeforeIdle", false, {},
        {{0.0, Act::Show, u"Control saved.", u"Control saved.", R, false},
            {3.319, Act::Wait, nullptr, u"Control saved.", R, false}, {3.321, Act::Wait, nullptr, u"-", O, false},
            {3.599, Act::Wait, nullptr, u"-", O, false}, {3.601, Act::Wait, nullptr, u"-", N, false}},
        0},
    {"replacesOnceTheOldToastHasLeft", false, {},
        {{0.0, Act::Show, u"Control saved.", u"Control saved.", R, false},
            {1.0, Act::Show, u"Control updated.", u"-", O, false}, {1.279, Act::Wait, nullptr, u"-", O, false},
            {1.281, Act::Wait, nullptr, u"Control updated.", R, false},
            {4.599, Act::Wait, nullptr, u"Control updated.", R, false}, {4.601, Act::Wait, nullptr, u"-", O, false},
            {4.881, Act::Wait, nullptr, u"-", N, false}},
        0},
    {"aRequestWhileLingeringWaitsToo", false, {},
        {{0.0, Act::Show, u"Control saved.", u"Control saved.", R, false},
            {3.4, Act::Show, u"Timed goal restarted.", u"-", O, false}, {3.679, Act::Wait, nullptr, u"-", O, false},
            {3.681, Act::Wait, nullptr, u"Timed goal restarted.", R, false}},
        0},
    {"theSameMessageAgainIsANewToastWithAFreshCountdown", false, {},
        {{0.0, Act::Show, u"Control updated.", u"Control updated.", R, false},
            {1.0, Act::Show, u"Control updated.", u"-", O, false},
            {1.281, Act::Wait, nullptr, u"Control updated.", R, false},
            {4.599, Act::Wait, nullptr, u"Control updated.", R, false}, {4.601, Act::Wait, nullptr, u"-", O, false}},
        0},
    {"undoRestoresTheControl", false, {},
        {{0.0, Act::Delete, nullptr, u"Control deleted.", R, true}, {2.0, Act::Undo, nullptr, u"-", O, false},
            {2.281, Act::Wait, nullptr, u"Control restored.", R, false}, {5.601, Act::Wait, nullptr, u"-", O, false},
            {5.881, Act::Wait, nullptr, u"-", N, false}},
        1},
    {"undoJustBeforeTheEndWins", false, {},
        {{0.0, Act::Delete, nullptr, u"Control deleted.", R, true}, {5.319, Act::Undo, nullptr, u"-", O, false},
            {5.321, Act::Wait, nullptr, u"-", O, false}, {5.6, Act::Wait, nullptr, u"Control restored.", R, false}},
        1},
    {"undoJustAfterTheEndDoesNothing", false, {},
        {{0.0, Act::Delete, nullptr, u"Control deleted.", R, true}, {5.321, Act::Wait, nullptr, u"-", O, false},
            {5.322, Act::Undo, nullptr, u"-", O, false}, {5.61, Act::Wait, nullptr, u"-", N, false}},
        0},
    {"aFailedUndoOffersAnotherTry", false, {Outcome::FailedTransiently},
        {{0.0, Act::Delete, nullptr, u"Control deleted.", R, true}, {1.0, Act::Undo, nullptr, u"-", O, true},
            {1.281, Act::Wait, nullptr, u"Couldn’t undo deletion. Try again.", R, true},
            {6.0, Act::Undo, nullptr, u"-", O, false}, {6.281, Act::Wait, nullptr, u"Control restored.", R, false}},
        2},
    {"anUndoThatCanNeverWorkOffersNoRetry", false, {Outcome::FailedForGood},
        {{0.0, Act::Delete, nullptr, u"Control deleted.", R, true}, {1.0, Act::Undo, nullptr, u"-", O, false},
            {1.281, Act::Wait, nullptr, u"Couldn’t undo deletion.", R, false},
            {2.0, Act::Undo, nullptr, u"Couldn’t undo deletion.", R, false}},
        1},
    {"aToastWithoutUndoWaitsForTheUndoToastToRunOut", false, {},
        {{0.0, Act::Delete, nullptr, u"Control deleted.", R, true},
            {1.0, Act::Show, u"Control updated.", u"Control deleted.", R, true, u"Control updated."},
            {5.319, Act::Wait, nullptr, u"Control deleted.", R, true, u"Control updated."},
            {5.321, Act::Wait, nullptr, u"-", O, false}, {5.601, Act::Wait, nullptr, u"Control updated.", R, false},
            {8.919, Act::Wait, nullptr, u"Control updated.", R, false}, {8.921, Act::Wait, nullptr, u"-", O, false}},
        0},
    {"undoStillWorksWhileAToastWaits", false, {},
        {{0.0, Act::Delete, nullptr, u"Control deleted.", R, true},
            {1.0, Act::Show, u"Control updated.", u"Control deleted.", R, true, u"Control updated."},
            {3.0, Act::Undo, nullptr, u"-", O, false}, {3.281, Act::Wait, nullptr, u"Control restored.", R, false},
            {6.601, Act::Wait, nullptr, u"-", O, false}},
        1},
    {"anAccountChangeClearsEverythingAtOnce", false, {},
        {{0.0, Act::Delete, nullptr, u"Control deleted.", R, true},
            {1.0, Act::Show, u"Control updated.", u"Control deleted.", R, true, u"Control updated."},
            {1.5, Act::SameAccount, nullptr, u"Control deleted.", R, true, u"Control updated."},
            {2.0, Act::AccountChange, nullptr, u"-", N, false}, {2.001, Act::Undo, nullptr, u"-", N, false},
            {9.0, Act::Wait, nullptr, u"-", N, false}},
        0},
    {"reducedMotionDropsTheDelay", true, {},
        {{0.0, Act::Show, u"Control saved.", u"Control saved.", R, false},
            {1.0, Act::Show, u"Control updated.", u"-", O, false}, {1.179, Act::Wait, nullptr, u"-", O, false},
            {1.181, Act::Wait, nullptr, u"Control updated.", R, false},
            {4.399, Act::Wait, nullptr, u"Control updated.", R, false}, {4.401, Act::Wait, nullptr, u"-", O, false},
            {4.581, Act::Wait, nullptr, u"-", N, false}},
        0},
};

// Parameterised by scenario, so a failing timeline is reported under its own name and the others
// still run.
class StatusBannerLifecycle : public testing::TestWithParam<Scenario> { };

TEST_P(StatusBannerLifecycle, followsTheClock)
{
    const Scenario &scenario = GetParam();
    PresenterFixture f(scenario.reducesMotion);
    // Set before the first row, so that SameAccount later repeats a known id and AccountChange
    // really differs from it.
    f.presenter.setAccountUserID(u"user-a"_s);
    double now = 0.0;
    for (const Row &row : scenario.rows) {
        SCOPED_TRACE(row.at);
        // Takes a duration, not a time. Work that falls due on the way runs before the act: in
        // undoJustAfterTheEndDoesNothing the toast has already left when Undo comes at 5.322.
        f.scheduler.advance(row.at - now);
        now = row.at;
        switch (row.act) {
        case Act::Wait:
            break;
        case Act::Show:
            f.presenter.showStatusBanner(MenuBarStatusBanner::make(QString::fromUtf16(row.message), false));
            break;
        case Act::Delete:
            // The scenario is const and shared, so the script is copied and the deletion uses up
            // its own copy.
            f.deleteControl(scenario.undoOutcomes);
            break;
        case Act::Undo:
            f.presenter.undoPendingControlDeletion();
            break;
        case Act::SameAccount:
            f.presenter.setAccountUserID(u"user-a"_s);
            break;
        case Act::AccountChange:
            // No id at all counts as a different account from "user-a", which must drop the toast,
            // the waiting one and the pending deletion together.
            f.presenter.setAccountUserID(std::nullopt);
            break;
        }
        const auto &banner = f.presenter.statusBanner();
        // A dash stands for no banner, so a missing toast can't be mistaken for one with an empty
        // message.
        EXPECT_EQ(banner ? banner->message : u"-"_s, QString::fromUtf16(row.shown));
        const auto &request = f.presenter.statusBannerRequestID();
        // Compares ids, not messages, because a replacement may carry the same text. After a
        // second Show at 1.0 there is a request but no banner, which gives OffScreen; once the
        // banner with that id is up it gives OnScreen.
        const Request state = !request ? Request::None : (banner && banner->id == *request ? R : O);
        EXPECT_EQ(state, row.request);
        EXPECT_EQ(f.presenter.hasPendingControlDeletion(), row.hasPendingDeletion);
        const auto &waiting = f.presenter.waitingBanner();
        EXPECT_EQ(waiting ? waiting->message : u"-"_s, QString::fromUtf16(row.waiting));
    }
    EXPECT_EQ(f.restores, scenario.restores);
}

// The scenario name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Toasts, StatusBannerLifecycle, testing::ValuesIn(lifecycle),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StatusBannerPresenter, countdownStartsOnceTheToastHasArrivedAndRunsItsLength)
{
    for (const bool showsUndo : {false, true}) {
        SCOPED_TRACE(showsUndo);
        PresenterFixture f;
        // Moves the clock away from zero, so a start time not measured from the moment of showing
        // would fail: the countdown must start at 10.32, not 0.32.
        f.scheduler.advance(10.0);
        f.presenter.showStatusBanner(MenuBarStatusBanner::make(u"Control saved."_s, showsUndo));
        const auto &banner = f.presenter.statusBanner();
        // Asserted, since the lines below dereference both.
        ASSERT_TRUE(banner && banner->countdownStartsAt);
        EXPECT_NEAR(banner->countdownStartsAt->secondsSince(f.scheduler.now()), 0.32, 1e-9);
        // The 0.32 s arrival plus this length is the toast's whole life: 3.32 s, or 5.32 s with
        // Undo.
        EXPECT_EQ(banner->countdownLength(), showsUndo ? 5.0 : 3.0);
        EXPECT_EQ(f.presenter.shownBanner(), *banner);
    }
}

TEST(StatusBannerPresenter, announcesEachArrivalAndDepartureOnceAndAResetWithoutAnimation)
{
    PresenterFixture f;
    QSignalSpy changes(&f.presenter, &MenuBarStatusBannerPresenter::bannerChanged);
    f.presenter.clearStatusBanner();
    EXPECT_EQ(changes.count(), 0) << "nothing to clear";

    f.presenter.showStatusBanner(MenuBarStatusBanner::make(u"Control saved."_s, false));
    EXPECT_EQ(changes.count(), 1);
    // Long enough for the 3.32 s life and the 0.28 s pause after it, so the next toast goes up at
    // once. The end of the pause must not emit: the count rises by one, for the departure.
    f.scheduler.advance(10.0);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(f.presenter.isBannerShown());
    EXPECT_EQ(f.presenter.shownBanner().message, u"Control saved."_s) << "the toast that left, for its exit";
    EXPECT_TRUE(f.presenter.isChangeAnimated());

    f.presenter.showStatusBanner(MenuBarStatusBanner::make(u"Control updated."_s, false));
    f.presenter.clearStatusBanner();
    // Two more than before: one for the second toast's arrival and one for its removal.
    EXPECT_EQ(changes.count(), 4);
    EXPECT_FALSE(f.presenter.isChangeAnimated()) << "an account change removes the toast at once";
    f.presenter.showStatusBanner(MenuBarStatusBanner::make(u"Control updated."_s, false));
    // The flag describes the latest change, so an unanimated reset must not carry over to the next
    // arrival.
    EXPECT_TRUE(f.presenter.isChangeAnimated());
    EXPECT_TRUE(f.presenter.isBannerShown()) << "the reset ended the old request's life";
}

TEST(StatusBannerPresenter, previewCycleAlternatesItsSamplesUntilStopped)
{
    // Samples change every 4.6 s: the first is up at 0, gone by 4.0, and the second arrives at
    // 4.6. The first then returns at 9.2 and the second at 13.8.
    PresenterFixture f;
    f.presenter.startPreviewCycle();
    constexpr struct {
        double at;
        const char16_t *shown;
    } timeline[] = {{0.0, u"Control updated."}, {3.0, u"Control updated."}, {4.0, u"-"},
        {4.6, u"Timed goal restarted."}, {9.2, u"Control updated."}, {13.8, u"Timed goal restarted."}};
    double now = 0.0;
    for (const auto &t : timeline) {
        SCOPED_TRACE(t.at);
        f.scheduler.advance(t.at - now);
        now = t.at;
        const auto &banner = f.presenter.statusBanner();
        EXPECT_EQ(banner ? banner->message : u"-"_s, QString::fromUtf16(t.shown));
        EXPECT_FALSE(banner && banner->showsUndo);
    }
    f.presenter.stopPreviewCycle();
    // Far longer than a toast's life and many cycles, so a loop still alive would show a sample or
    // leave work pending.
    f.scheduler.advance(60.0);
    EXPECT_FALSE(f.presenter.statusBanner());
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
}

TEST(StatusBannerPresenter, aDestroyedPresenterLeavesNothingScheduled)
{
    // Built by hand rather than with the fixture, because the presenter has to die while the
    // scheduler lives on to be inspected.
    ManualScheduler scheduler;
    ViewTheme theme(ViewAppearance {});
    ViewClock clock(scheduler, scheduler);
    {
        MenuBarStatusBannerPresenter presenter(clock, theme);
        presenter.startPreviewCycle();
        presenter.showStatusBanner(MenuBarStatusBanner::make(u"Control saved."_s, false));
        // Proves there was work to cancel; without it the zero below would say nothing.
        EXPECT_GT(scheduler.pendingCount(), 0u);
    }
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    // A callback left behind would run here, against a destroyed presenter.
    scheduler.advance(30.0);
}

} // namespace
} // namespace quorvane
