/*
 * Plays the recap's pages on a manual clock and checks at which second each part of them changes.
 * The fixtures register watchers that turn the page's state into words, and the page's signals
 * make the recorder sample them, so a run becomes a list of timed changes to compare with a table.
 * Watchers and connections must be set up before present(), which starts the reveal, and time
 * moves only through scheduler.advance(). The closing tests need no clock: they check the counting
 * steps, the bar's geometry and texts, and the score rings with plain numbers.
 */
#include "recap-test-support.h"

#include "recap/menu-bar-daily-recap-staged-motion.h"
#include "recap/menu-bar-daily-recap-streak-page-model.h"
#include "recap/menu-bar-daily-recap-xp-page-model.h"

#include "test-values.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace quorvane {
namespace {

using namespace testing_support;
using Changes = std::vector<TimedChange>;

// Reduces a reveal to whether it is visible, so timelines built on it say nothing about the length
// or curve of a fade.
std::string shown(const MenuBarDailyRecapReveal &reveal)
{
    return reveal.isVisible() ? "shown" : "hidden";
}

void printTimeline(const char *title, const Changes &changes)
{
    std::cout << "  " << title << '\n';
    for (const TimedChange &change : changes)
        std::cout << "    " << change << '\n';
}

// Covers three rules of staged motion: stages with no delay apply inside play(), a new play()
// drops what the old one had left, and stop() drops everything.
TEST(MenuBarDailyRecapStagedMotion, playingAgainOrStoppingDropsTheRest)
{
    ManualScheduler scheduler;
    MenuBarDailyRecapStagedMotion motion(scheduler);
    QStringList applied;
    // The name is captured by value because the stage runs after this call has returned; the list
    // is shared by reference so that all stages append to it.
    const auto stage = [&applied](double delay, QString name) {
        return MenuBarDailyRecapStagedMotion::Stage {delay, [&applied, name] { applied.append(name); }};
    };
    // Each delay counts from the stage before it, not from play(). So "d" is due at 1.5 s, after
    // "c" at 1.0 s, although its own delay is shorter.
    motion.play({stage(0, u"a"_s), stage(0, u"b"_s), stage(1.0, u"c"_s), stage(0.5, u"d"_s)});
    EXPECT_EQ(applied, (QStringList {u"a"_s, u"b"_s}));
    scheduler.advance(0.999);
    EXPECT_EQ(applied.size(), 2);
    scheduler.advance(0.001);
    EXPECT_EQ(applied.last(), u"c"_s);
    // Played at 1.0 s, while "d" is still waiting. The clock then runs to 2.0 s, past the 1.5 s at
    // which "d" was due, and only "e" is added.
    motion.play({stage(0.2, u"e"_s)});
    scheduler.advance(1.0);
    EXPECT_EQ(applied, (QStringList {u"a"_s, u"b"_s, u"c"_s, u"e"_s}));
    motion.play({stage(0.2, u"f"_s)});
    // Stopped before any time has passed, so "f" never applies and "e" stays last.
    motion.stop();
    scheduler.advance(1.0);
    EXPECT_EQ(applied.last(), u"e"_s);
    EXPECT_FALSE(motion.isPlaying());
}

/// The first 0.8 s of every streak reveal: the flame rises, the number fades in and turns into the new streak.
const Changes flameEntrance {
    {0, "number", "hidden 16"},
    {0, "flame", "Settled"},
    {0, "skip", "shown"},
    {0.44, "number", "shown 16"},
    {0.68, "breathing", "yes"},
    {0.8, "number", "shown 17"},
    {0.8, "flame", "Celebrating"},
};

// Watches every visible part of the streak page. Starting values are not listed, so a part that
// begins hidden first turns up in the timeline when it is shown.
class StreakPageMotion : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    // The page reads this through a callback, so a test can still set it after the fixture has
    // built the page, as long as it does so before present().
    bool reducesMotion = false;
    MenuBarDailyRecapStreakPageModel page {
        scoredSnapshot(), berlin(), scheduler, [this] { return reducesMotion; }};
    TimelineRecorder timeline {scheduler};

