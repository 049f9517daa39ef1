/*
 * Runs a two-step button on virtual time, where one click arms it and a later press, held long
 * enough, completes it, and checks how it counts, cancels, draws and describes that hold.
 * HoldFixture joins a manual scheduler, a clock that can lag behind it and the object under test,
 * with a spy counting completions. The table's rows are lists of steps that run() replays before
 * the end state is compared; exact timing, wording and scale have tests of their own. Time moves
 * only when a test advances the scheduler. The last test uses the deadline type alone, with times
 * passed in as plain numbers.
 */
#include "popup-chrome/menu-bar-hold-progress.h"

#include "foundation/manual-scheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// A monotonic clock that lags its scheduler by a millisecond, as when a timer fires a hair before the deadline
/// that the clock reports.
class LaggingClock final : public Clock {
public:
    explicit LaggingClock(const ManualScheduler &scheduler)
        : m_scheduler(scheduler)
    {
    }
    Date now() const override { return m_scheduler.now(); }
    TimeInterval monotonicNow() const override { return m_scheduler.monotonicNow() - lag; }

    // Subtracted from the monotonic time only, so now() stays level with the scheduler. A test may
    // raise it in the middle of a hold.
    TimeInterval lag = 0.0;

private:
    // Held by reference, so the scheduler must outlive this clock; HoldFixture ensures that by
    // declaring the scheduler first.
    const ManualScheduler &m_scheduler;
};

// On this 200 by 40 button, inside is the exact centre and outside lies 20 below the bottom edge.
const QSizeF buttonSize(200, 40);
const QPointF inside(100, 20);
const QPointF outside(100, 60);

// The order of the members matters: each clock is built from the ones above it, and the spy comes
// last because it connects to progress.
struct HoldFixture {
    HoldFixture()
    {
        progress.setClock(&viewClock);
        progress.setHoldDuration(3.0);
        progress.setTitle(u"Delete control"_s);
        progress.setHoldTitle(u"Hold to delete"_s);
    }

    // A whole click with no time passing in it. It leaves the button armed, so the next
    // pressChanged() starts the hold itself.
    void arm()
    {
        progress.pressChanged(inside, buttonSize);
        progress.pressEnded();
    }

    ManualScheduler scheduler;
    LaggingClock clock {scheduler};
    ViewClock viewClock {clock, scheduler};
    MenuBarHoldProgress progress;
    QSignalSpy completions {&progress, &MenuBarHoldProgress::holdCompleted};
};

/// One step of a press, on virtual time.
struct Step {
    enum class Kind { Press, Move, Release, Wait, Disable, Enable } kind;
    // Read only for Wait, just as the position is read only for Press and Move. A Move row writes
    // 0.0 here merely to reach the position after it.
    double seconds = 0.0;
    QPointF at = inside;
};

// The last four fields describe the state after the final step only, not what was passed through
// on the way.
struct HoldCase {
    const char *name;
    std::vector<Step> steps;
    int completions;
    bool isArmed;
    bool isPressing;
    HoldFill::Phase fill;
};

using K = Step::Kind;

