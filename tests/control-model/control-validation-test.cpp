#include "control-model-test-support.h"

#include "control-model/draft/control-draft.h"
#include "control-model/draft/override-composer-notice.h"

#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;

namespace quorvane {

inline void PrintTo(const ControlValidationError &error, std::ostream *os)
{
    *os << error.rawValue().toStdString();
}

namespace {

using testing_support::at;
using testing_support::berlin;

using Case = ControlValidationError::Case;
using Step = ControlComposerStep;
using Preset = QuorvaneControlFrictionPreset;
using Method = QuorvaneOverrideMethod;
using W = QuorvaneWeekday;

std::optional<Case> validationCase(const ControlDraft &draft, Date now)
{
    const auto error = draft.validate(now, berlin());
    return error ? std::optional(error->errorCase()) : std::nullopt;
}

/// One problem per entry, in the order validation reports them; each fix uncovers the next.
struct OrderedProblem {
    Case expected;
    const char16_t *rawValue;
    const char16_t *code;
    const char16_t *message;
    std::function<void(ControlDraft &)> fix;
};

TEST(ControlValidation, reportsOneProblemAtATimeInOrder)
{
    const Calendar calendar = berlin();
    const Date now = at(calendar, 2025, 3, 10, 15, 20);

    ControlDraft draft;
    draft.duration.reset();
    draft.schedule.reset();
    draft.siteInput = u"  \n "_s;
    draft.accessModeChoice.reset();
    draft.unlockMethod = Method::MindfulPause;
    draft.unlockSettings = QuorvaneOverrideSettings::mindfulPause(30);
    draft.friction.reset();
    draft.frictionWaitSeconds.reset();
    draft.sessionMinutes.reset();
    draft.dayLimitMinutes.reset();

    const std::vector<OrderedProblem> problems {
        {Case::MissingDuration, u"missingDuration", u"missing_duration", u"Choose how long this control lasts.",
            [](ControlDraft &d) { d.duration = QuorvaneControlLifetime::Next30Days; }},
        {Case::MissingDurationEndDate, u"missingDurationEndDate", u"missing_duration_end_date", u"Choose an end date.",
            [&](ControlDraft &d) { d.durationEndDate = at(calendar, 2025, 3, 9, 12, 0); }},
        {Case::ExpiredDurationEndDate, u"expiredDurationEndDate", u"expired_duration_end_date",
            u"This challenge\u2019s end date has passed.",
            [&](ControlDraft &d) { d.durationEndDate = at(calendar, 2025, 3, 10, 0, 0); }},
        {Case::MissingSchedule, u"missingSchedule", u"missing_schedule", u"Choose when this control applies.",
            [](ControlDraft &d) { d.schedule = QuorvaneControlSchedule {}; }},
        {Case::InvalidSchedule, u"invalidSchedule", u"invalid_schedule", u"Choose at least one day.",
            [](ControlDraft &d) {
                d.schedule = QuorvaneControlSchedule {
                    .days = {W::Monday}, .timeWindow = QuorvaneControlTimeWindow {1320, 360}};
            }},
        {Case::InvalidScheduleTime, u"invalidScheduleTime", u"invalid_schedule",
            u"Choose different start and end times.",
            [](ControlDraft &d) {
                d.schedule->timeWindow = QuorvaneControlTimeWindow {540, 1020};
            }},
        {Case::MissingSites, u"missingSites", u"missing_sites", u"Enter at least one website.",
            [](ControlDraft &d) { d.siteInput = u"example.com, not a site"_s; }},
        {Case::InvalidSiteList, u"invalidSiteList", u"invalid_site_list", u"Enter a domain, such as example.com.",
            [](ControlDraft &d) { d.siteInput = u"example.com\nnews.quorvane.app"_s; }},
        {Case::QuorvaneSiteNotAllowed, u"quorvaneSiteNotAllowed", u"quorvane_site_not_allowed",
            u"Quorvane\u2019s website can\u2019t be added to a control.",
            [](ControlDraft &d) { d.siteInput = u"example.com\nnotquorvane.app"_s; }},
        {Case::MissingAccessMode, u"missingAccessMode", u"missing_access_mode", u"Choose how access works.",
            [](ControlDraft &d) { d.accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime; }},
        {Case::MissingUnlockMethod, u"missingUnlockMethod", u"missing_unlock_method", u"Choose an Override.",
            [](ControlDraft &d) {
                d.unlockMethod = Method::LongWait;
                d.unlockSettings = QuorvaneOverrideSettings::timedSession(4);
            }},
        {Case::MissingFriction, u"missingFriction", u"missing_friction", u"Choose at least one friction.",
            [](ControlDraft &d) {
                d.friction = Preset::ShortWait;
                d.frictionWaitSeconds = 61;
            }},
        {Case::InvalidFriction, u"invalidFriction", u"invalid_friction", u"Choose a wait from 1 to 60 seconds.",
            [](ControlDraft &d) {
                d.friction = Preset::Minigame;
                d.frictionWaitSeconds = 0;
                d.frictionWaitIncreasesOverTime = true;
            }},
        {Case::MissingSessionLimit, u"missingSessionLimit", u"missing_session_limit", u"Choose a session limit.",
            [](ControlDraft &d) { d.sessionMinutes = 0; }},
        {Case::InvalidSessionLimit, u"invalidSessionLimit", u"invalid_session_limit",
            u"Set a session limit of at least 1 minute, within the daily limit.",
            [](ControlDraft &d) { d.sessionMinutes = 20; }},
        {Case::MissingDayLimit, u"missingDayLimit", u"missing_day_limit", u"Choose a daily limit.",
            [](ControlDraft &d) { d.dayLimitMinutes = 10; }},
        {Case::InvalidSessionLimit, u"invalidSessionLimit", u"invalid_session_limit",
            u"Set a session limit of at least 1 minute, within the daily limit.",
            [](ControlDraft &d) { d.dayLimitMinutes = 60; }},
        // The shared checks judged the minigame without its growing wait; the pool the draft would stack has it.
        {Case::InvalidFriction, u"invalidFriction", u"invalid_friction", u"Choose a wait from 1 to 60 seconds.",
            [](ControlDraft &d) { d.frictionWaitIncreasesOverTime = false; }},
        {Case::MissingUnlockMethod, u"missingUnlockMethod", u"missing_unlock_method", u"Choose an Override.",
            [](ControlDraft &d) { d.unlockSettings = QuorvaneOverrideSettings::timedSession(5); }},
    };
    for (const OrderedProblem &problem : problems) {
        SCOPED_TRACE(QString::fromUtf16(problem.rawValue).toStdString());
        const std::optional<ControlValidationError> error = draft.validate(now, calendar);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), problem.expected);
        EXPECT_EQ(error->rawValue(), QString::fromUtf16(problem.rawValue));
        EXPECT_EQ(error->code(), QString::fromUtf16(problem.code));
        EXPECT_EQ(error->message(), QString::fromUtf16(problem.message));
        EXPECT_EQ(draft.validationMessage(Step::Review, now, calendar), QString::fromUtf16(problem.message));
        problem.fix(draft);
    }
    EXPECT_EQ(draft.validate(now, calendar), std::nullopt);
    EXPECT_EQ(draft.validationMessage(Step::Review, now, calendar), std::nullopt);
}