    void SetUp() override
    {
        timeline.watch("headline", [this] { return shown(page.headline()); });
        timeline.watch("quote", [this] { return shown(page.quote()); });
        timeline.watch("week", [this] { return shown(page.week()); });
        timeline.watch("skip", [this] { return shown(page.actions()->skipReveal()); });
        timeline.watch("continue", [this] { return shown(page.actions()->primary()); });
        timeline.watch("learnMore", [this] { return shown(page.actions()->secondary()); });
        MenuBarDailyRecapFlameModel *flame = page.flame();
        // Writes the phase as its enumerator's name, which keeps the expected tables readable.
        timeline.watch("flame", [flame] { return std::string(QMetaEnum::fromType<MenuBarDailyRecapFlameModel::Phase>()
                                                     .valueToKey(int(flame->phase()))); });
        // Visibility and digits share one entry, so a change of either is a new line: "shown 16"
        // becomes "shown 17" without the number being hidden in between.
        timeline.watch("number", [flame] {
            return (flame->number().isVisible() ? "shown " : "hidden ") + flame->numberText().toStdString();
        });
        timeline.watch("breathing", [flame] { return flame->isBreathing() ? "yes" : "no"; });
        // Sampling on every signal keeps changes within the same instant in the order they were
        // signalled. At 0 s the number comes before the flame, although the flame is watched
        // first.
        QObject::connect(&page, &MenuBarDailyRecapStreakPageModel::revealChanged, [this] { timeline.sample(); });
        QObject::connect(page.actions(), &MenuBarDailyRecapPageActions::revealChanged, [this] { timeline.sample(); });
        // The three signals have the same pointer type, which lets one braced list and one loop
        // connect them all.
        for (auto signal : {&MenuBarDailyRecapFlameModel::phaseChanged, &MenuBarDailyRecapFlameModel::numberChanged,
                 &MenuBarDailyRecapFlameModel::isBreathingChanged})
            QObject::connect(flame, signal, [this] { timeline.sample(); });
    }
};

// After the shared entrance the texts and the week strip follow one by one. Skip leaves at 2.54 s,
// continue comes 0.12 s later at 2.66 s and learn more another 0.12 s later at 2.78 s.
TEST_F(StreakPageMotion, revealsTextsStripAndActionsOnTheClock)
{
    page.present(1);
    scheduler.advance(5.0);
    Changes expected = flameEntrance;
    expected.insert(expected.end(), {
        {1.22, "flame", "Settled"},
        {1.26, "headline", "shown"},
        {1.54, "quote", "shown"},
        {1.98, "week", "shown"},
        {2.54, "skip", "hidden"},
        {2.66, "continue", "shown"},
        {2.78, "learnMore", "shown"},
    });
    printTimeline("streak page, full reveal", timeline.changes());
    EXPECT_EQ(timeline.changes(), expected);
}

TEST_F(StreakPageMotion, skipShowsTheEndAndTheActionsFollow)
{
    page.present(1);
    scheduler.advance(1.0);
    // Continue is still hidden at 1 s, so this press must not disturb the skip that follows.
    page.actions()->continueRecap();
    page.actions()->skip();
    EXPECT_TRUE(page.isSkipped());
    scheduler.advance(1.0);
    // Skipping keeps what has already played and moves the rest to 1 s. The actions keep their
    // spacing of 0.12 s: 1.12 s and 1.24 s.
    Changes expected = flameEntrance;
    expected.insert(expected.end(), {
        {1, "flame", "Settled"},
        {1, "headline", "shown"},
        {1, "quote", "shown"},
        {1, "week", "shown"},
        {1, "skip", "hidden"},
        {1.12, "continue", "shown"},
        {1.24, "learnMore", "shown"},
    });
    printTimeline("streak page, skipped at 1 s", timeline.changes());
    EXPECT_EQ(timeline.changes(), expected);

    // A later revision replays the whole reveal, with "Skip" available again.
    page.present(2);
    // Checked without advancing the clock: present() itself has to reset the page, back to the old
    // streak of 16.
    EXPECT_FALSE(page.isSkipped());
    EXPECT_FALSE(page.headline().isVisible());
    EXPECT_TRUE(page.actions()->skipReveal().isVisible());
    EXPECT_EQ(page.flame()->phase(), MenuBarDailyRecapFlameModel::Phase::Settled);
    EXPECT_EQ(page.flame()->numberText(), u"16"_s);
}