const HoldCase holdCases[] = {
    {"armingPressNeverFills", {{K::Press}, {K::Wait, 5.0}, {K::Release}}, 0, true, false, HoldFill::Phase::Empty},
    {"releaseBeforeDeadlineDrains", {{K::Press}, {K::Release}, {K::Press}, {K::Wait, 2.9}, {K::Release}}, 0, true,
        false, HoldFill::Phase::Draining},
    {"fullHoldCompletesOnTheClock", {{K::Press}, {K::Release}, {K::Press}, {K::Wait, 3.0}}, 1, true, false,
        HoldFill::Phase::Full},
    {"holdingLongerNeverRepeats", {{K::Press}, {K::Release}, {K::Press}, {K::Wait, 9.0}, {K::Release}}, 1, true, false,
        HoldFill::Phase::Full},
    {"releaseAfterDeadlineKeepsTheCompletion", {{K::Press}, {K::Release}, {K::Press}, {K::Wait, 3.5}, {K::Release}}, 1,
        true, false, HoldFill::Phase::Full},
    {"leavingCancels", {{K::Press}, {K::Release}, {K::Press}, {K::Wait, 2.0}, {K::Move, 0.0, outside}, {K::Wait, 2.0}},
        0, true, false, HoldFill::Phase::Draining},
    {"reenteringStartsAFreshHold",
        {{K::Press}, {K::Release}, {K::Press}, {K::Wait, 2.0}, {K::Move, 0.0, outside}, {K::Move, 0.0, inside},
            {K::Wait, 2.9}},
        0, true, true, HoldFill::Phase::Filling},
    {"reenteredHoldCompletesAfterItsOwnDuration",
        {{K::Press}, {K::Release}, {K::Press}, {K::Wait, 2.0}, {K::Move, 0.0, outside}, {K::Move, 0.0, inside},
            {K::Wait, 3.0}},
        1, true, false, HoldFill::Phase::Full},
    {"disablingMidHoldCancels", {{K::Press}, {K::Release}, {K::Press}, {K::Wait, 1.0}, {K::Disable}, {K::Wait, 5.0}}, 0,
        true, false, HoldFill::Phase::Draining},
    {"disabledButtonNeitherArmsNorHolds", {{K::Disable}, {K::Press}, {K::Wait, 5.0}, {K::Release}}, 0, false, false,
        HoldFill::Phase::Empty},
    {"reenabledButtonHoldsAgain",
        {{K::Press}, {K::Release}, {K::Press}, {K::Disable}, {K::Release}, {K::Enable}, {K::Press}, {K::Wait, 3.0}}, 1,
        true, false, HoldFill::Phase::Full},
    {"nextPressAfterCompletionStartsOver",
        {{K::Press}, {K::Release}, {K::Press}, {K::Wait, 3.0}, {K::Release}, {K::Press}, {K::Wait, 1.0}}, 1, true, true,
        HoldFill::Phase::Filling},
};

class HoldToConfirm : public testing::TestWithParam<HoldCase> { };

// Replays the steps without checking anything in between and without a closing release, so a row
// that ends on a Wait leaves the button down.
void run(HoldFixture &f, const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        switch (step.kind) {
        case K::Press:
        // A move is reported through the same call as a press; only the position tells the button
        // whether the pointer has left or come back.
        case K::Move:
            f.progress.pressChanged(step.at, buttonSize);
            break;
        case K::Release:
            f.progress.pressEnded();
            break;
        case K::Wait:
            f.scheduler.advance(step.seconds);
            break;
        case K::Disable:
            f.progress.setEnabled(false);
            break;
        case K::Enable:
            f.progress.setEnabled(true);
            break;
        }
    }
}

TEST_P(HoldToConfirm, followsTheClock)
{
    HoldFixture f;
    run(f, GetParam().steps);
    EXPECT_EQ(f.completions.count(), GetParam().completions);
    EXPECT_EQ(f.progress.isArmed(), GetParam().isArmed);
    EXPECT_EQ(f.progress.isPressing(), GetParam().isPressing);
    EXPECT_EQ(f.progress.fillPhase(), GetParam().fill);
}

// GoogleTest puts the row's name into the test's name, so each new row needs a unique one made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Presses, HoldToConfirm, testing::ValuesIn(holdCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HoldToConfirmTiming, completesAtTheDeadlineNeitherEarlyNorOnlyOnRelease)
{
    HoldFixture f;
    f.arm();
    f.progress.pressChanged(inside, buttonSize);
    f.scheduler.advance(1.5);
    EXPECT_NEAR(f.progress.fillProgress(), 0.5, 0.02) << "the fill follows the clock";
    // 1.5 + 1.499 is 2.999 s, one millisecond short of the deadline; the next advance reaches it
    // with the button still down.
    f.scheduler.advance(1.499);
    EXPECT_EQ(f.completions.count(), 0);
    f.scheduler.advance(0.001);
    EXPECT_EQ(f.completions.count(), 1);
    EXPECT_TRUE(f.progress.didCompleteHold());
    // No release has been sent, so the button keeps its pressed size although the hold is
    // complete.
    EXPECT_DOUBLE_EQ(f.progress.scale(), MenuBarHoldProgress::pressedScale);
}