TEST(ControlValidationError, everyCaseHasItsRawValueCodeAndMessage)
{
    const struct {
        Case errorCase;
        const char16_t *rawValue;
        const char16_t *code;
        const char16_t *message;
    } cases[] = {
        {Case::MissingName, u"missingName", u"missing_name", u"Give this control a name."},
        {Case::MissingStoredControl, u"missingStoredPact", u"missing_stored_pact", u"This control no longer exists."},
        {Case::NotCompleted, u"notCompleted", u"not_completed", u"Only completed controls can restart."},
        {Case::InvalidDayLimit, u"invalidDayLimit", u"invalid_day_limit", u"Allow at least 1 minute per day."},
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
    for (const Case errorCase : allCases<Case>()) {
        const ControlValidationError error(errorCase);
        EXPECT_EQ(fromRawValue<Case>(error.rawValue()), errorCase);
        EXPECT_FALSE(error.message().isEmpty());
        distinct.insert(error);
    }
    EXPECT_EQ(distinct.size(), 20);
}

TEST(ControlValidationError, mapsEverySharedCaseToItsNamesake)
{
    using Shared = QuorvaneControlValidationError::Case;
    const std::pair<Shared, Case> cases[] = {
        {Shared::MissingName, Case::MissingName},
        {Shared::MissingDuration, Case::MissingDuration},
        {Shared::MissingDurationEndDate, Case::MissingDurationEndDate},
        {Shared::ExpiredDurationEndDate, Case::ExpiredDurationEndDate},
        {Shared::MissingSchedule, Case::MissingSchedule},
        {Shared::InvalidSchedule, Case::InvalidSchedule},
        {Shared::MissingAccessMode, Case::MissingAccessMode},
        {Shared::MissingFriction, Case::MissingFriction},
        {Shared::InvalidFriction, Case::InvalidFriction},
        {Shared::MissingSessionLimit, Case::MissingSessionLimit},
        {Shared::InvalidSessionLimit, Case::InvalidSessionLimit},
        {Shared::MissingDayLimit, Case::MissingDayLimit},
        {Shared::InvalidDayLimit, Case::InvalidDayLimit},
        {Shared::MissingUnlockMethod, Case::MissingUnlockMethod},
    };
    for (const auto &[shared, own] : cases) {
        const QuorvaneControlValidationError sharedError(shared);
        const ControlValidationError mapped = ControlValidationError::initFromConfigurationError(sharedError);
        EXPECT_EQ(mapped.errorCase(), own);
        EXPECT_EQ(mapped.code(), sharedError.code());
    }
}

ControlDraft validDraft()
{
    ControlDraft draft;
    draft.siteInput = u"example.com"_s;
    return draft;
}

TEST(ControlValidation, windowsAcrossMidnightAndEqualEnds)
{
    const Date now = at(berlin(), 2025, 3, 10);
    ControlDraft draft = validDraft();
    draft.schedule = QuorvaneControlSchedule {.days = {W::Monday}, .timeWindow = QuorvaneControlTimeWindow {600, 600}};
    EXPECT_EQ(validationCase(draft, now), Case::InvalidSchedule);
    EXPECT_EQ(draft.validationMessage(Step::Schedule, now, berlin()), u"Choose different start and end times."_s);

    draft.schedule->timeWindow = QuorvaneControlTimeWindow {1320, 360};
    EXPECT_EQ(validationCase(draft, now), Case::InvalidScheduleTime);
    EXPECT_EQ(draft.validationMessage(Step::Schedule, now, berlin()), std::nullopt);
}

TEST(ControlValidation, siteLists)
{
    const Date now = at(berlin(), 2025, 3, 10);
    const struct {
        const char16_t *input;
        std::optional<Case> error;
        std::optional<QString> scopeMessage;
    } cases[] = {
        {u"", Case::MissingSites, u"Enter at least one website."_s},
        {u" ,\n, ", Case::InvalidSiteList, u"Enter a domain, such as example.com."_s},
        {u"example.com, not valid", Case::InvalidSiteList, std::nullopt},
        {u"example.com\nEXAMPLE.com", Case::InvalidSiteList, std::nullopt},
        {u"example.com,,\n", std::nullopt, std::nullopt},
        {u"quorvane.app", Case::QuorvaneSiteNotAllowed, std::nullopt},
        {u"https://www.Quorvane.app/pricing", Case::QuorvaneSiteNotAllowed, std::nullopt},
        {u"api.staging.quorvane.app", Case::QuorvaneSiteNotAllowed, std::nullopt},
        {u"myquorvane.app", std::nullopt, std::nullopt},
        {u"quorvane.app.example", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.input).toStdString());
        ControlDraft draft = validDraft();
        draft.siteInput = QString::fromUtf16(c.input);
        EXPECT_EQ(validationCase(draft, now), c.error);
        EXPECT_EQ(draft.validationMessage(Step::Scope, now, berlin()), c.scopeMessage);
    }
    ControlDraft draft = validDraft();
    draft.siteInput = u" a.example ,\n\nb.example,  "_s;
    EXPECT_EQ(draft.siteInputEntries(), (QStringList {u"a.example"_s, u"b.example"_s}));
}