TEST_F(StreakPageMotion, actionsTakeInputOnlyWhileShown)
{
    QSignalSpy continued(page.actions(), &MenuBarDailyRecapPageActions::continueRequested);
    QSignalSpy learned(page.actions(), &MenuBarDailyRecapPageActions::learnMoreRequested);
    page.present(1);
    // 0.01 s before continue is shown at 2.66 s, so both presses fall on hidden actions.
    scheduler.advance(2.65);
    page.actions()->continueRecap();
    page.actions()->learnMore();
    EXPECT_EQ(continued.count(), 0);
    // Now at 2.67 s continue is shown, but learn more is not due until 2.78 s.
    scheduler.advance(0.02);
    page.actions()->continueRecap();
    page.actions()->learnMore();
    EXPECT_EQ(continued.count(), 1);
    // Covers both early presses of learn more, the one at 2.65 s and the one at 2.67 s.
    EXPECT_EQ(learned.count(), 0);
    // Reaches 2.79 s, just past learn more's appearance.
    scheduler.advance(0.12);
    page.actions()->learnMore();
    EXPECT_EQ(learned.count(), 1);
    // "Skip" has gone by then.
    page.actions()->skip();
    EXPECT_FALSE(page.isSkipped());
}

// With reduced motion the number goes straight to 17, the flame never celebrates and skip never
// shows, as there is nothing to skip.
TEST_F(StreakPageMotion, reducedMotionShowsTheEndAtOnce)
{
    reducesMotion = true;
    page.present(1);
    const Changes expected {
        {0, "flame", "Settled"},
        {0, "number", "shown 17"},
        {0, "breathing", "yes"},
        {0, "headline", "shown"},
        {0, "quote", "shown"},
        {0, "week", "shown"},
        {0, "continue", "shown"},
        {0, "learnMore", "shown"},
    };
    // Runs past the length of a full reveal to show that no later change follows the ones at 0 s.
    scheduler.advance(5.0);
    EXPECT_EQ(timeline.changes(), expected);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// Holds the page and its recorder by pointer, because tests choose the snapshot and some build
// several pages in one run. The scheduler is shared by all of them and its clock is not set back
// in between.
class XPPageMotion : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    bool reducesMotion = false;
    std::unique_ptr<MenuBarDailyRecapXPPageModel> page;
    std::unique_ptr<TimelineRecorder> timeline;

    /// Stopped fireworks finish their sleeps on a later turn of the event loop.
    void TearDown() override
    {
        page.reset();
        QCoreApplication::processEvents();
    }

    // Call this after setting reducesMotion where the test needs it and before present(). It
    // replaces the page and the recorder together, so a new run starts with an empty timeline.
    void make(const MenuBarDailyRecapSnapshot &snapshot)
    {
        page = std::make_unique<MenuBarDailyRecapXPPageModel>(snapshot, scheduler, [this] { return reducesMotion; });
        timeline = std::make_unique<TimelineRecorder>(scheduler);
        using Element = MenuBarDailyRecapXPPageModel::Element;
        const std::pair<const char *, Element> elements[] = {{"artwork", Element::Artwork}, {"score", Element::Score},
            {"rings", Element::Rings}, {"headline", Element::Headline}, {"detail", Element::Detail},
            {"bar", Element::Bar}, {"gain", Element::GainProgress}};
        // The element is captured by copy, since the array is gone when make() returns while the
        // watcher is still called later.
        for (const auto &[name, element] : elements)
            timeline->watch(name, [this, element] { return shown(page->reveal(element)); });
        MenuBarDailyRecapPageActions *actions = page->actions();
        timeline->watch("skip", [actions] { return shown(actions->skipReveal()); });
        timeline->watch("continue", [actions] { return shown(actions->primary()); });
        timeline->watch("learnMore", [actions] { return shown(actions->secondary()); });
        QObject::connect(actions, &MenuBarDailyRecapPageActions::revealChanged, [this] { timeline->sample(); });
        // The pill is listed by its stage alone; the flight between stages is checked separately
        // through PillMove.
        timeline->watch("pill", [this] {
            return std::string(QMetaEnum::fromType<MenuBarDailyRecapXPPageModel::TransferStage>().valueToKey(
                int(page->transferStage())));
        });
        timeline->watch("fireworks", [this] { return page->fireworksAreActive() ? "on" : "off"; });
        for (auto signal : {&MenuBarDailyRecapXPPageModel::revealChanged,
                 &MenuBarDailyRecapXPPageModel::transferStageChanged,
                 &MenuBarDailyRecapXPPageModel::fireworksAreActiveChanged})
            QObject::connect(page.get(), signal, [this] { timeline->sample(); });
    }
};