TEST(HoldToConfirmTiming, aTimerThatWakesBeforeTheClockDeadlineWaitsOutTheRest)
{
    HoldFixture f;
    f.arm();
    f.progress.pressChanged(inside, buttonSize);
    // Set after the press, so the hold's start was read without lag. The scheduler then reaches
    // 3.0 s first, and the hold must wait again for the remainder instead of completing or giving
    // up; 0.002 s later the clock reads 3.001 s.
    f.clock.lag = 0.001;
    f.scheduler.advance(3.0);
    EXPECT_EQ(f.completions.count(), 0) << "the clock still reads 2.999 s";
    EXPECT_TRUE(f.progress.isPressing());
    f.scheduler.advance(0.002);
    EXPECT_EQ(f.completions.count(), 1) << "completed while still pressed, not on release";
}

TEST(HoldToConfirmText, hintNamesTheDurationInTheUsersLocale)
{
    HoldFixture f;
    EXPECT_EQ(f.progress.accessibleName(), u"Delete control"_s);
    EXPECT_EQ(f.progress.accessibleHint(), u"Click once to confirm, then hold"_s);
    QSignalSpy textChanges(&f.progress, &MenuBarHoldProgress::accessibleTextChanged);
    f.arm();
    // Arming changes the spoken text, and the whole click announces that just once.
    EXPECT_EQ(textChanges.count(), 1);
    EXPECT_EQ(f.progress.accessibleName(), u"Hold to delete"_s);

    // QLocale::setDefault() acts on the whole process, so the current default is kept here and put
    // back after the loop, or later tests would format numbers the German way.
    const QLocale previous;
    constexpr struct {
        double seconds;
        const char16_t *english;
        const char16_t *german;
    } cases[]
        = {{3.0, u"Hold for 3 seconds", u"Hold for 3 seconds"}, {10.0, u"Hold for 10 seconds", u"Hold for 10 seconds"},
            {1.5, u"Hold for 1.5 seconds", u"Hold for 1,5 seconds"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        f.progress.setHoldDuration(c.seconds);
        // The locale changes after the duration was set, so the hint has to be formatted when it
        // is read. The words stay English in both columns; only the decimal sign differs, as in
        // 1.5 and 1,5.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(f.progress.accessibleHint(), QString::fromUtf16(c.english));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(f.progress.accessibleHint(), QString::fromUtf16(c.german));
    }
    QLocale::setDefault(previous);
}

TEST(HoldToConfirmLook, reducedMotionKeepsTheScaleAtOne)
{
    HoldFixture f;
    f.progress.setReducesMotion(true);
    f.arm();
    f.progress.pressChanged(inside, buttonSize);
    EXPECT_DOUBLE_EQ(f.progress.scale(), 1.0);
    f.scheduler.advance(3.0);
    EXPECT_DOUBLE_EQ(f.progress.scale(), 1.0);
    f.progress.setEnabled(false);
    EXPECT_DOUBLE_EQ(f.progress.opacity(), MenuBarHoldProgress::disabledOpacity);
}

// Each start hands out a new id and replaces the one before. The first, started at 10.0, is too
// early at 12.999 and no longer current at 20.0; the second, started at 11.0, is accepted at 14.0,
// which clears the id.
TEST(QuorvaneHoldDeadline, completesOnlyItsOwnGenerationAtOrAfterTheDeadline)
{
    QuorvaneHoldDeadline deadline;
    const QUuid first = deadline.start(QuorvaneHoldDuration::standard, 10.0);
    EXPECT_FALSE(deadline.complete(first, 12.999));
    const QUuid second = deadline.start(QuorvaneHoldDuration::standard, 11.0);
    EXPECT_FALSE(deadline.complete(first, 20.0)) << "a stale generation";
    // The refused call must leave the running deadline in place, or the second id could not
    // complete below.
    EXPECT_TRUE(deadline.generation().has_value());
    EXPECT_TRUE(deadline.complete(second, 14.0));
    EXPECT_FALSE(deadline.generation().has_value());
    EXPECT_FALSE(deadline.complete(second, 15.0)) << "already completed";
    EXPECT_EQ(QuorvaneHoldDuration::extended, 10.0);
}

} // namespace
} // namespace quorvane
