/*
 * Checks the step-by-step validation of a control's configuration draft, the opening rule built
 * from it, and the policy for names and end dates. The step tests fill a draft, pass it through
 * one helper with a set of requirements and compare the error case that comes back, or its
 * absence. Tables hold the boundary values, and a scoped trace tells which row failed. Dates are
 * worked out in a fixed Berlin calendar, so the machine's own time zone plays no part. Validation
 * returns its error, while building a rule throws one and checks less.
 */
#include "control-model-test-support.h"

#include "control-model/configuration/quorvane-control-configuration-draft.h"
#include "control-model/configuration/quorvane-control-policy.h"

using namespace Qt::StringLiterals;

namespace quorvane {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the error type. Inside the unnamed namespace below it would not be found, and a failed
// comparison would print raw bytes instead of the code.
inline void PrintTo(const QuorvaneControlValidationError &error, std::ostream *os)
{
    *os << error.code().toStdString();
}

namespace {

using namespace testing_support;

using Case = QuorvaneControlValidationError::Case;
using Step = QuorvaneControlConfigurationStep;
using Preset = QuorvaneControlFrictionPreset;
using Lifetime = QuorvaneControlLifetime;
using Unit = QuorvaneFixedDuration::Unit;

// Asks for everything the steps can demand and names a platform, which also narrows the accepted
// unlock methods.
const QuorvaneControlValidationRequirements strict {
    .requireEndDate = true, .requireDayLimit = true, .requireFriction = true, .platform = QuorvanePlatform::Macos};
// Demands nothing beyond the defaults. Tests that need one requirement copy this and switch on
// that single flag, so a changed result can be traced to it.
const QuorvaneControlValidationRequirements lenient {};

// Reduces the returned error to its case, so the expectations don't depend on message texts. The
// default time serves the steps whose result doesn't hang on the clock; the end date rows pass
// their own.
std::optional<Case> errorOf(const QuorvaneControlConfigurationDraft &draft, Step step,
    const QuorvaneControlValidationRequirements &requirements, Date now = Date {})
{
    const auto error = draft.validationError(step, requirements, now, berlin());
    return error ? std::optional(error->errorCase()) : std::nullopt;
}

// Friction and limits are judged only once some time is allowed. A draft without this choice
// passes those steps untested, so the friction and limit tables start from here.
QuorvaneControlConfigurationDraft someTime()
{
    QuorvaneControlConfigurationDraft draft;
    draft.accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime;
    return draft;
}

TEST(QuorvaneControlConfigurationDraft, nameAndDurationSteps)
{
    QuorvaneControlConfigurationDraft draft;
    draft.name = u" \n\t "_s;
    EXPECT_EQ(errorOf(draft, Step::Name, lenient), Case::MissingName);
    // Seventy characters are more than the 64 a normalized name keeps, yet the step accepts them:
    // a long name is shortened later, not refused.
    draft.name = QString(70, u'a');
    EXPECT_EQ(errorOf(draft, Step::Name, lenient), std::nullopt);

    EXPECT_EQ(errorOf(draft, Step::Duration, lenient), Case::MissingDuration);
    // The accepted amounts depend on the unit: 24 hours and 6 months pass, 25 hours and 7 months
    // don't. An amount out of range, zero or negative gives the same error as no amount, so there
    // is no separate case for an invalid duration.
    const struct {
        std::optional<QuorvaneFixedDuration> fixedDuration;
        std::optional<Case> error;
    } custom[] = {
        {QuorvaneFixedDuration {24, Unit::Hours}, std::nullopt},
        {QuorvaneFixedDuration {6, Unit::Months}, std::nullopt},
        {QuorvaneFixedDuration {25, Unit::Hours}, Case::MissingDuration},
        {QuorvaneFixedDuration {0, Unit::Days}, Case::MissingDuration},
        {QuorvaneFixedDuration {-1, Unit::Days}, Case::MissingDuration},
        {QuorvaneFixedDuration {7, Unit::Months}, Case::MissingDuration},
        {std::nullopt, Case::MissingDuration},
    };
    draft.duration = Lifetime::CustomDuration;
    for (const auto &c : custom) {
        SCOPED_TRACE(c.fixedDuration ? c.fixedDuration->label().toStdString() : "none");
        draft.fixedDuration = c.fixedDuration;
        EXPECT_EQ(errorOf(draft, Step::Duration, lenient), c.error);
    }
    // A preset lifetime carries its own length. The fixed duration is cleared here to show that
    // the step asks for one with a custom lifetime alone.
    draft.duration = Lifetime::Next1Week;
    draft.fixedDuration.reset();
    EXPECT_EQ(errorOf(draft, Step::Duration, lenient), std::nullopt);
}

TEST(QuorvaneControlConfigurationDraft, endDateStillValidUntilTheFollowingMidnight)
{
    QuorvaneControlConfigurationDraft draft;
    draft.duration = Lifetime::Next30Days;
    // The strict requirements make the end date mandatory for this lifetime; its absence is a
    // different error from a date that has passed.
    EXPECT_EQ(errorOf(draft, Step::DurationEndDate, strict), Case::MissingDurationEndDate);

    // Berlin moves to summer time on this day, which therefore has 23 hours. The limit is the next
    // calendar midnight; adding 24 hours to the day's start would give 01:00 on 31 March and let
    // the midnight row pass wrongly.
    draft.durationEndDate = at(berlin(), 2025, 3, 30, 9, 0);
    // The 09:00 in the end date doesn't matter to expiry: 23:59:59 on the same day still passes,
    // and 00:00 on the next day fails.
    const struct {
        const char *when;
        Date now;
        std::optional<Case> error;
    } cases[] = {
        {"same day before the end", at(berlin(), 2025, 3, 30, 8, 0), std::nullopt},
        {"same day after the end", at(berlin(), 2025, 3, 30, 23, 59, 59), std::nullopt},
        {"the following midnight", at(berlin(), 2025, 3, 31, 0, 0), Case::ExpiredDurationEndDate},
        {"a day later", at(berlin(), 2025, 4, 1, 12, 0), Case::ExpiredDurationEndDate},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        EXPECT_EQ(errorOf(draft, Step::DurationEndDate, strict, c.now), c.error);
        // Without the requirement, or for any other lifetime, the step never fails.
        EXPECT_EQ(errorOf(draft, Step::DurationEndDate, lenient, c.now), std::nullopt);
        // A copy, because the draft itself must keep its lifetime and end date for the next row.
        QuorvaneControlConfigurationDraft week = draft;
        week.duration = Lifetime::Next1Week;
        EXPECT_EQ(errorOf(week, Step::DurationEndDate, strict, c.now), std::nullopt);
    }
}

TEST(QuorvaneControlConfigurationDraft, scheduleStep)
{
    using W = QuorvaneWeekday;
    QuorvaneControlConfigurationDraft draft;
    // No schedule at all is reported as missing, whereas a schedule that exists but can't apply is
    // reported as invalid.
    EXPECT_EQ(errorOf(draft, Step::Schedule, lenient), Case::MissingSchedule);
    // Windows are minutes of the day. A start may be 0 but not 1440; an end may be 1440 but not 0,
    // so midnight as an end is written 1440. An end before the start crosses midnight: 1320 to 360
    // runs from 22:00 to 06:00. Equal values are refused, and so is an empty set of days, even
    // without a window.
    const struct {
        QuorvaneWeekdaySet days;
        std::optional<QuorvaneControlTimeWindow> window;
        std::optional<Case> error;
    } cases[] = {
        {{W::Monday}, std::nullopt, std::nullopt},
        {{W::Monday}, QuorvaneControlTimeWindow {1320, 360}, std::nullopt},
        {{W::Monday}, QuorvaneControlTimeWindow {0, 1440}, std::nullopt},
        {{}, std::nullopt, Case::InvalidSchedule},
        {{W::Monday}, QuorvaneControlTimeWindow {600, 600}, Case::InvalidSchedule},
        {{W::Monday}, QuorvaneControlTimeWindow {600, 0}, Case::InvalidSchedule},
        {{W::Monday}, QuorvaneControlTimeWindow {1440, 60}, Case::InvalidSchedule},
        {{W::Monday}, QuorvaneControlTimeWindow {-1, 60}, Case::InvalidSchedule},
    };
    for (const auto &c : cases) {
        // The -100 marks a row without a window. It can't be mistaken for a start in the table,
        // where -1 is itself a tested value.
        SCOPED_TRACE(c.window ? c.window->startMinutes : -100);
        draft.schedule = QuorvaneControlSchedule {.days = c.days, .timeWindow = c.window};
        EXPECT_EQ(errorOf(draft, Step::Schedule, lenient), c.error);
    }
}

TEST(QuorvaneControlConfigurationDraft, frictionStep)
{
    // The stack count decides first whether friction is needed: with 0 the step passes unless
    // friction is required, while with 1 a missing wait fails even when it isn't. Missing means a
    // needed piece is absent, and that includes an empty random pool; invalid means a value is
    // present but doesn't fit. One unfitting entry spoils a whole pool, as the 6-second facts
    // entry does beside a good short wait.
    const struct {
        const char *name;
        std::optional<Preset> friction;
        std::optional<qint64> waitSeconds;
        std::optional<qint64> breathCount;
        std::optional<QList<QuorvaneControlFrictionConfiguration>> pool;
        std::optional<qint64> stackCount;
        bool requireFriction;
        std::optional<Case> error;
    } cases[] = {
        {"nothing stacked, friction not required", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, false,
            std::nullopt},
        {"nothing stacked, friction required", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, true,
            Case::MissingFriction},
        {"stack of six", Preset::ShortWait, 15, std::nullopt, std::nullopt, 6, true, Case::InvalidFriction},
        {"negative stack", Preset::Random, std::nullopt, std::nullopt, std::nullopt, -1, false, Case::InvalidFriction},
        {"random with an empty pool", Preset::Random, 10, std::nullopt, QList<QuorvaneControlFrictionConfiguration> {},
            2, true, Case::MissingFriction},
        {"random without a pool", Preset::Random, 10, std::nullopt, std::nullopt, std::nullopt, true,
            Case::MissingFriction},
        {"random with an unfitting configuration", Preset::Random, 10, std::nullopt,
            QList<QuorvaneControlFrictionConfiguration> {{Preset::ShortWait, QuorvaneControlFrictionSettings::wait(10)},
                {Preset::FactsAndQuotes, QuorvaneControlFrictionSettings::wait(6)}},
            2, true, Case::InvalidFriction},
        {"random with the default pool", Preset::Random, std::nullopt, std::nullopt,
            QuorvaneControlFrictionConfiguration::defaultConfigurations(), 2, true, std::nullopt},
        {"short wait of 61 seconds", Preset::ShortWait, 61, std::nullopt, std::nullopt, 1, true, Case::InvalidFriction},
        {"short wait of 60 seconds", Preset::ShortWait, 60, std::nullopt, std::nullopt, 1, true, std::nullopt},
        {"short wait without its wait", Preset::ShortWait, std::nullopt, std::nullopt, std::nullopt, 1, true,
            Case::MissingFriction},
        {"facts of 6 seconds", Preset::FactsAndQuotes, 6, std::nullopt, std::nullopt, 1, true, Case::InvalidFriction},
        {"facts of 5 seconds", Preset::FactsAndQuotes, 5, std::nullopt, std::nullopt, 1, true, std::nullopt},
        {"minigame of 0 seconds", Preset::Minigame, 0, std::nullopt, std::nullopt, 1, true, std::nullopt},
        {"no friction with a wait", Preset::NoFriction, 5, std::nullopt, std::nullopt, std::nullopt, true,
            Case::InvalidFriction},
        {"legacy wait of 60 seconds", Preset::Legacy60SecondWait, 60, std::nullopt, std::nullopt, 1, true,
            std::nullopt},
        {"mindful breath without a count", Preset::MindfulBreath, std::nullopt, std::nullopt, std::nullopt, 1, true,
            std::nullopt},
        {"mindful breath of 11 breaths", Preset::MindfulBreath, std::nullopt, 11, std::nullopt, 1, true,
            Case::InvalidFriction},
        {"unchosen friction read as a short wait", std::nullopt, 20, std::nullopt, std::nullopt, 1, false,
            std::nullopt},
        {"unchosen friction without a wait", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1, false,
            Case::MissingFriction},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new draft, so a wait, count or pool from the row before can't hide a
        // missing value.
        QuorvaneControlConfigurationDraft draft = someTime();
        draft.friction = c.friction;
        draft.frictionWaitSeconds = c.waitSeconds;
        draft.frictionBreathCount = c.breathCount;
        draft.frictionConfigurations = c.pool;
        draft.frictionStackCount = c.stackCount;
        // Changing one flag on a copy keeps the day limit, end date and platform requirements out
        // of the result.
        QuorvaneControlValidationRequirements requirements = lenient;
        requirements.requireFriction = c.requireFriction;
        EXPECT_EQ(errorOf(draft, Step::Friction, requirements), c.error);
    }
}

TEST(QuorvaneControlConfigurationDraft, limitSteps)
{
    // The session is measured against the day limit only when a day limit is required: 20 against
    // 15 fails with the flag and passes without it. Equal values such as 5 and 5 are fine. A day
    // limit of 0 fails both steps, because a 5-minute session no longer fits into it.
    const struct {
        std::optional<qint64> session;
        std::optional<qint64> dayLimit;
        bool requireDayLimit;
        std::optional<Case> sessionError;
        std::optional<Case> dayLimitError;
    } cases[] = {
        {20, 15, true, Case::InvalidSessionLimit, std::nullopt},
        {20, 15, false, std::nullopt, std::nullopt},
        {0, 30, true, Case::InvalidSessionLimit, std::nullopt},
        {std::nullopt, 30, true, Case::MissingSessionLimit, std::nullopt},
        {5, std::nullopt, true, std::nullopt, Case::MissingDayLimit},
        {5, std::nullopt, false, std::nullopt, std::nullopt},
        {5, 0, true, Case::InvalidSessionLimit, Case::InvalidDayLimit},
        {5, 5, true, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        // The -99 stands for an unset value; 0 would not do, since it is a real value in two rows.
        SCOPED_TRACE(::testing::Message()
            << c.session.value_or(-99) << '/' << c.dayLimit.value_or(-99) << ' ' << c.requireDayLimit);
        QuorvaneControlConfigurationDraft draft = someTime();
        draft.sessionMinutes = c.session;
        draft.dayLimitMinutes = c.dayLimit;
        QuorvaneControlValidationRequirements requirements = lenient;
        requirements.requireDayLimit = c.requireDayLimit;
        EXPECT_EQ(errorOf(draft, Step::SessionLimit, requirements), c.sessionError);
        EXPECT_EQ(errorOf(draft, Step::DayLimit, requirements), c.dayLimitError);
    }
}

// Even the strict requirements don't ask a blocked control for friction or limits, as there is no
// allowance they could apply to.
TEST(QuorvaneControlConfigurationDraft, blockedControlsSkipEveryAllowanceStep)
{
    QuorvaneControlConfigurationDraft draft;
    draft.accessModeChoice = QuorvaneControlAccessModeChoice::AllowNoTime;
    for (const Step step : {Step::Access, Step::Friction, Step::SessionLimit, Step::DayLimit})
        EXPECT_EQ(errorOf(draft, step, strict), std::nullopt);
    // The rule is built although friction, session and day limit were left unset; with some time
    // allowed, the same draft would throw.
    EXPECT_EQ(draft.makeOpeningRule(), QuorvaneControlOpeningRule::allowNoTime());

    // Without a choice the access step itself fails. It is the step that catches this, because the
    // allowance steps stay silent then.
    draft.accessModeChoice.reset();
    EXPECT_EQ(errorOf(draft, Step::Access, strict), Case::MissingAccessMode);
}

TEST(QuorvaneControlConfigurationDraft, unlockStepRefusesMethodsOfferedNowhere)
{
    QuorvaneControlConfigurationDraft draft;
    EXPECT_EQ(errorOf(draft, Step::Unlock, lenient), Case::MissingUnlockMethod);
    draft.unlockMethod = QuorvaneOverrideMethod::MindfulPause;
    // A method that isn't available is reported as missing, the same as no method. The strict set,
    // which names a platform, refuses this one; the lenient set accepts it.
    EXPECT_EQ(errorOf(draft, Step::Unlock, strict), Case::MissingUnlockMethod);
    EXPECT_EQ(errorOf(draft, Step::Unlock, lenient), std::nullopt);
    // Ties the list of offered methods to validation: whatever the list returns has to pass the
    // strict step, so a method added to one side alone fails here.
    for (const auto method : offeredOverrideMethods()) {
        draft.unlockMethod = method;
        EXPECT_EQ(errorOf(draft, Step::Unlock, strict), std::nullopt);
    }
}

// The error follows the order of the list passed in, not a fixed order of steps. The same draft
// lacks both a duration and an unlock method, and swapping the two steps swaps the reported error.
TEST(QuorvaneControlConfigurationDraft, firstValidationErrorFollowsTheGivenOrder)
{
    QuorvaneControlConfigurationDraft draft;
    EXPECT_EQ(draft.firstValidationError({Step::Unlock, Step::Duration}, strict, Date {}, berlin())->errorCase(),
        Case::MissingUnlockMethod);
    EXPECT_EQ(draft.firstValidationError({Step::Duration, Step::Unlock}, strict, Date {}, berlin())->errorCase(),
        Case::MissingDuration);
    // No access mode is chosen, so both steps pass even under strict requirements. A caller that
    // leaves the access step out of its list would not notice the missing choice.
    EXPECT_EQ(
        draft.firstValidationError({Step::Friction, Step::SessionLimit}, strict, Date {}, berlin()), std::nullopt);
    // An empty list of steps has nothing to fail.
    EXPECT_EQ(draft.firstValidationError({}, strict, Date {}, berlin()), std::nullopt);
}

TEST(QuorvaneControlConfigurationDraft, makeOpeningRule)
{
    // Turns the thrown error into a case, so a throw and a success can be compared the same way.
    // An exception of another type is not caught here and fails the test.
    const auto throwsCase = [](const QuorvaneControlConfigurationDraft &draft) -> std::optional<Case> {
        try {
            (void)draft.makeOpeningRule();
        } catch (const QuorvaneControlValidationError &error) {
            return error.errorCase();
        }
        return std::nullopt;
    };
    QuorvaneControlConfigurationDraft draft;
    EXPECT_EQ(throwsCase(draft), Case::MissingAccessMode);
    draft = someTime();
    // The day limit is set so that the session is the limit still missing; the next step swaps the
    // two to reach the other error.
    draft.dayLimitMinutes = 30;
    EXPECT_EQ(throwsCase(draft), Case::MissingSessionLimit);
    draft.sessionMinutes = 5;
    draft.dayLimitMinutes.reset();
    EXPECT_EQ(throwsCase(draft), Case::MissingDayLimit);
    draft.dayLimitMinutes = 30;
    draft.friction = Preset::ShortWait;
    // The preset is chosen but its wait isn't set, and the rule is refused until the stack count
    // says that nothing is stacked.
    EXPECT_EQ(throwsCase(draft), Case::MissingFriction);

    // Nothing stacked needs no wait: the preset's own wait fills in.
    draft.frictionStackCount = 0;
    QuorvaneControlOpeningRule rule = draft.makeOpeningRule();
    // A fatal assertion, because the lines below dereference the pointer and a rule without an
    // allowance has none.
    ASSERT_NE(rule.allowance(), nullptr);
    EXPECT_EQ(rule.allowance()->friction, Preset::ShortWait);
    EXPECT_EQ(rule.allowance()->frictionWaitSeconds, 15);
    EXPECT_EQ(rule.allowance()->frictionStackCount, 0);
    EXPECT_EQ(rule.allowance()->sessionMinutes, 5);
    EXPECT_EQ(rule.allowance()->dayLimitMinutes, 30);

    // Random stacks two without a count; no range is checked here.
    draft.friction = Preset::Random;
    draft.frictionStackCount.reset();
    draft.frictionConfigurations = QuorvaneControlFrictionConfiguration::defaultConfigurations();
    // Far above the day limit of 30, and kept as it is in the rule. Callers have to run the
    // validation steps first if they need the limits to agree.
    draft.sessionMinutes = 500;
    rule = draft.makeOpeningRule();
    ASSERT_NE(rule.allowance(), nullptr);
    EXPECT_EQ(rule.allowance()->frictionStackCount, 2);
    EXPECT_EQ(rule.allowance()->frictionConfigurations, QuorvaneControlFrictionConfiguration::defaultConfigurations());
    EXPECT_EQ(rule.allowance()->sessionMinutes, 500);

    // Mindful breath takes its settings from the breath count.
    draft.friction = Preset::MindfulBreath;
    // No wait is set for the breaths. It is worked out from their count at 11 seconds each, so 3
    // breaths give 33 seconds, and the stack count falls back to 1 where random gives 2.
    draft.frictionBreathCount = 3;
    draft.frictionConfigurations.reset();
    rule = draft.makeOpeningRule();
    ASSERT_NE(rule.allowance(), nullptr);
    EXPECT_EQ(rule.allowance()->frictionWaitSeconds, 33);
    EXPECT_EQ(rule.allowance()->frictionBreathCount, 3);
    EXPECT_EQ(rule.allowance()->frictionStackCount, 1);
}

// The argument counts from zero and the name from one, so 4 gives number 5. A negative value is
// treated as 0.
TEST(QuorvaneControlConfigurationDraft, defaultNames)
{
    EXPECT_EQ(QuorvaneControlConfigurationDraft::defaultName(-3), u"Control #1"_s);
    EXPECT_EQ(QuorvaneControlConfigurationDraft::defaultName(0), u"Control #1"_s);
    EXPECT_EQ(QuorvaneControlConfigurationDraft::defaultName(4), u"Control #5"_s);
    // The largest value stays as it is: adding one would overflow a signed 64-bit integer, which
    // is undefined behaviour.
    EXPECT_EQ(QuorvaneControlConfigurationDraft::defaultName(std::numeric_limits<qint64>::max()),
        u"Control #9223372036854775807"_s);
}

TEST(QuorvaneControlPolicy, namesAreTrimmedAndCutByCharacter)
{
    EXPECT_EQ(QuorvaneControlPolicy::normalizedName(std::nullopt), std::nullopt);
    // A name of nothing but white space becomes no name, which lets resolvedName fall back.
    EXPECT_EQ(QuorvaneControlPolicy::normalizedName(u" \n "_s), std::nullopt);
    EXPECT_EQ(QuorvaneControlPolicy::normalizedName(u"  Focus  "_s), u"Focus"_s);
    EXPECT_EQ(QuorvaneControlPolicy::normalizedName(QString(70, u'a')), QString(64, u'a'));

    // A family emoji is one character of eleven UTF-16 units; it is never split.
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_s;
    // One more family than the limit allows, 65 times 11 or 715 units. A cut at 64 UTF-16 units
    // would end inside the sixth family, after 5 whole ones and 9 units.
    QString emojis;
    for (int index = 0; index < 65; ++index)
        emojis += family;
    const std::optional<QString> cut = QuorvaneControlPolicy::normalizedName(emojis);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->size(), 64 * family.size());

    EXPECT_EQ(QuorvaneControlPolicy::resolvedName(u"  Work "_s, u"Fallback"_s), u"Work"_s);
    // The fallback is handed back with its spaces, unlike a given name, though the next case shows
    // that it is still cut to 64 characters.
    EXPECT_EQ(QuorvaneControlPolicy::resolvedName(u"   "_s, u"  Fallback "_s), u"  Fallback "_s);
    EXPECT_EQ(QuorvaneControlPolicy::resolvedName(std::nullopt, QString(70, u'b')), QString(64, u'b'));
}

TEST(ControlDurationEndDate, explicitEndsAndComputedEnds)
{
    const Calendar calendar = berlin();
    const Date start = at(calendar, 2025, 3, 10, 15, 20);
    const Date explicitEnd = at(calendar, 2025, 3, 12, 9, 0);
    const QuorvaneFixedDuration threeDays {3, Unit::Days};
    const QuorvaneFixedDuration tooLong {31, Unit::Days};

    // An open-ended lifetime has no end, even when a date is passed along with it.
    EXPECT_EQ(controlDurationEndDate(Lifetime::FromNowOn, explicitEnd, start, std::nullopt, calendar), std::nullopt);
    EXPECT_EQ(controlDurationEndDate(Lifetime::CustomDuration, std::nullopt, start, threeDays, calendar),
        at(calendar, 2025, 3, 13, 15, 20));
    // A stored end takes precedence over the computed one, but a custom lifetime must first have a
    // valid fixed duration. With 31 days, or none, the result is empty despite the explicit date.
    EXPECT_EQ(controlDurationEndDate(Lifetime::CustomDuration, explicitEnd, start, threeDays, calendar), explicitEnd);
    EXPECT_EQ(controlDurationEndDate(Lifetime::CustomDuration, explicitEnd, start, tooLong, calendar), std::nullopt);
    EXPECT_EQ(
        controlDurationEndDate(Lifetime::CustomDuration, explicitEnd, start, std::nullopt, calendar), std::nullopt);
    EXPECT_EQ(controlDurationEndDate(Lifetime::Next1Week, explicitEnd, start, std::nullopt, calendar), explicitEnd);
    EXPECT_EQ(controlDurationEndDate(Lifetime::Next1Week, std::nullopt, start, std::nullopt, calendar),
        at(calendar, 2025, 3, 17, 15, 20));
    // Thirty whole days from the start's midnight, across the change to summer time.
    EXPECT_EQ(controlDurationEndDate(Lifetime::Next30Days, std::nullopt, start, std::nullopt, calendar),
        at(calendar, 2025, 4, 9));
}

TEST(QuorvaneControlPolicy, restartEndDate)
{
    const Calendar calendar = berlin();
    const Date now = at(calendar, 2025, 6, 2, 8, 30);
    // Fixes the current time and calendar, so each call shows just the values that matter to it.
    const auto restart = [&](Lifetime lifetime, Date createdAt, std::optional<Date> end,
                             std::optional<QuorvaneFixedDuration> fixed = std::nullopt) {
        return QuorvaneControlPolicy::restartEndDate(lifetime, createdAt, end, now, fixed, calendar);
    };
    // The length is counted in calendar dates, not in elapsed time: 1 May 18:00 to 11 May 09:00 is
    // less than ten full days but counts as 10. The new end is 2 June plus 10 days at the current
    // time of day.
    EXPECT_EQ(restart(Lifetime::Next30Days, at(calendar, 2025, 5, 1, 18, 0), at(calendar, 2025, 5, 11, 9, 0)),
        at(calendar, 2025, 6, 12, 8, 30));
    // An end on the day of creation gives 0 days and is raised to 1, so a restart doesn't end at
    // once.
    EXPECT_EQ(restart(Lifetime::Next30Days, at(calendar, 2025, 5, 1, 8, 0), at(calendar, 2025, 5, 1, 20, 0)),
        at(calendar, 2025, 6, 3, 8, 30));
    // A day and a half spans one change of date and counts as 1 day; rounding up would give 4
    // June.
    EXPECT_EQ(restart(Lifetime::Next30Days, at(calendar, 2025, 5, 1, 8, 0), at(calendar, 2025, 5, 2, 20, 0)),
        at(calendar, 2025, 6, 3, 8, 30));
    EXPECT_EQ(restart(Lifetime::Next30Days, at(calendar, 2025, 5, 1, 8, 0), std::nullopt), std::nullopt);
    // Lifetimes with a length of their own restart from now and ignore the creation date, which is
    // why an empty date will do. Nine weeks is out of range and gives no end.
    EXPECT_EQ(restart(Lifetime::CustomDuration, Date {}, std::nullopt, QuorvaneFixedDuration {2, Unit::Weeks}),
        at(calendar, 2025, 6, 16, 8, 30));
    EXPECT_EQ(
        restart(Lifetime::CustomDuration, Date {}, std::nullopt, QuorvaneFixedDuration {9, Unit::Weeks}), std::nullopt);
    EXPECT_EQ(restart(Lifetime::Next4Hours, Date {}, std::nullopt), at(calendar, 2025, 6, 2, 12, 30));
    EXPECT_EQ(restart(Lifetime::FromNowOn, Date {}, std::nullopt), std::nullopt);
}

} // namespace
} // namespace quorvane
