/*
 * Checks how a ControlDraft is validated and how the composer presents the results. Two paths run
 * over the same draft: validate() returns the first problem in a fixed order or nothing, and
 * validationMessage() returns the text for one composer step, which can be more lenient than the
 * full validation. Most draft tests begin with a draft that passes, break one field and compare
 * both paths. The error tests pin raw values, codes and messages and the mapping from the shared
 * error type. The remaining tests cover the composer's step sequence, progress index, step texts
 * and override notices. Times come from fixed dates in a Berlin calendar, so results do not depend
 * on the clock.
 */
#include "control-model-test-support.h"

#include "control-model/draft/control-draft.h"
#include "control-model/draft/override-composer-notice.h"

#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;

namespace quorvane {

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ControlValidationError and outside the unnamed one below. Failed assertions then show the
// error's raw value instead of its bytes.
inline void PrintTo(const ControlValidationError &error, std::ostream *os)
{
    *os << error.rawValue().toStdString();
}

namespace {

using namespace testing_support;

using ValidationCase = ControlValidationError::Case;
using ComposerStep = ControlComposerStep;
using Preset = QuorvaneControlFrictionPreset;
using Method = QuorvaneOverrideMethod;
using W = QuorvaneWeekday;

// Reduces a validation result to its case so tests can compare it with an enumerator; nullopt
// means the draft passed.
std::optional<ValidationCase> validationCase(const ControlDraft &draft, Date now)
{
    const auto error = draft.validate(now, berlin());
    return error ? std::optional(error->errorCase()) : std::nullopt;
}

/// One problem per entry, in the order validation reports them; each fix uncovers the next.
struct OrderedProblem {
    ValidationCase expected;
    const char16_t *rawValue;
    const char16_t *code;
    const char16_t *message;
    // Changes the shared draft just enough to clear this entry's problem, and often plants the
    // fault that the next entry expects.
    std::function<void(ControlDraft &)> fix;
};

// One draft starts with many faults at once and is repaired step by step. Because each fix builds
// on the state left by those before it, moving, adding or removing an entry changes what the later
// ones see.
TEST(ControlValidation, reportsOneProblemAtATimeInOrder)
{
    const Calendar calendar = berlin();
    // The afternoon time matters for the end date entries. Noon on 9 March counts as expired,
    // while midnight on 10 March is accepted although it lies 15 hours and 20 minutes before now,
    // so an end date on the current day is still valid.
    const Date now = at(calendar, 2025, 3, 10, 15, 20);

    ControlDraft draft;
    draft.duration.reset();
    draft.schedule.reset();
    // Spaces and line breaks alone count as no site at all, which gives MissingSites rather than
    // InvalidSiteList.
    draft.siteInput = u"  \n "_s;
    draft.accessModeChoice.reset();
    // MindfulPause is refused as a method even with settings of its own kind, so this pair still
    // yields MissingUnlockMethod once the access mode is set.
    draft.unlockMethod = Method::MindfulPause;
    draft.unlockSettings = QuorvaneOverrideSettings::mindfulPause(30);
    draft.friction.reset();
    draft.frictionWaitSeconds.reset();
    draft.sessionMinutes.reset();
    draft.dayLimitMinutes.reset();

    // Three cases appear twice because separate checks report them. InvalidSessionLimit comes
    // first for a session of 0 minutes, then again when a 20 minute session meets a 10 minute
    // daily limit; raising the daily limit to 60 clears it. The site entries show that
    // news.quorvane.app is refused as a subdomain while notquorvane.app passes, so the match
    // respects label boundaries.
    const std::vector<OrderedProblem> problems {
        {ValidationCase::MissingDuration, u"missingDuration", u"missing_duration",
            u"Choose how long this control lasts.",
            [](ControlDraft &d) { d.duration = QuorvaneControlLifetime::Next30Days; }},
        {ValidationCase::MissingDurationEndDate, u"missingDurationEndDate", u"missing_duration_end_date",
            u"Choose an end date.", [&](ControlDraft &d) { d.durationEndDate = at(calendar, 2025, 3, 9, 12, 0); }},
        {ValidationCase::ExpiredDurationEndDate, u"expiredDurationEndDate", u"expired_duration_end_date",
            u"This challenge\u2019s end date has passed.",
            [&](ControlDraft &d) { d.durationEndDate = at(calendar, 2025, 3, 10, 0, 0); }},
        {ValidationCase::MissingSchedule, u"missingSchedule", u"missing_schedule", u"Choose when this control applies.",
            [](ControlDraft &d) { d.schedule = QuorvaneControlSchedule {}; }},
        {ValidationCase::InvalidSchedule, u"invalidSchedule", u"invalid_schedule", u"Choose at least one day.",
            [](ControlDraft &d) {
                // Choosing Monday clears the missing day, but 1320 to 360 is 22:00 to 06:00 in
                // minutes of the day. A window across midnight has its own case,
                // InvalidScheduleTime, which shares the code invalid_schedule with InvalidSchedule
                // and differs in raw value and message.
                d.schedule = QuorvaneControlSchedule {
                    .days = {W::Monday}, .timeWindow = QuorvaneControlTimeWindow {1320, 360}};
            }},
        {ValidationCase::InvalidScheduleTime, u"invalidScheduleTime", u"invalid_schedule",
            u"Choose different start and end times.",
            [](ControlDraft &d) {
                // Writes through the optional, so it relies on the schedule set by the previous
                // fix. The new window is 09:00 to 17:00 on the same day.
                d.schedule->timeWindow = QuorvaneControlTimeWindow {540, 1020};
            }},
        {ValidationCase::MissingSites, u"missingSites", u"missing_sites", u"Enter at least one website.",
            [](ControlDraft &d) { d.siteInput = u"example.com, not a site"_s; }},
        {ValidationCase::InvalidSiteList, u"invalidSiteList", u"invalid_site_list",
            u"Enter a domain, such as example.com.",
            [](ControlDraft &d) { d.siteInput = u"example.com\nnews.quorvane.app"_s; }},
        {ValidationCase::QuorvaneSiteNotAllowed, u"quorvaneSiteNotAllowed", u"quorvane_site_not_allowed",
            u"Quorvane\u2019s website can\u2019t be added to a control.",
            [](ControlDraft &d) { d.siteInput = u"example.com\nnotquorvane.app"_s; }},
        {ValidationCase::MissingAccessMode, u"missingAccessMode", u"missing_access_mode", u"Choose how access works.",
            [](ControlDraft &d) { d.accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime; }},
        {ValidationCase::MissingUnlockMethod, u"missingUnlockMethod", u"missing_unlock_method", u"Choose an Override.",
            [](ControlDraft &d) {
                // LongWait satisfies the early method check, but a session of 4 is one below the
                // accepted minimum of 5. That fault stays hidden until the last entry, which shows
                // that the range of the settings is checked after friction and limits.
                d.unlockMethod = Method::LongWait;
                d.unlockSettings = QuorvaneOverrideSettings::timedSession(4);
            }},
        {ValidationCase::MissingFriction, u"missingFriction", u"missing_friction", u"Choose at least one friction.",
            [](ControlDraft &d) {
                d.friction = Preset::ShortWait;
                // One second above the upper bound of 60, so the preset is present but its wait is
                // refused.
                d.frictionWaitSeconds = 61;
            }},
        {ValidationCase::InvalidFriction, u"invalidFriction", u"invalid_friction",
            u"Choose a wait from 1 to 60 seconds.",
            [](ControlDraft &d) {
                // With the Minigame preset a wait of 0 gets past the first friction check, so the
                // session limit is reported next. The growing wait turned on here makes the same
                // friction fail later, after the limits have been repaired.
                d.friction = Preset::Minigame;
                d.frictionWaitSeconds = 0;
                d.frictionWaitIncreasesOverTime = true;
            }},
        {ValidationCase::MissingSessionLimit, u"missingSessionLimit", u"missing_session_limit",
            u"Choose a session limit.", [](ControlDraft &d) { d.sessionMinutes = 0; }},
        {ValidationCase::InvalidSessionLimit, u"invalidSessionLimit", u"invalid_session_limit",
            u"Set a session limit of at least 1 minute, within the daily limit.",
            [](ControlDraft &d) { d.sessionMinutes = 20; }},
        {ValidationCase::MissingDayLimit, u"missingDayLimit", u"missing_day_limit", u"Choose a daily limit.",
            [](ControlDraft &d) { d.dayLimitMinutes = 10; }},
        {ValidationCase::InvalidSessionLimit, u"invalidSessionLimit", u"invalid_session_limit",
            u"Set a session limit of at least 1 minute, within the daily limit.",
            [](ControlDraft &d) { d.dayLimitMinutes = 60; }},
        // The shared checks judged the minigame without its growing wait; the pool the draft would stack has it.
        {ValidationCase::InvalidFriction, u"invalidFriction", u"invalid_friction",
            u"Choose a wait from 1 to 60 seconds.", [](ControlDraft &d) { d.frictionWaitIncreasesOverTime = false; }},
        {ValidationCase::MissingUnlockMethod, u"missingUnlockMethod", u"missing_unlock_method", u"Choose an Override.",
            [](ControlDraft &d) { d.unlockSettings = QuorvaneOverrideSettings::timedSession(5); }},
    };
    for (const OrderedProblem &problem : problems) {
        // The raw value does not tell repeated cases apart in a failure trace; the state of the
        // draft or the position in the list has to do that.
        SCOPED_TRACE(QString::fromUtf16(problem.rawValue).toStdString());
        const std::optional<ControlValidationError> error = draft.validate(now, calendar);
        // Fatal on purpose of the reads below: the optional is dereferenced next, and without an
        // error the later fixes would run against the wrong state.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), problem.expected);
        EXPECT_EQ(error->rawValue(), QString::fromUtf16(problem.rawValue));
        EXPECT_EQ(error->code(), QString::fromUtf16(problem.code));
        EXPECT_EQ(error->message(), QString::fromUtf16(problem.message));
        // The Review step has to give the same text as the full validation, while other steps look
        // at a narrower set of fields.
        EXPECT_EQ(draft.validationMessage(ComposerStep::Review, now, calendar), QString::fromUtf16(problem.message));
        // Runs after the assertions, since it removes the very problem they examine.
        problem.fix(draft);
    }
    // With the last fix applied nothing is left to report, which also proves that the list above
    // is complete for this draft.
    EXPECT_EQ(draft.validate(now, calendar), std::nullopt);
    EXPECT_EQ(draft.validationMessage(ComposerStep::Review, now, calendar), std::nullopt);
}

// Covers the four cases that the ordered walk above does not reach, then checks properties that
// hold for the whole enum.
TEST(ControlValidationError, everyCaseHasItsRawValueCodeAndMessage)
{
    // The raw value and code of MissingStoredControl say pact, so these strings cannot be derived
    // from the enumerator's name and must be kept as written.
    const struct {
        ValidationCase errorCase;
        const char16_t *rawValue;
        const char16_t *code;
        const char16_t *message;
    } cases[] = {
        {ValidationCase::MissingName, u"missingName", u"missing_name", u"Give this control a name."},
        {ValidationCase::MissingStoredControl, u"missingStoredPact", u"missing_stored_pact",
            u"This control no longer exists."},
        {ValidationCase::NotCompleted, u"notCompleted", u"not_completed", u"Only completed controls can restart."},
        {ValidationCase::InvalidDayLimit, u"invalidDayLimit", u"invalid_day_limit",
            u"Allow at least 1 minute per day."},
    };
    for (const auto &c : cases) {
        const ControlValidationError error(c.errorCase);
        SCOPED_TRACE(error.rawValue().toStdString());
        EXPECT_EQ(error.rawValue(), QString::fromUtf16(c.rawValue));
        EXPECT_EQ(error.code(), QString::fromUtf16(c.code));
        EXPECT_EQ(error.message(), QString::fromUtf16(c.message));
    }
    // Every case round-trips through its raw value and hashes through it.
    QSet<ControlValidationError> distinct;
    for (const ValidationCase errorCase : allCases<ValidationCase>()) {
        const ControlValidationError error(errorCase);
        EXPECT_EQ(fromRawValue<ValidationCase>(error.rawValue()), errorCase);
        EXPECT_FALSE(error.message().isEmpty());
        distinct.insert(error);
    }
    // The 16 different cases in the ordered test plus the 4 in the table above make 20. Two cases
    // with the same raw value would collapse in the set and lower the count; a new case means
    // raising this number and adding its texts to one of the tables.
    EXPECT_EQ(distinct.size(), 20);
}

// Validation errors from the shared type are converted into the draft's own type. Six own cases
// have no row because they do not come from this mapping table: the window across midnight, the
// three site cases, the missing stored control and the uncompleted control. A new shared case is
// covered only once it gets a row.
TEST(ControlValidationError, mapsEverySharedCaseToItsNamesake)
{
    using Shared = QuorvaneControlValidationError::Case;
    const std::pair<Shared, ValidationCase> cases[] = {
        {Shared::MissingName, ValidationCase::MissingName},
        {Shared::MissingDuration, ValidationCase::MissingDuration},
        {Shared::MissingDurationEndDate, ValidationCase::MissingDurationEndDate},
        {Shared::ExpiredDurationEndDate, ValidationCase::ExpiredDurationEndDate},
        {Shared::MissingSchedule, ValidationCase::MissingSchedule},
        {Shared::InvalidSchedule, ValidationCase::InvalidSchedule},
        {Shared::MissingAccessMode, ValidationCase::MissingAccessMode},
        {Shared::MissingFriction, ValidationCase::MissingFriction},
        {Shared::InvalidFriction, ValidationCase::InvalidFriction},
        {Shared::MissingSessionLimit, ValidationCase::MissingSessionLimit},
        {Shared::InvalidSessionLimit, ValidationCase::InvalidSessionLimit},
        {Shared::MissingDayLimit, ValidationCase::MissingDayLimit},
        {Shared::InvalidDayLimit, ValidationCase::InvalidDayLimit},
        {Shared::MissingUnlockMethod, ValidationCase::MissingUnlockMethod},
    };
    for (const auto &[shared, own] : cases) {
        const QuorvaneControlValidationError sharedError(shared);
        const ControlValidationError mapped = ControlValidationError::initFromConfigurationError(sharedError);
        EXPECT_EQ(mapped.errorCase(), own);
        // Both types must use the same code string, so converting an error does not change the
        // code a caller sees.
        EXPECT_EQ(mapped.code(), sharedError.code());
    }
}

// The default draft lacks only a site, so adding one makes it pass full validation. Tests get
// their own copy and can break a single field without other faults hiding it.
ControlDraft validComposerDraft()
{
    ControlDraft draft;
    draft.siteInput = u"example.com"_s;
    return draft;
}

// Separates the two ways a time window fails and pins the bounds of the accepted range.
TEST(ControlValidation, windowsAcrossMidnightAndEqualEnds)
{
    const Date now = at(berlin(), 2025, 3, 10);
    ControlDraft draft = validComposerDraft();
    draft.schedule = QuorvaneControlSchedule {.days = {W::Monday}, .timeWindow = QuorvaneControlTimeWindow {600, 600}};
    // Equal ends fall under InvalidSchedule, whose own message asks for a day. The Schedule step
    // instead gives the text about start and end times, because a day is already chosen here.
    EXPECT_EQ(validationCase(draft, now), ValidationCase::InvalidSchedule);
    EXPECT_EQ(
        draft.validationMessage(ComposerStep::Schedule, now, berlin()), u"Choose different start and end times."_s);

    draft.schedule->timeWindow = QuorvaneControlTimeWindow {1320, 360};
    EXPECT_EQ(validationCase(draft, now), ValidationCase::InvalidScheduleTime);

    // The step shows the message for every window a review would refuse, the one across midnight included.
    const struct {
        qint64 start;
        qint64 end;
        // An accepted window has a start of at least 0, an end of at most 1440 and a start before
        // its end. Midnight at the end of the day is therefore 1440: 1439 to 1440 is a valid
        // single minute, while 600 to 0 is refused.
        bool isShown;
    } windows[] = {{1320, 360, true}, {600, 600, true}, {-1, 60, true}, {0, 1441, true}, {600, 0, true},
        {0, 1440, false}, {1439, 1440, false}, {0, 1, false}};
    for (const auto &window : windows) {
        SCOPED_TRACE(::testing::Message() << window.start << "-" << window.end);
        draft.schedule->timeWindow = QuorvaneControlTimeWindow {window.start, window.end};
        const std::optional<QString> message = draft.validationMessage(ComposerStep::Schedule, now, berlin());
        EXPECT_EQ(message,
            window.isShown ? std::optional<QString> {u"Choose different start and end times."_s} : std::nullopt);
        // Only the presence of an error is compared, since the case differs: equal ends give
        // InvalidSchedule and 1320 to 360 gives InvalidScheduleTime.
        if (window.isShown) {
            EXPECT_NE(validationCase(draft, now), std::nullopt);
        }
    }
}

// Compares full validation with the Scope step, which stays silent on several lists that the full
// validation refuses.
TEST(ControlValidation, siteLists)
{
    const Date now = at(berlin(), 2025, 3, 10);
    const struct {
        const char16_t *input;
        // Result of the full validation. A repeated site makes the list invalid even when only its
        // letter case differs, as with example.com and EXAMPLE.com, whereas the empty entries in a
        // trailing run of commas do no harm.
        std::optional<ValidationCase> error;
        // Text of the Scope step, present in these rows only when the input holds no entry.
        // Malformed, repeated or Quorvane sites give no message here and are caught by full
        // validation. The Quorvane check sees through scheme, www, letter case and path, yet
        // leaves myquorvane.app and quorvane.app.example alone.
        std::optional<QString> scopeMessage;
    } cases[] = {
        {u"", ValidationCase::MissingSites, u"Enter at least one website."_s},
        {u" ,\n, ", ValidationCase::InvalidSiteList, u"Enter a domain, such as example.com."_s},
        {u"example.com, not valid", ValidationCase::InvalidSiteList, std::nullopt},
        {u"example.com\nEXAMPLE.com", ValidationCase::InvalidSiteList, std::nullopt},
        {u"example.com,,\n", std::nullopt, std::nullopt},
        {u"quorvane.app", ValidationCase::QuorvaneSiteNotAllowed, std::nullopt},
        {u"https://www.Quorvane.app/pricing", ValidationCase::QuorvaneSiteNotAllowed, std::nullopt},
        {u"api.staging.quorvane.app", ValidationCase::QuorvaneSiteNotAllowed, std::nullopt},
        {u"myquorvane.app", std::nullopt, std::nullopt},
        {u"quorvane.app.example", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.input).toStdString());
        ControlDraft draft = validComposerDraft();
        draft.siteInput = QString::fromUtf16(c.input);
        EXPECT_EQ(validationCase(draft, now), c.error);
        EXPECT_EQ(draft.validationMessage(ComposerStep::Scope, now, berlin()), c.scopeMessage);
    }
    ControlDraft draft = validComposerDraft();
    draft.siteInput = u" a.example ,\n\nb.example,  "_s;
    // Both commas and line breaks separate entries; surrounding spaces are trimmed and blank
    // pieces dropped, with the input order kept.
    EXPECT_EQ(draft.siteInputEntries(), (QStringList {u"a.example"_s, u"b.example"_s}));
}

// Follows one draft through the friction rules, so each block depends on the values set in the
// previous one.
TEST(ControlValidation, frictionChecks)
{
    const Date now = at(berlin(), 2025, 3, 10);
    ControlDraft draft = validComposerDraft();
    draft.friction.reset();
    // A stack count of 0 asks for no friction, so a missing preset is fine. Raising the count to 2
    // below, with nothing else changed, turns the same draft into MissingFriction.
    draft.frictionStackCount = 0;
    EXPECT_EQ(validationCase(draft, now), std::nullopt);
    EXPECT_TRUE(draft.hasValidFrictionConfigurations());
    EXPECT_EQ(draft.validationMessage(ComposerStep::Friction, now, berlin()), std::nullopt);

    draft.frictionStackCount = 2;
    EXPECT_EQ(validationCase(draft, now), ValidationCase::MissingFriction);
    EXPECT_FALSE(draft.hasValidFrictionConfigurations());
    EXPECT_EQ(draft.validationMessage(ComposerStep::Friction, now, berlin()), u"Choose at least one friction."_s);

    draft.setFriction(Preset::ShortWait);
    // 75 lies outside 1 to 60, and both the Friction and the FrictionSettings step report it.
    draft.frictionWaitSeconds = 75;
    EXPECT_EQ(validationCase(draft, now), ValidationCase::InvalidFriction);
    EXPECT_EQ(draft.validationMessage(ComposerStep::Friction, now, berlin()), u"Choose a wait from 1 to 60 seconds."_s);
    EXPECT_EQ(draft.validationMessage(ComposerStep::FrictionSettings, now, berlin()),
        u"Choose a wait from 1 to 60 seconds."_s);

    // Without any allowed time the friction is not checked at all. The wait is still 75, yet
    // validation and both steps now accept the draft, in line with the step sequence, which drops
    // Friction for this access mode.
    draft.accessModeChoice = QuorvaneControlAccessModeChoice::AllowNoTime;
    EXPECT_EQ(validationCase(draft, now), std::nullopt);
    EXPECT_EQ(draft.validationMessage(ComposerStep::Friction, now, berlin()), std::nullopt);
    EXPECT_EQ(draft.validationMessage(ComposerStep::FrictionSettings, now, berlin()), std::nullopt);
}

// Settings must belong to the chosen method and lie within its range. For LongWait, 4 and 121 fail
// while 5 and 120 pass, so both bounds are inclusive. Missing settings are accepted for LongWait,
// but MindfulPause fails with or without them.
TEST(ControlValidation, overrideSettingsMustFitTheMethod)
{
    const Date now = at(berlin(), 2025, 3, 10);
    const struct {
        Method method;
        std::optional<QuorvaneOverrideSettings> settings;
        std::optional<ValidationCase> error;
    } cases[] = {
        {Method::LongWait, QuorvaneOverrideSettings::timedSession(4), ValidationCase::MissingUnlockMethod},
        {Method::LongWait, QuorvaneOverrideSettings::timedSession(121), ValidationCase::MissingUnlockMethod},
        {Method::LongWait, QuorvaneOverrideSettings::timedSession(5), std::nullopt},
        {Method::LongWait, QuorvaneOverrideSettings::timedSession(120), std::nullopt},
        {Method::LongWait, QuorvaneOverrideSettings::partnerCode(), ValidationCase::MissingUnlockMethod},
        {Method::LongWait, std::nullopt, std::nullopt},
        {Method::NoWayOut, QuorvaneOverrideSettings::noWayOut(), std::nullopt},
        {Method::PartnerCode, QuorvaneOverrideSettings::noWayOut(), ValidationCase::MissingUnlockMethod},
        {Method::MindfulPause, QuorvaneOverrideSettings::mindfulPause(30), ValidationCase::MissingUnlockMethod},
        {Method::MindfulPause, std::nullopt, ValidationCase::MissingUnlockMethod},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.method).toStdString());
        ControlDraft draft = validComposerDraft();
        draft.unlockMethod = c.method;
        draft.unlockSettings = c.settings;
        EXPECT_EQ(validationCase(draft, now), c.error);
        // The UnlockSettings step follows matches() and not the full validation. MindfulPause
        // without settings shows the difference: validation refuses it, but the step has no
        // settings to disagree with and shows nothing.
        const bool settingsDisagree = c.settings && !c.settings->matches(c.method);
        EXPECT_EQ(draft.validationMessage(ComposerStep::UnlockSettings, now, berlin()),
            settingsDisagree ? std::optional(u"Choose an Override."_s) : std::nullopt);
    }
}

