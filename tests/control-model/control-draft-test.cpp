/*
 * Checks the draft behind the control editor: its defaults, the setters that keep dependent fields
 * in step, and the way from a stored control to a draft and back. Setters change several fields at
 * once, whereas some tests assign fields directly to create a gap or a stale value and then check
 * what a setter or the defaults repair. Building a control validates the draft first and throws on
 * the first error. Passing an id and a creation date makes it an edit, which keeps both and treats
 * end dates differently from a new control.
 */
#include "control-model-test-support.h"

#include "control-model/draft/control-draft.h"
#include "control-model/draft/control-from-draft.h"

using namespace Qt::StringLiterals;

namespace quorvane {

// Gives failure messages the raw value of the error, which tells more than the bytes GoogleTest
// prints for a type it has no printer for.
inline void PrintTo(const ControlValidationError &error, std::ostream *os)
{
    *os << error.rawValue().toStdString();
}

namespace {

using namespace testing_support;

using Lifetime = QuorvaneControlLifetime;
using Preset = QuorvaneControlFrictionPreset;
using Access = QuorvaneControlAccessModeChoice;
using Method = QuorvaneOverrideMethod;
using Unit = QuorvaneFixedDuration::Unit;
using W = QuorvaneWeekday;

// Deliberately different from the everyday schedule that short lifetimes put in its place, so a
// test can tell a kept schedule from a replaced one.
const QuorvaneControlSchedule weekdaySchedule {
    .days = {W::Monday, W::Tuesday, W::Wednesday, W::Thursday, W::Friday}, .timeWindow = std::nullopt};

// A control as it might be read from storage, with no end date and no unlock settings. Both gaps
// are intended: opening it for editing has to work out the end from the creation date and the
// settings from the unlock method.
Control storedControl()
{
    const Calendar calendar = berlin();
    Control control;
    control.id = QUuid(u"7C1B2F4E-8D9A-4E0B-9C3D-2A1F6E5B4C3D"_s);
    control.createdAt = at(calendar, 2025, 3, 1, 10, 0);
    control.name = u"Evenings"_s;
    control.duration = Lifetime::Next1Week;
    control.schedule = weekdaySchedule;
    control.sites = {WebsiteTarget::fromDomain(u"news.example"_s), WebsiteTarget::fromDomain(u"video.example"_s)};
    control.openingRule = QuorvaneControlOpeningRule::allowSomeTime(
        QuorvaneControlTimeLimitedAllowance::make(Preset::ShortWait, 20, std::nullopt, std::nullopt, 1, 10, 45));
    control.unlockMethod = Method::LongWait;
    control.storedHardcoreMode = QuorvaneHardcoreMode {.hardenEditing = true};
    control.signature = QuorvaneControlSignature::initFromStrokes({{{1, 2}, {3, 4}}}, 100, 50);
    return control;
}

/// A draft that passes validation: example.com, some time behind a short wait, the partner's code.
ControlDraft validDraft()
{
    ControlDraft draft;
    draft.name = u"Focus"_s;
    draft.siteInput = u"example.com"_s;
    // Uses the setter, not the field, so that the wait changes along with the preset, from the 10
    // seconds of the random default to 15.
    draft.setFriction(Preset::ShortWait);
    return draft;
}

TEST(ControlDraft, newDraftDefaults)
{
    const ControlDraft draft = ControlDraft::initDefault();
    EXPECT_EQ(draft.name, QString());
    EXPECT_EQ(draft.duration, Lifetime::FromNowOn);
    EXPECT_EQ(draft.durationEndDate, std::nullopt);
    EXPECT_EQ(draft.schedule, QuorvaneControlSchedule::everyDay());
    EXPECT_EQ(draft.retainedSchedule, std::nullopt);
    EXPECT_EQ(draft.accessModeChoice, Access::AllowSomeTime);
    EXPECT_EQ(draft.friction, Preset::Random);
    EXPECT_EQ(draft.frictionWaitSeconds, 10);
    EXPECT_EQ(draft.frictionBreathCount, std::nullopt);
    EXPECT_EQ(draft.frictionConfigurations, QuorvaneControlFrictionConfiguration::defaultConfigurations());
    // A new draft states one friction explicitly. Left unset, the count would become 2 for random
    // when a rule is built.
    EXPECT_EQ(draft.frictionStackCount, 1);
    EXPECT_FALSE(draft.frictionWaitIncreasesOverTime);
    EXPECT_EQ(draft.sessionMinutes, 5);
    EXPECT_EQ(draft.dayLimitMinutes, 30);
    EXPECT_EQ(draft.unlockMethod, Method::PartnerCode);
    EXPECT_EQ(draft.unlockSettings, QuorvaneOverrideSettings::partnerCode());
    EXPECT_EQ(draft.hardcoreMode, QuorvaneHardcoreMode::disabled());
    EXPECT_EQ(draft.commitSignature, std::nullopt);
}

TEST(ControlDraft, fromControlForEditing)
{
    const Calendar calendar = berlin();
    const Control control = storedControl();
    const ControlDraft draft = ControlDraft::initFromControl(control, calendar);
    EXPECT_EQ(draft.name, u"Evenings"_s);
    EXPECT_EQ(draft.duration, Lifetime::Next1Week);
    // The control stores no end, so the draft shows one week from its creation on 1 March at
    // 10:00.
    EXPECT_EQ(draft.durationEndDate, at(calendar, 2025, 3, 8, 10, 0));
    EXPECT_EQ(draft.schedule, weekdaySchedule);
    // One site per line, a form the input field can be read back from when the draft is saved.
    EXPECT_EQ(draft.siteInput, u"news.example\nvideo.example"_s);
    EXPECT_EQ(draft.accessModeChoice, Access::AllowSomeTime);
    EXPECT_EQ(draft.friction, Preset::ShortWait);
    EXPECT_EQ(draft.frictionWaitSeconds, 20);
    EXPECT_EQ(draft.frictionStackCount, 1);
    EXPECT_EQ(draft.sessionMinutes, 10);
    EXPECT_EQ(draft.dayLimitMinutes, 45);
    // Filled in from the method, since the control has no settings: a long wait gets 10 minutes,
    // and the mindful pause below gets 30.
    EXPECT_EQ(draft.unlockSettings, QuorvaneOverrideSettings::timedSession(10));
    EXPECT_EQ(draft.hardcoreMode, QuorvaneHardcoreMode {.hardenEditing = true});
    EXPECT_EQ(draft.commitSignature, control.signature);

    Control pause = control;
    pause.unlockMethod = Method::MindfulPause;
    EXPECT_EQ(
        ControlDraft::initFromControl(pause, calendar).unlockSettings, QuorvaneOverrideSettings::mindfulPause(30));

    Control blocked = control;
    blocked.openingRule = QuorvaneControlOpeningRule::allowNoTime();
    const ControlDraft blockedDraft = ControlDraft::initFromControl(blocked, calendar);
    // Without an allowance there is nothing to copy, so friction and limits stay empty instead of
    // taking the defaults of a new draft. That keeps a blocked control from looking as if it had
    // limits.
    EXPECT_EQ(blockedDraft.accessModeChoice, Access::AllowNoTime);
    EXPECT_EQ(blockedDraft.friction, std::nullopt);
    EXPECT_EQ(blockedDraft.frictionWaitSeconds, std::nullopt);
    EXPECT_EQ(blockedDraft.frictionConfigurations, std::nullopt);
    EXPECT_EQ(blockedDraft.sessionMinutes, std::nullopt);
    EXPECT_EQ(blockedDraft.dayLimitMinutes, std::nullopt);
    // The count has a value even here. Allowing some time later resets it to 1 together with the
    // missing friction.
    EXPECT_EQ(blockedDraft.frictionStackCount, 2);

    // A day or less ignores the stored schedule.
    Control shortOne = control;
    shortOne.duration = Lifetime::CustomDuration;
    shortOne.fixedDuration = QuorvaneFixedDuration {12, Unit::Hours};
    EXPECT_EQ(ControlDraft::initFromControl(shortOne, calendar).schedule, QuorvaneControlSchedule::everyDay());
}

TEST(ControlDraft, editingKeepsAGrowingWait)
{
    Control control = storedControl();
    // That the wait grows is recorded in the pool entry alone. The draft has to read it from there
    // into its own flag and write it back on saving.
    control.openingRule = QuorvaneControlOpeningRule::allowSomeTime(
        QuorvaneControlTimeLimitedAllowance::make(Preset::ShortWait, std::nullopt, std::nullopt,
            QList<QuorvaneControlFrictionConfiguration> {
                {Preset::ShortWait, QuorvaneControlFrictionSettings::wait(20, true)}},
            1, 10, 45));
    const ControlDraft draft = ControlDraft::initFromControl(control, berlin());
    EXPECT_TRUE(draft.frictionWaitIncreasesOverTime);
    // The id and creation date make this an edit. Comparing whole rules catches a loss of the
    // growing flag, the pool or a limit on the way through the draft.
    const Control saved
        = controlFromDraft(draft, control.id, control.createdAt, at(berlin(), 2025, 3, 2), control.name, berlin());
    EXPECT_EQ(saved.openingRule, control.openingRule);
}

TEST(ControlDraft, frictionSetterTable)
{
    // Waits and breath counts each preset starts with. Only mindful breath has a count, 1 breath
    // at 11 seconds; choosing no preset clears both values.
    const struct {
        std::optional<Preset> preset;
        std::optional<qint64> wait;
        std::optional<qint64> breaths;
    } cases[] = {
        {Preset::Random, 10, std::nullopt},
        {Preset::NoFriction, 0, std::nullopt},
        {Preset::ShortWait, 15, std::nullopt},
        {Preset::MindfulBreath, 11, 1},
        {Preset::FactsAndQuotes, 5, std::nullopt},
        {Preset::Minigame, 0, std::nullopt},
        {Preset::Legacy60SecondWait, 60, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preset ? rawValue(*c.preset).toStdString() : "none");
        ControlDraft draft;
        // Both values are set before the call to show what the setter does with leftovers: the
        // count of 4 is replaced or cleared, and the growing flag survives for each choice but no
        // friction, where there is no wait to grow.
        draft.frictionWaitIncreasesOverTime = true;
        draft.frictionBreathCount = 4;
        draft.setFriction(c.preset);
        EXPECT_EQ(draft.friction, c.preset);
        EXPECT_EQ(draft.frictionWaitSeconds, c.wait);
        EXPECT_EQ(draft.frictionBreathCount, c.breaths);
        EXPECT_EQ(draft.frictionWaitIncreasesOverTime, c.preset != Preset::NoFriction);
    }
}

TEST(ControlDraft, choosingSomeTimeFillsFrictionAndLimits)
{
    ControlDraft draft;
    draft.setAccessModeChoice(Access::AllowNoTime);
    // Cleared by hand to match the state in which a blocked control is opened for editing,
    // including its stack count of 2.
    draft.friction.reset();
    draft.frictionWaitSeconds.reset();
    draft.frictionConfigurations.reset();
    draft.frictionStackCount = 2;
    draft.sessionMinutes.reset();
    draft.dayLimitMinutes.reset();
    // Choosing the blocked mode again must leave the draft exactly as it is, so nothing may be
    // filled in at this point.
    const ControlDraft blocked = draft;
    draft.setAccessModeChoice(Access::AllowNoTime);
    EXPECT_EQ(draft, blocked);

    draft.setAccessModeChoice(Access::AllowSomeTime);
    EXPECT_EQ(draft.friction, Preset::Random);
    EXPECT_EQ(draft.frictionConfigurations, QuorvaneControlFrictionConfiguration::defaultConfigurations());
    // The 2 gives way to 1 because the friction itself was missing. A count that belongs to a
    // chosen friction is kept, as the 0 further down shows.
    EXPECT_EQ(draft.frictionStackCount, 1);
    EXPECT_EQ(draft.frictionWaitSeconds, 10);
    EXPECT_EQ(draft.sessionMinutes, 5);
    EXPECT_EQ(draft.dayLimitMinutes, 30);

    // A chosen friction and wait stay; only the missing pieces are filled.
    ControlDraft chosen;
    chosen.setFriction(Preset::NoFriction);
    chosen.frictionWaitSeconds.reset();
    chosen.frictionWaitIncreasesOverTime = true;
    chosen.sessionMinutes = 12;
    chosen.dayLimitMinutes.reset();
    chosen.frictionStackCount = 0;
    chosen.setAccessModeChoice(Access::AllowSomeTime);
    EXPECT_EQ(chosen.friction, Preset::NoFriction);
    // The missing wait comes from the chosen preset, so it is 0 here and not the 10 of random. The
    // growing flag is dropped for the same reason as in the setter.
    EXPECT_EQ(chosen.frictionWaitSeconds, 0);
    EXPECT_FALSE(chosen.frictionWaitIncreasesOverTime);
    EXPECT_EQ(chosen.frictionStackCount, 0);
    EXPECT_EQ(chosen.sessionMinutes, 12);
    EXPECT_EQ(chosen.dayLimitMinutes, 30);

    ControlDraft keptWait;
    keptWait.setFriction(Preset::ShortWait);
    // Differs from the preset's 15, so a setter that refilled the wait without looking would be
    // noticed.
    keptWait.frictionWaitSeconds = 42;
    keptWait.setAccessModeChoice(Access::AllowSomeTime);
    EXPECT_EQ(keptWait.frictionWaitSeconds, 42);
}

TEST(ControlDraft, shortLifetimesSetTheScheduleAside)
{
    const Calendar calendar = berlin();
    const Date now = at(calendar, 2025, 3, 10, 15, 20);
    ControlDraft draft;
    draft.schedule = weekdaySchedule;

    // Four hours can't use a weekly schedule, so it is moved to the retained field and replaced by
    // every day. The end is counted from the time passed in: 15:20 plus 4 hours is 19:20.
    draft.setLifetime(Lifetime::Next4Hours, now, calendar);
    EXPECT_EQ(draft.schedule, QuorvaneControlSchedule::everyDay());
    EXPECT_EQ(draft.retainedSchedule, weekdaySchedule);
    EXPECT_EQ(draft.durationEndDate, at(calendar, 2025, 3, 10, 19, 20));

    // A second short lifetime in a row must not retain again. The current schedule is already the
    // everyday substitute, and saving that would lose the user's weekdays.
    draft.setFixedDuration(1, Unit::Days, now, calendar);
    EXPECT_EQ(draft.schedule, QuorvaneControlSchedule::everyDay());
    EXPECT_EQ(draft.retainedSchedule, weekdaySchedule);

    // A longer lifetime brings the retained schedule back and empties the field. The fixed
    // duration goes too, as it belongs to the custom lifetime just left.
    draft.setLifetime(Lifetime::FromNowOn, now, calendar);
    EXPECT_EQ(draft.schedule, weekdaySchedule);
    EXPECT_EQ(draft.retainedSchedule, std::nullopt);
    EXPECT_EQ(draft.durationEndDate, std::nullopt);
    EXPECT_EQ(draft.fixedDuration, std::nullopt);

    // Setting a fixed duration also selects the custom lifetime. Two weeks are more than a day, so
    // the schedule stays, and 10 March plus 14 days gives 24 March at the same time of day.
    draft.setFixedDuration(2, Unit::Weeks, now, calendar);
    EXPECT_EQ(draft.duration, Lifetime::CustomDuration);
    EXPECT_EQ(draft.schedule, weekdaySchedule);
    EXPECT_EQ(draft.durationEndDate, at(calendar, 2025, 3, 24, 15, 20));

    // An amount out of range leaves no end date, so the one from the two weeks must not linger.
    draft.setFixedDuration(9, Unit::Weeks, now, calendar);
    EXPECT_EQ(draft.durationEndDate, std::nullopt);

    // Sets the schedule aside once more, so that clearing the lifetime can be seen to restore it
    // as well.
    draft.setLifetime(Lifetime::Next1Day, now, calendar);
    draft.clearLifetime();
    EXPECT_EQ(draft.duration, std::nullopt);
    EXPECT_EQ(draft.durationEndDate, std::nullopt);
    EXPECT_EQ(draft.schedule, weekdaySchedule);
    EXPECT_EQ(draft.retainedSchedule, std::nullopt);
}

TEST(ControlDraft, onlyAByDateGoalKeepsItsEndDate)
{
    const Calendar calendar = berlin();
    const Date now = at(calendar, 2025, 3, 10, 15, 20);
    ControlDraft draft;
    draft.setLifetime(Lifetime::Next30Days, now, calendar);
    // Counted from the start of the day, so 15:20 is dropped: 30 days after 10 March is 9 April at
    // midnight.
    EXPECT_EQ(draft.durationEndDate, at(calendar, 2025, 4, 9));
    const Date picked = at(calendar, 2025, 5, 1, 12, 0);
    draft.durationEndDate = picked;
    // Choosing the same lifetime again must not overwrite the picked date; the computed one is
    // just a first suggestion.
    draft.setLifetime(Lifetime::Next30Days, now, calendar);
    EXPECT_EQ(draft.durationEndDate, picked);

    // A lifetime that ends by itself never inherits a date from an earlier choice.
    draft.setLifetime(Lifetime::Next1Hour, now, calendar);
    EXPECT_EQ(draft.durationEndDate, at(calendar, 2025, 3, 10, 16, 20));
}

TEST(ControlDraft, frictionConfigurationsSelectTheFriction)
{
    ControlDraft draft;
    // A pool with one entry counts as a choice of that preset, and the draft's own fields take its
    // values: 3 breaths at 11 seconds make 33.
    draft.setFrictionConfigurations({{Preset::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(3)}});
    EXPECT_EQ(draft.friction, Preset::MindfulBreath);
    EXPECT_EQ(draft.frictionBreathCount, 3);
    EXPECT_EQ(draft.frictionWaitSeconds, 33);
    EXPECT_FALSE(draft.frictionWaitIncreasesOverTime);

    // With two entries the friction becomes random. The breath count of 3 from the call before is
    // cleared, and the wait of 30 and its growth come from the short wait entry.
    draft.setFrictionConfigurations({{Preset::ShortWait, QuorvaneControlFrictionSettings::wait(30, true)},
        {Preset::Minigame, QuorvaneControlFrictionSettings::wait(0)}});
    EXPECT_EQ(draft.friction, Preset::Random);
    EXPECT_EQ(draft.frictionBreathCount, std::nullopt);
    EXPECT_EQ(draft.frictionWaitSeconds, 30);
    EXPECT_TRUE(draft.frictionWaitIncreasesOverTime);

    // An empty pool stays an empty list and is not turned into an unset one. The difference
    // matters, because an unset pool under random stands for the default frictions, while an empty
    // one stands for none.
    draft.setFrictionConfigurations({});
    EXPECT_EQ(draft.friction, Preset::Random);
    EXPECT_EQ(draft.frictionConfigurations, QList<QuorvaneControlFrictionConfiguration> {});
    EXPECT_EQ(draft.frictionWaitSeconds, std::nullopt);
    EXPECT_EQ(draft.frictionBreathCount, std::nullopt);

    // Upserting into a single friction's pool appends to what the draft would stack, so it turns random.
    ControlDraft single;
    single.setFriction(Preset::ShortWait);
    // The preset is already the single friction, so its entry is replaced in place and the draft
    // doesn't turn random.
    single.upsertFrictionConfiguration(Preset::ShortWait, QuorvaneControlFrictionSettings::wait(45));
    EXPECT_EQ(single.friction, Preset::ShortWait);
    EXPECT_EQ(single.frictionWaitSeconds, 45);
    single.upsertFrictionConfiguration(Preset::FactsAndQuotes, QuorvaneControlFrictionSettings::wait(5));
    EXPECT_EQ(single.friction, Preset::Random);
    // The outer parentheses are needed: the preprocessor doesn't treat braces as grouping, so the
    // commas in the list would otherwise split it into several macro arguments.
    EXPECT_EQ(single.effectiveFrictionConfigurations(),
        (QList<QuorvaneControlFrictionConfiguration> {{Preset::ShortWait, QuorvaneControlFrictionSettings::wait(45)},
            {Preset::FactsAndQuotes, QuorvaneControlFrictionSettings::wait(5)}}));
}

// With no pool stored, the result is built from the single fields: random gives the defaults, no
// friction an empty list, and any other preset tested here one entry with its current values. An
// unset breath count is taken as 1.
TEST(ControlDraft, effectiveFrictionConfigurations)
{
    ControlDraft draft;
    draft.frictionConfigurations.reset();
    EXPECT_EQ(draft.effectiveFrictionConfigurations(), QuorvaneControlFrictionConfiguration::defaultConfigurations());
    draft.friction.reset();
    EXPECT_TRUE(draft.effectiveFrictionConfigurations().isEmpty());
    draft.friction = Preset::MindfulBreath;
    EXPECT_EQ(draft.effectiveFrictionConfigurations(),
        (QList<QuorvaneControlFrictionConfiguration> {
            {Preset::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(1)}}));
    draft.friction = Preset::ShortWait;
    draft.frictionWaitSeconds = 25;
    draft.frictionWaitIncreasesOverTime = true;
    EXPECT_EQ(draft.effectiveFrictionConfigurations(),
        (QList<QuorvaneControlFrictionConfiguration> {
            {Preset::ShortWait, QuorvaneControlFrictionSettings::wait(25, true)}}));
}

TEST(ControlDraft, applyDefaultsFillsWhatIsMissing)
{
    ControlDraft draft;
    draft.duration.reset();
    draft.schedule.reset();
    draft.accessModeChoice.reset();
    draft.unlockMethod.reset();
    draft.unlockSettings.reset();
    draft.friction.reset();
    draft.frictionConfigurations.reset();
    // This count belonged to no friction, so filling in random also sets it back to 1.
    draft.frictionStackCount = 3;
    draft.sessionMinutes.reset();
    // Smaller than the default session of 5. The session that gets filled in is lowered to 4, as a
    // longer one would fail validation against this limit, while the given limit itself is kept.
    draft.dayLimitMinutes = 4;
    draft.applyDefaults();
    EXPECT_EQ(draft.duration, Lifetime::FromNowOn);
    EXPECT_EQ(draft.schedule, QuorvaneControlSchedule::everyDay());
    EXPECT_EQ(draft.accessModeChoice, Access::AllowSomeTime);
    EXPECT_EQ(draft.unlockMethod, Method::PartnerCode);
    EXPECT_EQ(draft.unlockSettings, QuorvaneOverrideSettings::partnerCode());
    EXPECT_EQ(draft.friction, Preset::Random);
    EXPECT_EQ(draft.frictionConfigurations, QuorvaneControlFrictionConfiguration::defaultConfigurations());
    EXPECT_EQ(draft.frictionStackCount, 1);
    EXPECT_EQ(draft.dayLimitMinutes, 4);
    EXPECT_EQ(draft.sessionMinutes, 4);

    // The defaults respect a blocked control: friction and session stay empty, since they would be
    // meaningless without an allowance.
    ControlDraft blocked;
    blocked.accessModeChoice = Access::AllowNoTime;
    blocked.friction.reset();
    blocked.sessionMinutes.reset();
    blocked.applyDefaults();
    EXPECT_EQ(blocked.friction, std::nullopt);
    EXPECT_EQ(blocked.sessionMinutes, std::nullopt);
}

TEST(ControlDraft, summaryInputOfTheDraft)
{
    const Calendar calendar = berlin();
    ControlDraft draft;
    // With no site entered, the summary uses a placeholder so that its sentence still has
    // something to name.
    EXPECT_EQ(draft.summaryInput().scopeText, u"[sites]"_s);
    draft.siteInput = u"one.example, two.example\nthree.example"_s;
    draft.duration = Lifetime::Next1Week;
    draft.durationEndDate = at(calendar, 2025, 3, 17);
    draft.unlockMethod = Method::LongWait;
    draft.unlockSettings.reset();
    QuorvaneControlSummaryInput input = draft.summaryInput();
    // Two sites are named and the rest are counted, so three sites give one more. Commas and line
    // breaks both separate entries in the input.
    EXPECT_EQ(input.scopeText, u"one.example, two.example, and 1 more"_s);
    // The draft has an end date, but a week ends by itself, so the summary leaves it out. The same
    // date does appear below once the lifetime is 30 days.
    EXPECT_EQ(input.durationEndDate, std::nullopt);
    // Without settings a long wait falls back to 10 minutes; the settings given later put 30 in
    // their place. A partner code has no wait, so there the value is empty.
    EXPECT_EQ(input.unlockWaitMinutes, 10);
    EXPECT_EQ(input.frictionConfigurations, QuorvaneControlFrictionConfiguration::defaultConfigurations());

    draft.duration = Lifetime::Next30Days;
    draft.unlockSettings = QuorvaneOverrideSettings::timedSession(30);
    input = draft.summaryInput();
    EXPECT_EQ(input.durationEndDate, at(calendar, 2025, 3, 17));
    EXPECT_EQ(input.unlockWaitMinutes, 30);

    draft.unlockMethod = Method::PartnerCode;
    draft.unlockSettings = QuorvaneOverrideSettings::partnerCode();
    EXPECT_EQ(draft.summaryInput().unlockWaitMinutes, std::nullopt);
}

TEST(ControlDraft, configurationDraftUsesTheEffectivePool)
{
    ControlDraft draft;
    draft.setFriction(Preset::ShortWait);
    // Assigned after the setter had put 15 there. The pool handed to validation must follow the
    // current field, or the check would run on a wait the user no longer sees.
    draft.frictionWaitSeconds = 20;
    const QuorvaneControlConfigurationDraft configuration = draft.configurationDraft();
    EXPECT_EQ(configuration.frictionConfigurations,
        (QList<QuorvaneControlFrictionConfiguration> {{Preset::ShortWait, QuorvaneControlFrictionSettings::wait(20)}}));
    EXPECT_EQ(configuration.frictionStackCount, 1);
    EXPECT_EQ(configuration.unlockMethod, Method::PartnerCode);
    EXPECT_EQ(configuration.friction, Preset::ShortWait);
}

TEST(ControlFromDraft, newControl)
{
    const Calendar calendar = berlin();
    const Date now = at(calendar, 2025, 3, 10, 15, 20);
    ControlDraft draft = validDraft();
    draft.name = u"  Deep work  "_s;
    // The scheme, the leading www, the capitals and the path are removed, so this entry is stored
    // as the bare domain news.example.
    draft.siteInput = u"https://WWW.News.example/today, video.example"_s;
    // Counted from 1 March, which makes the draft's own end lie before the creation time used
    // below. It shows that a new control works out its end again.
    draft.setFixedDuration(3, Unit::Days, at(calendar, 2025, 3, 1), calendar);
    draft.hardcoreMode = QuorvaneHardcoreMode {.hardenQuitting = true};

    // No id and no creation date mean a new control: it gets an id of its own and the current time
    // as its creation.
    const Control control = controlFromDraft(draft, std::nullopt, std::nullopt, now, u"Control #4"_s, calendar);
    EXPECT_FALSE(control.id.isNull());
    EXPECT_EQ(control.createdAt, now);
    EXPECT_EQ(control.name, u"Deep work"_s);
    // A new custom duration counts from its creation, not from when the draft showed it.
    EXPECT_EQ(control.durationEndDate, at(calendar, 2025, 3, 13, 15, 20));
    EXPECT_EQ(control.sites,
        (QList<WebsiteTarget> {
            WebsiteTarget::fromDomain(u"news.example"_s), WebsiteTarget::fromDomain(u"video.example"_s)}));
    // The single friction is also written out as a pool with one entry. The allowance in the
    // stored test control is made without a pool, so the two forms aren't interchangeable when
    // rules are compared.
    EXPECT_EQ(control.openingRule,
        QuorvaneControlOpeningRule::allowSomeTime(
            QuorvaneControlTimeLimitedAllowance::make(Preset::ShortWait, 15, std::nullopt,
                QList<QuorvaneControlFrictionConfiguration> {
                    {Preset::ShortWait, QuorvaneControlFrictionSettings::wait(15)}},
                1, 5, 30)));
    EXPECT_EQ(control.unlockMethod, Method::PartnerCode);
    EXPECT_EQ(control.unlockSettings, QuorvaneOverrideSettings::partnerCode());
    EXPECT_EQ(control.storedHardcoreMode, (QuorvaneHardcoreMode {.hardenQuitting = true}));
    EXPECT_EQ(control.storedLastCommittedAt, now);
    // A control built from a draft leaves the selection and the protection grant unset, since the
    // draft has nothing to say about them.
    EXPECT_EQ(control.storedIsSelectedForEnforcement, std::nullopt);
    EXPECT_EQ(control.storedProtectionGrant, std::nullopt);

    ControlDraft unnamed = validDraft();
    unnamed.name = u"   "_s;
    EXPECT_EQ(
        controlFromDraft(unnamed, std::nullopt, std::nullopt, now, u"Control #4"_s, calendar).name, u"Control #4"_s);
    // A blank name with a blank fallback still gets a name, the first numbered default.
    EXPECT_EQ(controlFromDraft(unnamed, std::nullopt, std::nullopt, now, u" "_s, calendar).name, u"Control #1"_s);
}

TEST(ControlFromDraft, editKeepsIdentityAndEndDate)
{
    const Calendar calendar = berlin();
    const Control original = storedControl();
    const Date now = at(calendar, 2025, 3, 5, 9, 0);
    ControlDraft draft = ControlDraft::initFromControl(original, calendar);
    // The three days run from the edit on 5 March at 09:00 to 8 March. Counted from the creation
    // date, the end would be 4 March at 10:00, so an edit must keep the draft's end and not
    // compute it again.
    draft.setFixedDuration(3, Unit::Days, now, calendar);
    const Control edited = controlFromDraft(draft, original.id, original.createdAt, now, original.name, calendar);
    EXPECT_EQ(edited.id, original.id);
    EXPECT_EQ(edited.createdAt, original.createdAt);
    EXPECT_EQ(edited.durationEndDate, at(calendar, 2025, 3, 8, 9, 0));
    // The commit time moves to the edit although the creation date stays, so the two differ from
    // now on.
    EXPECT_EQ(edited.storedLastCommittedAt, now);
    EXPECT_EQ(edited.signature, original.signature);
    EXPECT_EQ(edited.unlockSettings, QuorvaneOverrideSettings::timedSession(10));
}

TEST(ControlFromDraft, refusesAnInvalidDraftWithItsFirstError)
{
    const Calendar calendar = berlin();
    ControlDraft draft = validDraft();
    draft.siteInput = u"quorvane.app"_s;
    // A second error besides the refused site, to show that the one thrown is the first in
    // validation order.
    draft.sessionMinutes.reset();
    try {
        (void)controlFromDraft(draft, std::nullopt, std::nullopt, Date {}, {}, calendar);
        // Reached only if nothing was thrown. Without it the test would pass when an invalid draft
        // is accepted.
        ADD_FAILURE() << "built a control from an invalid draft";
    } catch (const ControlValidationError &error) {
        EXPECT_EQ(error, ControlValidationError(ControlValidationError::Case::QuorvaneSiteNotAllowed));
    }
}

TEST(ControlFromDraft, editedTimedGoalIsJudgedAtItsCreation)
{
    const Calendar calendar = berlin();
    Control original = storedControl();
    original.duration = Lifetime::Next30Days;
    original.durationEndDate = at(calendar, 2025, 3, 20);
    const ControlDraft draft = ControlDraft::initFromControl(original, calendar);
    const Date afterTheEnd = at(calendar, 2025, 4, 2);

    // Judged at the current time, the goal that ended on 20 March has expired by 2 April, and the
    // review step shows the matching message.
    EXPECT_EQ(draft.validate(afterTheEnd, calendar),
        ControlValidationError(ControlValidationError::Case::ExpiredDurationEndDate));
    EXPECT_EQ(draft.validationMessage(ControlComposerStep::Review, afterTheEnd, calendar),
        u"This challenge\u2019s end date has passed."_s);
    // Saving succeeds with the same time, because an edit is validated at the creation date of 1
    // March, when the end still lay ahead. Otherwise a finished goal could no longer be edited,
    // not even to rename it.
    const Control saved
        = controlFromDraft(draft, original.id, original.createdAt, afterTheEnd, original.name, calendar);
    EXPECT_EQ(saved.durationEndDate, at(calendar, 2025, 3, 20));
}

TEST(ControlDraft, minuteOfDayInTheCalendar)
{
    // The clock skips an hour on this day, so 20 hours 45 minutes have passed since midnight. The
    // expected 1305 is read from the wall clock; elapsed time would give 1245.
    EXPECT_EQ(ControlDraft::minuteOfDay(at(berlin(), 2025, 3, 30, 21, 45), berlin()), 21 * 60 + 45);
    EXPECT_EQ(ControlDraft::minuteOfDay(at(berlin(), 2025, 3, 30, 0, 0), berlin()), 0);
}

} // namespace
} // namespace quorvane