TEST(ControlValidation, frictionChecks)
{
    const Date now = at(berlin(), 2025, 3, 10);
    ControlDraft draft = validDraft();
    draft.friction.reset();
    draft.frictionStackCount = 0;
    EXPECT_EQ(validationCase(draft, now), std::nullopt);
    EXPECT_TRUE(draft.hasValidFrictionConfigurations());
    EXPECT_EQ(draft.validationMessage(Step::Friction, now, berlin()), std::nullopt);

    draft.frictionStackCount = 2;
    EXPECT_EQ(validationCase(draft, now), Case::MissingFriction);
    EXPECT_FALSE(draft.hasValidFrictionConfigurations());
    EXPECT_EQ(draft.validationMessage(Step::Friction, now, berlin()), u"Choose at least one friction."_s);

    draft.setFriction(Preset::ShortWait);
    draft.frictionWaitSeconds = 75;
    EXPECT_EQ(validationCase(draft, now), Case::InvalidFriction);
    EXPECT_EQ(draft.validationMessage(Step::Friction, now, berlin()), u"Choose a wait from 1 to 60 seconds."_s);
    EXPECT_EQ(draft.validationMessage(Step::FrictionSettings, now, berlin()), u"Choose a wait from 1 to 60 seconds."_s);

    draft.accessModeChoice = QuorvaneControlAccessModeChoice::AllowNoTime;
    EXPECT_EQ(validationCase(draft, now), std::nullopt);
    EXPECT_EQ(draft.validationMessage(Step::Friction, now, berlin()), std::nullopt);
    EXPECT_EQ(draft.validationMessage(Step::FrictionSettings, now, berlin()), std::nullopt);
}