// With a score of 95 the page first shows the day's score, then moves it as a pill into the bar
// and counts the total up to 1541.
TEST_F(XPPageMotion, scorePathCarriesTheScoreIntoTheBar)
{
    make(scoredSnapshot(95));
    std::vector<std::pair<double, qint64>> scoreCounts;
    // Connected before present() so that the first change of the count, at 0.28 s, is caught
    // together with its time.
    QObject::connect(page.get(), &MenuBarDailyRecapXPPageModel::displayedScoreChanged,
        [&] { scoreCounts.emplace_back(scheduler.monotonicNow(), page->displayedScore()); });
    page->present(1);
    scheduler.advance(6.0);
    const Changes expected {
        {0, "artwork", "shown"},
        {0, "skip", "shown"},
        {0.28, "score", "shown"},
        {0.415, "rings", "shown"},
        {0.415, "headline", "shown"},
        {0.55, "detail", "shown"},
        {1.52, "bar", "shown"},
        {1.85, "pill", "Ready"},
        {2.14, "pill", "Landed"},
        {3.02, "fireworks", "on"},
        {3.02, "gain", "shown"},
        {4.26, "skip", "hidden"},
        {4.38, "continue", "shown"},
        {4.5, "learnMore", "shown"},
    };
    printTimeline("XP page, score path", timeline->changes());
    EXPECT_EQ(timeline->changes(), expected);
    // The score counts from 0.28 s, at most 64 times; "Skip" leaves 0.34 s after the total's count ends at 3.92 s.
    ASSERT_FALSE(scoreCounts.empty());
    EXPECT_LE(scoreCounts.size(), 64u);
    EXPECT_NEAR(scoreCounts.front().first, 0.28, 1e-9);
    // The count runs for 1.08 s from 0.28 s, so its last change is due by 1.36 s. The small margin
    // absorbs rounding in the added delays.
    EXPECT_LE(scoreCounts.back().first, 0.28 + 1.08 + 1e-9);
    EXPECT_EQ(page->displayedScore(), 95);
    EXPECT_EQ(page->displayedXP(), 1541);
}