// Uses one draft whose faults pile up, so each expected text also shows that a step ignores faults
// belonging to other steps. The Access message, for example, is checked while the schedule still
// has no days.
TEST(ControlValidation, stepMessages)
{
    const Date now = at(berlin(), 2025, 3, 10);
    const auto message
        = [&](const ControlDraft &draft, ComposerStep step) { return draft.validationMessage(step, now, berlin()); };

    ControlDraft draft = validComposerDraft();
    for (const ComposerStep step : allCases<ComposerStep>())
        EXPECT_EQ(message(draft, step), std::nullopt) << rawValue(step).toStdString();

    draft.duration.reset();
    EXPECT_EQ(message(draft, ComposerStep::Duration), u"Choose how long this control lasts."_s);
    // This lifetime needs a stored end date as well; choosing it alone only moves the message on
    // from the duration to the date.
    draft.duration = QuorvaneControlLifetime::Next30Days;
    EXPECT_EQ(message(draft, ComposerStep::Duration), u"Choose an end date."_s);
    // The step's own message does not look at a custom duration's range.
    draft.duration = QuorvaneControlLifetime::CustomDuration;
    EXPECT_EQ(message(draft, ComposerStep::Duration), std::nullopt);

    draft.schedule.reset();
    EXPECT_EQ(message(draft, ComposerStep::Schedule), u"Choose when this control applies."_s);
    draft.schedule = QuorvaneControlSchedule {};
    EXPECT_EQ(message(draft, ComposerStep::Schedule), u"Choose at least one day."_s);

    draft.accessModeChoice.reset();
    EXPECT_EQ(message(draft, ComposerStep::Access), u"Choose how access works."_s);
    draft.accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime;
    draft.sessionMinutes.reset();
    // Once some time is allowed, the Access step also asks for the session limit, so the same gap
    // is reported on two steps.
    EXPECT_EQ(message(draft, ComposerStep::Access), u"Choose a session limit."_s);
    EXPECT_EQ(message(draft, ComposerStep::SessionLimit), u"Choose a session limit."_s);
    draft.sessionMinutes = 0;
    EXPECT_EQ(message(draft, ComposerStep::SessionLimit),
        u"Set a session limit of at least 1 minute, within the daily limit."_s);
    draft.sessionMinutes = 10;
    draft.dayLimitMinutes.reset();
    // The session step needs both limits because it compares them, so a missing daily limit is
    // reported there too, even with a valid session of 10 minutes.
    EXPECT_EQ(message(draft, ComposerStep::SessionLimit), u"Choose a daily limit."_s);
    EXPECT_EQ(message(draft, ComposerStep::DayLimit), u"Choose a daily limit."_s);
    // One value gives two different texts: a session of 10 exceeds a daily limit of 0, which the
    // session step reports, while the day step objects to the limit being below 1.
    draft.dayLimitMinutes = 0;
    EXPECT_EQ(message(draft, ComposerStep::SessionLimit),
        u"Set a session limit of at least 1 minute, within the daily limit."_s);
    EXPECT_EQ(message(draft, ComposerStep::DayLimit), u"Allow at least 1 minute per day."_s);

    draft.unlockMethod.reset();
    EXPECT_EQ(message(draft, ComposerStep::Unlock), u"Choose an Override."_s);
    // These steps have no message of their own, although the draft now lacks a day, a usable daily
    // limit and an unlock method.
    for (const ComposerStep step : {ComposerStep::Name, ComposerStep::PartnerInvite, ComposerStep::HardcoreMode})
        EXPECT_EQ(message(draft, step), std::nullopt);
}