TEST(ControlValidation, overrideSettingsMustFitTheMethod)
{
    const Date now = at(berlin(), 2025, 3, 10);
    const struct {
        Method method;
        std::optional<QuorvaneOverrideSettings> settings;
        std::optional<Case> error;
    } cases[] = {
        {Method::LongWait, QuorvaneOverrideSettings::timedSession(4), Case::MissingUnlockMethod},
        {Method::LongWait, QuorvaneOverrideSettings::timedSession(121), Case::MissingUnlockMethod},
        {Method::LongWait, QuorvaneOverrideSettings::timedSession(5), std::nullopt},
        {Method::LongWait, QuorvaneOverrideSettings::timedSession(120), std::nullopt},
        {Method::LongWait, QuorvaneOverrideSettings::partnerCode(), Case::MissingUnlockMethod},
        {Method::LongWait, std::nullopt, std::nullopt},
        {Method::NoWayOut, QuorvaneOverrideSettings::noWayOut(), std::nullopt},
        {Method::PartnerCode, QuorvaneOverrideSettings::noWayOut(), Case::MissingUnlockMethod},
        {Method::MindfulPause, QuorvaneOverrideSettings::mindfulPause(30), Case::MissingUnlockMethod},
        {Method::MindfulPause, std::nullopt, Case::MissingUnlockMethod},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.method).toStdString());
        ControlDraft draft = validDraft();
        draft.unlockMethod = c.method;
        draft.unlockSettings = c.settings;
        EXPECT_EQ(validationCase(draft, now), c.error);
        const bool settingsDisagree = c.settings && !c.settings->matches(c.method);
        EXPECT_EQ(draft.validationMessage(Step::UnlockSettings, now, berlin()),
            settingsDisagree ? std::optional(u"Choose an Override."_s) : std::nullopt);
    }
}

TEST(ControlValidation, stepMessages)
{
    const Date now = at(berlin(), 2025, 3, 10);
    const auto message
        = [&](const ControlDraft &draft, Step step) { return draft.validationMessage(step, now, berlin()); };

    ControlDraft draft = validDraft();
    for (const Step step : allCases<Step>())
        EXPECT_EQ(message(draft, step), std::nullopt) << rawValue(step).toStdString();

    draft.duration.reset();
    EXPECT_EQ(message(draft, Step::Duration), u"Choose how long this control lasts."_s);
    draft.duration = QuorvaneControlLifetime::Next30Days;
    EXPECT_EQ(message(draft, Step::Duration), u"Choose an end date."_s);
    // The step's own message does not look at a custom duration's range.
    draft.duration = QuorvaneControlLifetime::CustomDuration;
    EXPECT_EQ(message(draft, Step::Duration), std::nullopt);

    draft.schedule.reset();
    EXPECT_EQ(message(draft, Step::Schedule), u"Choose when this control applies."_s);
    draft.schedule = QuorvaneControlSchedule {};
    EXPECT_EQ(message(draft, Step::Schedule), u"Choose at least one day."_s);

    draft.accessModeChoice.reset();
    EXPECT_EQ(message(draft, Step::Access), u"Choose how access works."_s);
    draft.accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime;
    draft.sessionMinutes.reset();
    EXPECT_EQ(message(draft, Step::Access), u"Choose a session limit."_s);
    EXPECT_EQ(message(draft, Step::SessionLimit), u"Choose a session limit."_s);
    draft.sessionMinutes = 0;
    EXPECT_EQ(
        message(draft, Step::SessionLimit), u"Set a session limit of at least 1 minute, within the daily limit."_s);
    draft.sessionMinutes = 10;
    draft.dayLimitMinutes.reset();
    EXPECT_EQ(message(draft, Step::SessionLimit), u"Choose a daily limit."_s);
    EXPECT_EQ(message(draft, Step::DayLimit), u"Choose a daily limit."_s);
    draft.dayLimitMinutes = 0;
    EXPECT_EQ(
        message(draft, Step::SessionLimit), u"Set a session limit of at least 1 minute, within the daily limit."_s);
    EXPECT_EQ(message(draft, Step::DayLimit), u"Allow at least 1 minute per day."_s);

    draft.unlockMethod.reset();
    EXPECT_EQ(message(draft, Step::Unlock), u"Choose an Override."_s);
    for (const Step step : {Step::Name, Step::PartnerInvite, Step::HardcoreMode})
        EXPECT_EQ(message(draft, step), std::nullopt);
}