// Without a score there are no score, rings, gain or fireworks entries. The pill's stage is set to
// "Landed" at once, and the actions are complete by 1.14 s instead of 4.5 s.
TEST_F(XPPageMotion, noScorePathShowsTheTotal)
{
    make(unscoredSnapshot(MenuBarDailyRecapStreakOutcome::Grace));
    page->present(1);
    scheduler.advance(3.0);
    const Changes expected {
        {0, "pill", "Landed"},
        {0, "artwork", "shown"},
        {0, "skip", "shown"},
        {0.42, "headline", "shown"},
        {0.42, "detail", "shown"},
        {0.64, "bar", "shown"},
        {0.9, "skip", "hidden"},
        {1.02, "continue", "shown"},
        {1.14, "learnMore", "shown"},
    };
    printTimeline("XP page, no score", timeline->changes());
    EXPECT_EQ(timeline->changes(), expected);
    EXPECT_EQ(page->headlineText(), u"Your XP so far"_s);
    EXPECT_EQ(page->detailText(), u"Your next finalized Daily Score will add to your XP."_s);
    // The visible total is shortened, while the accessible name below keeps the exact 1541.
    EXPECT_EQ(page->totalText(), u"1.54k XP"_s);
    EXPECT_EQ(page->totalAccessibleName(), u"Current total, 1541 XP"_s);
    EXPECT_EQ(page->barTexts().leading, u"Current XP"_s);
    EXPECT_FALSE(page->barTexts().showsReason);
    EXPECT_FALSE(page->fireworksAreActive());
}