// Passing true inserts PartnerInvite between Unlock and Review, and AllowNoTime removes Friction.
// Steps such as Duration, Schedule and the settings steps are not in these sequences, which is why
// progressIndex has to cope with steps it cannot find.
TEST(ControlComposerSteps, sequenceFollowsTheDraft)
{
    ControlDraft draft;
    EXPECT_EQ(draft.composerSteps(false),
        (QList<ComposerStep> {ComposerStep::Scope, ComposerStep::Access, ComposerStep::Friction, ComposerStep::Unlock,
            ComposerStep::Review}));
    EXPECT_EQ(draft.composerSteps(true),
        (QList<ComposerStep> {ComposerStep::Scope, ComposerStep::Access, ComposerStep::Friction, ComposerStep::Unlock,
            ComposerStep::PartnerInvite, ComposerStep::Review}));
    draft.accessModeChoice = QuorvaneControlAccessModeChoice::AllowNoTime;
    EXPECT_EQ(draft.composerSteps(false),
        (QList<ComposerStep> {ComposerStep::Scope, ComposerStep::Access, ComposerStep::Unlock, ComposerStep::Review}));
}

// A step found in the list gives its own position. If it is absent, the position of the step in
// the third argument is used, or 0 when that one is missing or absent too. Duration and Schedule
// are exceptions: outside the list they give -1, even when the third argument names a listed step
// such as Review.
TEST(ControlComposerSteps, progressIndex)
{
    const QList<ComposerStep> steps {
        ComposerStep::Scope, ComposerStep::Access, ComposerStep::Friction, ComposerStep::Unlock, ComposerStep::Review};
    EXPECT_EQ(progressIndex(steps, ComposerStep::Unlock, std::nullopt), 3);
    EXPECT_EQ(progressIndex(steps, ComposerStep::SessionLimit, ComposerStep::Access), 1);
    EXPECT_EQ(progressIndex(steps, ComposerStep::HardcoreMode, std::nullopt), 0);
    EXPECT_EQ(progressIndex(steps, ComposerStep::Duration, std::nullopt), -1);
    EXPECT_EQ(progressIndex(steps, ComposerStep::Schedule, ComposerStep::Review), -1);
    EXPECT_EQ(progressIndex(steps, ComposerStep::UnlockSettings, ComposerStep::PartnerInvite), 0);
    // Being in the list takes precedence over the -1 rule, so a listed Duration has a normal
    // position.
    EXPECT_EQ(progressIndex({ComposerStep::Duration, ComposerStep::Scope}, ComposerStep::Duration, std::nullopt), 0);
}