TEST(ControlComposerSteps, sequenceFollowsTheDraft)
{
    ControlDraft draft;
    EXPECT_EQ(draft.composerSteps(false),
        (QList<Step> {Step::Scope, Step::Access, Step::Friction, Step::Unlock, Step::Review}));
    EXPECT_EQ(draft.composerSteps(true),
        (QList<Step> {Step::Scope, Step::Access, Step::Friction, Step::Unlock, Step::PartnerInvite, Step::Review}));
    draft.accessModeChoice = QuorvaneControlAccessModeChoice::AllowNoTime;
    EXPECT_EQ(draft.composerSteps(false), (QList<Step> {Step::Scope, Step::Access, Step::Unlock, Step::Review}));
}

TEST(ControlComposerSteps, progressIndex)
{
    const QList<Step> steps {Step::Scope, Step::Access, Step::Friction, Step::Unlock, Step::Review};
    EXPECT_EQ(progressIndex(steps, Step::Unlock, std::nullopt), 3);
    EXPECT_EQ(progressIndex(steps, Step::SessionLimit, Step::Access), 1);
    EXPECT_EQ(progressIndex(steps, Step::HardcoreMode, std::nullopt), 0);
    EXPECT_EQ(progressIndex(steps, Step::Duration, std::nullopt), -1);
    EXPECT_EQ(progressIndex(steps, Step::Schedule, Step::Review), -1);
    EXPECT_EQ(progressIndex(steps, Step::UnlockSettings, Step::PartnerInvite), 0);
    EXPECT_EQ(progressIndex({Step::Duration, Step::Scope}, Step::Duration, std::nullopt), 0);
}

TEST(ControlComposerSteps, titlesSubtitlesAndRawValues)
{
    const struct {
        Step step;
        const char16_t *rawValue;
        const char16_t *title;
        const char16_t *subtitle;
    } cases[] = {
        {Step::Name, u"name", u"Give it a name", u""},
        {Step::Duration, u"duration", u"For how long?", u""},
        {Step::Schedule, u"schedule", u"When should it apply?", u""},
        {Step::Scope, u"scope", u"Which websites?", u"Add the domains you want to limit."},
        {Step::Access, u"access", u"How strict?", u""},
        {Step::Friction, u"friction", u"Choose your friction", u""},
        {Step::FrictionSettings, u"frictionSettings", u"Configure the friction", u""},
        {Step::SessionLimit, u"sessionLimit", u"Set your limits", u""},
        {Step::DayLimit, u"dayLimit", u"Set your limits", u""},
        {Step::Unlock, u"unlock", u"Choose an override", u""},
        {Step::UnlockSettings, u"unlockSettings", u"Configure the override", u""},
        {Step::PartnerInvite, u"partnerInvite", u"Invite your partner", u"Confirm they accepted before continuing."},
        {Step::HardcoreMode, u"hardening", u"Hardcore mode", u""},
        {Step::Review, u"review", u"Sign your commitment", u""},
    };
    ASSERT_EQ(allCases<Step>().size(), static_cast<qsizetype>(std::size(cases)));
    for (qsizetype index = 0; index < allCases<Step>().size(); ++index) {
        const auto &c = cases[index];
        SCOPED_TRACE(QString::fromUtf16(c.rawValue).toStdString());
        EXPECT_EQ(allCases<Step>().at(index), c.step);
        EXPECT_EQ(rawValue(c.step), QString::fromUtf16(c.rawValue));
        EXPECT_EQ(title(c.step), QString::fromUtf16(c.title));
        EXPECT_EQ(subtitle(c.step), QString::fromUtf16(c.subtitle));
    }
}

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