// The rings appear at 0.415 s, and that moment decides what a skip does to the running score
// count.
TEST_F(XPPageMotion, skipJumpsToTheEndAndAnEarlySkipStopsTheScoreCount)
{
    const struct {
        const char *name;
        double skipAt;
        bool countStops;
    } cases[] = {
        // Before the rings: the count stops, and the final score stays.
        {"before the rings", 0.3, true},
        // After them: the count runs on to its end underneath the final state.
        {"after the rings", 0.5, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        make(scoredSnapshot(95));
        page->present(1);
        scheduler.advance(c.skipAt);
        page->actions()->skip();
        // Read right after skip(), before the clock moves: both cases jump to the final numbers
        // first.
        EXPECT_EQ(page->displayedScore(), 95);
        EXPECT_EQ(page->displayedXP(), 1541);
        EXPECT_EQ(page->transferStage(), MenuBarDailyRecapXPPageModel::TransferStage::Landed);
        EXPECT_TRUE(page->fireworksAreActive());
        EXPECT_FALSE(page->actions()->skipReveal().isVisible());
        // Skip is gone at once, but continue still takes its usual 0.12 s, so for a moment neither
        // is visible.
        EXPECT_FALSE(page->actions()->primary().isVisible());
        scheduler.advance(0.12);
        EXPECT_TRUE(page->actions()->primary().isVisible());
        // Tells the two cases apart. Skipped at 0.3 s, the score stays 95; skipped at 0.5 s, the
        // count is still running at 0.62 s and has overwritten 95 with a value on the way.
        EXPECT_EQ(page->displayedScore() == 95, c.countStops) << page->displayedScore();
        scheduler.advance(0.12);
        EXPECT_TRUE(page->actions()->secondary().isVisible());
        // Takes the clock well past 1.36 s, where the count ends, so the late case is back at 95
        // too.
        scheduler.advance(2.0);
        EXPECT_EQ(page->displayedScore(), 95);
    }
}

// Everything is checked straight after present() with no time advanced, so the end state has to be
// set inside that call and leave nothing scheduled.
TEST_F(XPPageMotion, reducedMotionShowsTheEndWithoutFireworks)
{
    reducesMotion = true;
    make(scoredSnapshot(95));
    page->present(1);
    EXPECT_TRUE(page->actions()->primary().isVisible());
    EXPECT_TRUE(page->actions()->secondary().isVisible());
    EXPECT_FALSE(page->actions()->skipReveal().isVisible());
    EXPECT_EQ(page->displayedScore(), 95);
    EXPECT_EQ(page->displayedXP(), 1541);
    EXPECT_EQ(page->transferStage(), MenuBarDailyRecapXPPageModel::TransferStage::Landed);
    EXPECT_EQ(page->gainProgress().level, 1.0);
    EXPECT_FALSE(page->fireworksAreActive());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

/// One move of the pill: when, where it stands, whether it shows, and the lengths (ms) and curve of its pop and
/// of its flight.
struct PillMove {
    // Seconds since the page was made, rounded to the millisecond.
    double at;
    std::string stage;
    bool isShown;
    int popMilliseconds;
    // 0 is the place under the score and 1 the place in the bar.
    double flightLevel;
    // 0 means that the pill is put in place without flying.
    int flightMilliseconds;
    MenuBarDailyRecapCurve flightCurve;

    // Compares the doubles exactly, which works only because the recorded time is rounded before
    // it is stored.
    friend bool operator==(const PillMove &, const PillMove &) = default;
    // Used for the printed moves below, and by the test framework when a comparison fails.
    friend std::ostream &operator<<(std::ostream &os, const PillMove &move)
    {
        return os << move.at << " s  " << move.stage << (move.isShown ? " shown" : " hidden") << " pop "
                  << move.popMilliseconds << " ms, flight to " << move.flightLevel << " in " << move.flightMilliseconds
                  << " ms curve " << int(move.flightCurve);
    }
};

// The stage turns to "Landed" when the flight starts, not when it ends: 2.14 s plus 0.84 s gives
// 2.98 s for the arrival, just ahead of the fireworks at 3.02 s.
TEST_F(XPPageMotion, thePillPopsInUnderTheScoreThenFliesIntoTheBar)
{
    using Curve = MenuBarDailyRecapCurve;
    constexpr auto settle = Curve::Settle;
    const struct {
        const char *name;
        bool reducesMotion;
        /// When "Skip" is pressed; none for a full run.
        std::optional<double> skipAt;
        std::vector<PillMove> moves;
    } cases[] = {
        // Pops in 0.33 s after the bar, waits 0.29 s, flies for 0.84 s on the settle curve, lands before the
        // fireworks at 3.02 s.
        {"full run", false, std::nullopt,
            {{1.85, "Ready", true, 300, 0, 0, settle}, {2.14, "Landed", true, 840, 1, 840, settle}}},
        // Skipped while it waits under the score: it flies the short way, in the final state's 0.28 s.
        {"skipped while waiting", false, 2.0,
            {{1.85, "Ready", true, 300, 0, 0, settle}, {2.0, "Landed", true, 280, 1, 280, settle}}},
        // Skipped before it popped in: nothing flies, it fades in at the bar.
        {"skipped before the pop", false, 1.0, {{1.0, "Landed", true, 280, 1, 0, settle}}},
        {"reduced motion", true, std::nullopt, {{0, "Landed", true, 0, 1, 0, settle}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reducesMotion = c.reducesMotion;
        make(scoredSnapshot(95));
        // The clock keeps running from case to case, so times are taken relative to this start.
        const double start = scheduler.monotonicNow();
        std::vector<PillMove> moves;
        int motionSignals = 0;
        QObject::connect(page.get(), &MenuBarDailyRecapXPPageModel::transferMotionChanged, [&] { ++motionSignals; });
        QObject::connect(page.get(), &MenuBarDailyRecapXPPageModel::transferStageChanged, [&] {
            // The motion is already in place when the stage changes.
            const MenuBarDailyRecapReveal flight = page->transferFlight();
            // Rounding to milliseconds removes what the summed delays add in the last digits, so
            // 1.85 equals the literal in the table.
            moves.push_back({std::round((scheduler.monotonicNow() - start) * 1000.0) / 1000.0,
                QMetaEnum::fromType<MenuBarDailyRecapXPPageModel::TransferStage>().valueToKey(
                    int(page->transferStage())),
                page->pillIsShown(), page->transferMotion().duration, flight.level, flight.duration, flight.curve});
        });
        page->present(1);
        // Without a skip time the page simply runs through. With one, the 6 s further down start
        // from the skip.
        if (c.skipAt) {
            scheduler.advance(*c.skipAt);
            page->actions()->skip();
        }
        scheduler.advance(6.0);
        // Prints just the heading; the moves follow in their own format.
        printTimeline(c.name, {});
        for (const PillMove &move : moves)
            std::cout << "    " << move << '\n';
        EXPECT_EQ(moves, c.moves);
        // The motion is announced once per stage change, with no extra signal in between.
        EXPECT_EQ(motionSignals, int(c.moves.size()));
        EXPECT_TRUE(page->pillHasLanded());
        EXPECT_EQ(page->gainAccessibleName(), u"+95 XP"_s);
    }
    // Without a score there is no pill to show, and it never flies.
    reducesMotion = false;
    make(unscoredSnapshot(MenuBarDailyRecapStreakOutcome::Continued));
    page->present(1);
    scheduler.advance(3.0);
    // The stage alone does not decide this: without a score it reads "Landed" as well, yet the
    // pill stays hidden.
    EXPECT_FALSE(page->pillIsShown());
    EXPECT_EQ(page->transferFlight().duration, 0);
}

TEST_F(XPPageMotion, aReplayPutsThePillBackUnderTheScoreAtOnce)
{
    make(scoredSnapshot(95));
    page->present(1);
    scheduler.advance(4.0);
    ASSERT_TRUE(page->pillHasLanded());
    // Created after the first run, so it counts only the change caused by the replay.
    QSignalSpy stages(page.get(), &MenuBarDailyRecapXPPageModel::transferStageChanged);
    page->present(2);
    // The reset is a single stage change, made before any time passes.
    ASSERT_EQ(stages.size(), 1);
    EXPECT_FALSE(page->pillIsShown());
    EXPECT_FALSE(page->pillHasLanded());
    // Compares the whole reveal, so going back must be a jump and not a flight in reverse.
    EXPECT_EQ(page->transferFlight(), MenuBarDailyRecapReveal::jump(false));
    EXPECT_EQ(page->transferMotion().duration, 0);
    // Just past the 2.14 s at which the pill takes off, showing that the replay flies at full
    // length again.
    scheduler.advance(2.2);
    EXPECT_EQ(page->transferFlight().duration, 840);
}

// There are never more steps than whole numbers between start and target, and over 1.08 s no more
// than 64. Going from 0 to 95 therefore has to pass over some values, while 0 to 3 takes three
// steps of 0.36 s.
TEST(MenuBarDailyRecapCount, stepsAreCappedByRateAndDistance)
{
    const struct {
        qint64 start, target;
        double seconds;
        // One more than the number of steps, hence the "+ 1" in the table. Equal start and target
        // leave a single stage.
        qsizetype stages;
        // The delay of each step after the first stage: the duration divided by the steps, such as
        // 0.9 / 20 = 0.045 s.
        double wait;
    } cases[] = {
        {0, 95, 1.08, 64 + 1, 1.08 / 64},
        {0, 3, 1.08, 3 + 1, 0.36},
        {1446, 1466, 0.9, 20 + 1, 0.045},
        {10, 0, 0.9, 10 + 1, 0.09},
        {7, 7, 0.9, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        std::vector<qint64> values;
        const auto stages = countStages(c.start, c.target, c.seconds, [&values](qint64 v) { values.push_back(v); });
        ASSERT_EQ(stages.size(), c.stages);
        // The case from 7 to 7 has no second stage whose delay could be read.
        if (stages.size() > 1) {
            EXPECT_NEAR(stages.at(1).delay, c.wait, 1e-12);
        }
        // Applied by hand in order, without a scheduler, since only the values matter here.
        for (const auto &stage : stages)
            stage.apply();
        EXPECT_EQ(values.back(), c.target);
        // Accepts either direction, because the case from 10 to 0 counts down.
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()) || std::is_sorted(values.rbegin(), values.rend()));
    }
}

// The bar maps zero to 22 % of its width and a full scale to 78 %. With a scale of 1,000, a
// previous total of 400 on 300 points gives 300 * (0.22 + 0.56 * 0.4) = 133.2.
TEST(MenuBarDailyRecapXPBar, geometryAndTexts)
{
    const struct {
        const char *name;
        double width;
        qint64 previous, current, target;
        double gainProgress;
        // The badge starts 34 before the end of the filled part: half a gain ends at 133.2 + 33.6
        // = 166.8, so it stands at 132.8. In the narrow bar the expected -18 is 50 - 68, not 11 -
        // 34 = -23.
        double previousWidth, gainWidth, badgeX;
    } cases[] = {
        {"nothing yet", 300, 0, 0, 0, 0, 66, 0, 32},
        {"half a gain", 300, 400, 800, 800, 0.5, 300 * (0.22 + 0.56 * 0.4), 300 * 0.56 * 0.4 * 0.5,
            300 * (0.22 + 0.56 * 0.4) + 300 * 0.56 * 0.2 - 34},
        // 4,000 is below 85 % of 5,000, so that milestone sets the scale; 6,000 passes it.
        {"milestone passed", 300, 900, 6000, 4000, 1, 300 * (0.22 + 0.56 * 0.18), 300 * (0.78 - 0.22 - 0.56 * 0.18),
            300 * 0.78 - 34},
        {"total below the earlier one", 300, 500, 400, 500, 1, 300 * (0.22 + 0.56 * 0.5), 0,
            300 * (0.22 + 0.56 * 0.4) - 34},
        {"narrow bar", 50, 0, 0, 0, 0, 11, 0, -18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto geometry = MenuBarDailyRecapXPBarGeometry::make(c.width, c.previous, c.current, c.target,
            c.gainProgress);
        EXPECT_NEAR(geometry.previousWidth, c.previousWidth, 1e-9);
        // Never negative: when the total falls from 500 to 400 the gain is 0 wide, and the badge
        // follows the current total instead of the previous one.
        EXPECT_NEAR(geometry.gainWidth, c.gainWidth, 1e-9);
        EXPECT_NEAR(geometry.badgeX, c.badgeX, 1e-9);
    }
    const auto texts = MenuBarDailyRecapXPBarTexts::make(1446, 1500, 95, u"Sunday, 19 Jul"_s);
    EXPECT_EQ(texts.leading, u"Previous  1.45k"_s);
    EXPECT_EQ(texts.trailing, u"1.5k XP"_s);
    // Taken from the score passed in, not from the difference of the totals, which would be 54
    // here.
    EXPECT_EQ(texts.gain, u"+95 XP"_s);
    EXPECT_TRUE(texts.showsReason);
}

// Each ring is 26 smaller than the one outside it. A full ring sweeps 240 degrees, scaled by the
// share of points kept and by the progress, so 15 lost of 30 at full progress gives 120.
TEST(MenuBarDailyRecapScoreArc, ringsShrinkInwardsAndFillByTheBucketsShare)
{
    const struct {
        int index;
        double deduction, maximum, progress;
        // The sweep does not drop below 1.2 % of 240, which is 2.88, whether the share or the
        // progress is zero. A maximum of 0 counts as a full share, so the last case gives half of
        // 240.
        double side, sweep;
    } cases[] = {
        {0, 0, 12, 1, 194, 240},
        {1, 15, 30, 1, 168, 120},
        {2, 5, 5, 1, 142, 0.012 * 240},
        {3, 0, 4, 0, 116, 0.012 * 240},
        {4, -3, 0, 0.5, 90, 120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        const auto arc = MenuBarDailyRecapScoreArc::make({u"id"_s, u"title"_s, c.deduction, c.maximum}, c.index);
        EXPECT_EQ(arc.side, c.side);
        EXPECT_NEAR(arc.sweep(c.progress), c.sweep, 1e-9);
        // Lower limits for every ring, so that neither the fill nor the track fades away as the
        // index grows.
        EXPECT_GE(arc.fillOpacity, 0.28);
        EXPECT_GE(arc.trackOpacity, 0.1);
    }
}

} // namespace
} // namespace quorvane