// Rows must follow the order of allCases, because they are matched by index. SessionLimit and
// DayLimit share a title, and the raw value of HardcoreMode is hardening, so neither title nor
// enumerator name can stand in for the raw value.
TEST(ControlComposerSteps, titlesSubtitlesAndRawValues)
{
    const struct {
        ComposerStep step;
        const char16_t *rawValue;
        const char16_t *title;
        const char16_t *subtitle;
    } cases[] = {
        {ComposerStep::Name, u"name", u"Give it a name", u""},
        {ComposerStep::Duration, u"duration", u"For how long?", u""},
        {ComposerStep::Schedule, u"schedule", u"When should it apply?", u""},
        {ComposerStep::Scope, u"scope", u"Which websites?", u"Add the domains you want to limit."},
        {ComposerStep::Access, u"access", u"How strict?", u""},
        {ComposerStep::Friction, u"friction", u"Choose your friction", u""},
        {ComposerStep::FrictionSettings, u"frictionSettings", u"Configure the friction", u""},
        {ComposerStep::SessionLimit, u"sessionLimit", u"Set your limits", u""},
        {ComposerStep::DayLimit, u"dayLimit", u"Set your limits", u""},
        {ComposerStep::Unlock, u"unlock", u"Choose an override", u""},
        {ComposerStep::UnlockSettings, u"unlockSettings", u"Configure the override", u""},
        {ComposerStep::PartnerInvite, u"partnerInvite", u"Invite your partner",
            u"Confirm they accepted before continuing."},
        {ComposerStep::HardcoreMode, u"hardening", u"Hardcore mode", u""},
        {ComposerStep::Review, u"review", u"Sign your commitment", u""},
    };
    // Has to be fatal: the loop runs over the enum but indexes the table, and a shorter table
    // would be read past its end.
    ASSERT_EQ(allCases<ComposerStep>().size(), static_cast<qsizetype>(std::size(cases)));
    for (qsizetype index = 0; index < allCases<ComposerStep>().size(); ++index) {
        const auto &c = cases[index];
        SCOPED_TRACE(QString::fromUtf16(c.rawValue).toStdString());
        EXPECT_EQ(allCases<ComposerStep>().at(index), c.step);
        EXPECT_EQ(rawValue(c.step), QString::fromUtf16(c.rawValue));
        EXPECT_EQ(title(c.step), QString::fromUtf16(c.title));
        EXPECT_EQ(subtitle(c.step), QString::fromUtf16(c.subtitle));
    }
}

// MindfulPause keeps a notice even though validation refuses it, so a draft that still holds this
// method has a text to show.
TEST(OverrideComposerNotice, linePerMethod)
{
    EXPECT_EQ(composerNotice(Method::PartnerCode),
        u"A code from a friend, partner, or relative you invite unlocks extra time."_s);
    EXPECT_EQ(composerNotice(Method::LongWait), u"Wait before an over-limit session can start."_s);
    EXPECT_EQ(composerNotice(Method::MindfulPause), u"This override is no longer offered."_s);
    EXPECT_EQ(composerNotice(Method::NoWayOut), u"Once your time runs out, you can\u2019t override."_s);
}

} // namespace
} // namespace quorvane
