/*
 * Checks the path a shared control takes: a control becomes a challenge preset, the preset opens
 * as a draft on the receiver's side, and the draft is committed as a new control. Two builders
 * supply a control and a preset whose optional fields are left out or set, which shows what each
 * conversion derives and what it carries over. Times are fixed and read in a Berlin calendar, so
 * end dates can be stated exactly. A last table maps import errors to the message shown and
 * whether a retry is offered.
 */
#include "control-model-test-support.h"

#include "control-model/draft/control-challenge-conversions.h"
#include "control-model/draft/control-from-draft.h"
#include "control-model/draft/mac-control-challenge-import-failure.h"

#include "web-api/client/quorvane-api-error.h"

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using Lifetime = QuorvaneControlLifetime;
using Preset = QuorvaneControlFrictionPreset;
using Method = QuorvaneOverrideMethod;
using Unit = QuorvaneFixedDuration::Unit;
using W = QuorvaneWeekday;

// Both builders use this schedule. It differs from `everyDay()`, so a test can tell whether a
// conversion kept the schedule or replaced it.
const QuorvaneControlSchedule weekdayMornings {.days = {W::Monday, W::Tuesday, W::Wednesday, W::Thursday, W::Friday},
    .timeWindow = QuorvaneControlTimeWindow {480, 720}};

// Leaves out `durationEndDate` and `unlockSettings`, so sharing has to work them out. The sites
// are out of alphabetical order to show that order is kept, and hardened editing is on to show
// that it does not travel with the challenge.
Control sharedControl()
{
    Control control;
    control.id = QUuid::createUuid();
    control.createdAt = at(berlin(), 2025, 3, 1, 10, 0);
    control.name = u"Mornings"_s;
    control.duration = Lifetime::Next1Month;
    control.schedule = weekdayMornings;
    control.sites = {WebsiteTarget::fromDomain(u"b.example"_s), WebsiteTarget::fromDomain(u"a.example"_s)};
    control.openingRule = QuorvaneControlOpeningRule::allowNoTime();
    control.unlockMethod = Method::LongWait;
    control.storedHardcoreMode = QuorvaneHardcoreMode {.hardenEditing = true};
    return control;
}

// Lifetime, end date and fixed duration are the caller's choice, because they decide the draft's
// end date and schedule; the rest stays the same from test to test.
QuorvaneControlChallengePresetV1 presetWith(
    Lifetime lifetime, std::optional<Date> endDate, std::optional<QuorvaneFixedDuration> fixedDuration = std::nullopt)
{
    QuorvaneControlChallengePresetV1 preset;
    preset.sourcePlatform = QuorvanePlatform::Macos;
    preset.name = u"Challenge"_s;
    preset.duration = lifetime;
    preset.durationEndDate = endDate;
    preset.fixedDuration = fixedDuration;
    preset.schedule = weekdayMornings;
    preset.targets = QuorvaneControlChallengeTargetsV1::macos({u"news.example"_s, u"video.example"_s});
    preset.openingRule = QuorvaneControlOpeningRule::allowNoTime();
    preset.overrideMethod = Method::NoWayOut;
    preset.overrideSettings = QuorvaneOverrideSettings::noWayOut();
    return preset;
}

TEST(ControlChallengePreset, fromAControl)
{
    const Calendar calendar = berlin();
    const Control control = sharedControl();
    const QuorvaneControlChallengePresetV1 preset = challengePreset(control, calendar);
    EXPECT_EQ(preset.version, 1);
    EXPECT_EQ(preset.sourcePlatform, QuorvanePlatform::Macos);
    EXPECT_EQ(preset.name, u"Mornings"_s);
    EXPECT_EQ(preset.duration, Lifetime::Next1Month);
    // One calendar month from `createdAt`, not from the moment of sharing: 1 March 10:00 gives 1
    // April 10:00. Clocks in Berlin go forward on 30 March, so adding a fixed number of seconds
    // would miss the hour.
    EXPECT_EQ(preset.durationEndDate, at(calendar, 2025, 4, 1, 10, 0));
    EXPECT_EQ(preset.fixedDuration, std::nullopt);
    EXPECT_EQ(preset.schedule, weekdayMornings);
    ASSERT_NE(preset.targets.macosTargets(), nullptr);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(preset.targets.macosTargets()->domains, (QStringList {u"b.example"_s, u"a.example"_s}));
    EXPECT_EQ(preset.openingRule, QuorvaneControlOpeningRule::allowNoTime());
    EXPECT_EQ(preset.overrideMethod, Method::LongWait);
    // The control stores no unlock settings, so the preset gets a ten-minute session for its long
    // wait.
    EXPECT_EQ(preset.overrideSettings, QuorvaneOverrideSettings::timedSession(10));

    // Values the control does store win over derived ones: 20 March instead of 1 April, and 60
    // minutes instead of 10.
    Control stored = control;
    stored.durationEndDate = at(calendar, 2025, 3, 20);
    stored.unlockSettings = QuorvaneOverrideSettings::timedSession(60);
    const QuorvaneControlChallengePresetV1 storedPreset = challengePreset(stored, calendar);
    EXPECT_EQ(storedPreset.durationEndDate, at(calendar, 2025, 3, 20));
    EXPECT_EQ(storedPreset.overrideSettings, QuorvaneOverrideSettings::timedSession(60));
}

TEST(ControlChallengePreset, acceptedIntoANewDraft)
{
    const Calendar calendar = berlin();
    const Date now = at(calendar, 2025, 3, 10, 15, 20);
    const Date presetEnd = at(calendar, 2025, 5, 1);

    // A one-week challenge is counted afresh from acceptance: 10 March 15:20 gives 17 March 15:20,
    // and the preset's 1 May is ignored.
    const ControlDraft week
        = ControlDraft::initFromChallengePreset(presetWith(Lifetime::Next1Week, presetEnd), now, calendar);
    EXPECT_EQ(week.durationEndDate, at(calendar, 2025, 3, 17, 15, 20));
    EXPECT_EQ(week.name, u"Challenge"_s);
    EXPECT_EQ(week.schedule, weekdayMornings);
    // The draft holds its sites as text, one domain to a line in the preset's order.
    EXPECT_EQ(week.siteInput, u"news.example\nvideo.example"_s);
    EXPECT_EQ(week.accessModeChoice, QuorvaneControlAccessModeChoice::AllowNoTime);
    // A rule that allows no time has no friction or session to copy, so these stay unset, while
    // the stack count still holds 2.
    EXPECT_EQ(week.friction, std::nullopt);
    EXPECT_EQ(week.frictionConfigurations, std::nullopt);
    EXPECT_EQ(week.sessionMinutes, std::nullopt);
    EXPECT_EQ(week.frictionStackCount, 2);
    EXPECT_EQ(week.unlockMethod, Method::NoWayOut);
    EXPECT_EQ(week.unlockSettings, QuorvaneOverrideSettings::noWayOut());
    EXPECT_EQ(week.hardcoreMode, QuorvaneHardcoreMode::disabled());
    EXPECT_EQ(week.commitSignature, std::nullopt);
    EXPECT_EQ(week.retainedSchedule, std::nullopt);

    // Unlike the one-week case, a 30-day lifetime keeps the preset's own end date when there is
    // one.
    EXPECT_EQ(ControlDraft::initFromChallengePreset(presetWith(Lifetime::Next30Days, presetEnd), now, calendar)
                  .durationEndDate,
        presetEnd);
    // With no date in the preset the end is counted from acceptance: 10 March plus 30 days is 9
    // April. It is a plain date, without the 15:20 that the one-week lifetime keeps.
    EXPECT_EQ(ControlDraft::initFromChallengePreset(presetWith(Lifetime::Next30Days, std::nullopt), now, calendar)
                  .durationEndDate,
        at(calendar, 2025, 4, 9));
    // The preset's date also wins over a count: two weeks from 10 March would be 24 March, but the
    // draft ends on 1 May.
    EXPECT_EQ(
        ControlDraft::initFromChallengePreset(
            presetWith(Lifetime::CustomDuration, presetEnd, QuorvaneFixedDuration {2, Unit::Weeks}), now, calendar)
            .durationEndDate,
        presetEnd);

    // A day or less runs every day; a custom duration without its count keeps the preset's schedule.
    EXPECT_EQ(
        ControlDraft::initFromChallengePreset(presetWith(Lifetime::Next8Hours, std::nullopt), now, calendar).schedule,
        QuorvaneControlSchedule::everyDay());
    // Twenty hours from 15:20 ends at 11:20 the next day, still within a day, so the weekday
    // schedule gives way to every day.
    EXPECT_EQ(
        ControlDraft::initFromChallengePreset(
            presetWith(Lifetime::CustomDuration, std::nullopt, QuorvaneFixedDuration {20, Unit::Hours}), now, calendar)
            .schedule,
        QuorvaneControlSchedule::everyDay());
    // With no count there is nothing to show that the run is short, so the schedule is left as it
    // came.
    EXPECT_EQ(ControlDraft::initFromChallengePreset(presetWith(Lifetime::CustomDuration, std::nullopt), now, calendar)
                  .schedule,
        weekdayMornings);
}

TEST(ControlChallengePreset, phoneTargetsGiveNoSites)
{
    // Phone targets name no website domains, so the draft's site text is empty and the first check
    // of the scope step asks for a site. Nothing checked here depends on the time, so an empty
    // `Date` will do.
    QuorvaneControlChallengePresetV1 preset = presetWith(Lifetime::FromNowOn, std::nullopt);
    preset.sourcePlatform = QuorvanePlatform::Ios;
    preset.targets = QuorvaneControlChallengeTargetsV1::ios({u"Photos"_s}, 3);
    const ControlDraft draft = ControlDraft::initFromChallengePreset(preset, Date {}, berlin());
    EXPECT_EQ(draft.siteInput, QString());
    EXPECT_EQ(draft.validationMessage(ControlComposerStep::Scope, Date {}, berlin()), u"Enter at least one website."_s);
}

TEST(ControlChallengePreset, allowanceIntoTheDraft)
{
    // Stored exactly as given, so the draft sees values no normalisation would leave.
    const auto allowance
        = [](Preset friction, qint64 waitSeconds, std::optional<qint64> breathCount, qint64 stackCount) {
              // Fields are set one by one because the draft's own limits are under test; values
              // already brought into range would hide them.
              QuorvaneControlTimeLimitedAllowance value;
              value.friction = friction;
              value.frictionWaitSeconds = waitSeconds;
              value.frictionBreathCount = breathCount;
              value.frictionConfigurations = {{friction, QuorvaneControlFrictionSettings::defaultSettings(friction)}};
              value.frictionStackCount = stackCount;
              value.sessionMinutes = 5;
              value.dayLimitMinutes = 30;
              return value;
          };
    // Only the breath and stack counts have their own expected columns, since they are what the
    // draft corrects. The stack is held to 0 through 5, so 9 becomes 5 and -4 becomes 0, and it is
    // 0 whenever there is no friction. A breath count exists only for mindful breath, where a
    // missing one becomes 1.
    const struct {
        const char *name;
        QuorvaneControlTimeLimitedAllowance allowance;
        std::optional<qint64> breathCount;
        qint64 stackCount;
    } cases[] = {
        {"no friction drops its stack", allowance(Preset::NoFriction, 0, std::nullopt, 3), std::nullopt, 0},
        {"stack held to five", allowance(Preset::ShortWait, 20, std::nullopt, 9), std::nullopt, 5},
        {"negative stack held to zero", allowance(Preset::Random, 10, std::nullopt, -4), std::nullopt, 0},
        {"breath count filled for mindful breath", allowance(Preset::MindfulBreath, 33, std::nullopt, 1), 1, 1},
        {"breath count dropped for a wait", allowance(Preset::ShortWait, 15, 4, 2), std::nullopt, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QuorvaneControlChallengePresetV1 preset = presetWith(Lifetime::FromNowOn, std::nullopt);
        preset.openingRule = QuorvaneControlOpeningRule::allowSomeTime(c.allowance);
        const ControlDraft draft = ControlDraft::initFromChallengePreset(preset, Date {}, berlin());
        EXPECT_EQ(draft.accessModeChoice, QuorvaneControlAccessModeChoice::AllowSomeTime);
        EXPECT_EQ(draft.friction, c.allowance.friction);
        // The wait is copied as it stands, so the 33 seconds given with mindful breath reach the
        // draft unchanged.
        EXPECT_EQ(draft.frictionWaitSeconds, c.allowance.frictionWaitSeconds);
        EXPECT_EQ(draft.frictionBreathCount, c.breathCount);
        // The per-friction settings are copied whole, even where the stack count beside them was
        // corrected.
        EXPECT_EQ(draft.frictionConfigurations, c.allowance.frictionConfigurations);
        EXPECT_EQ(draft.frictionStackCount, c.stackCount);
        EXPECT_EQ(draft.sessionMinutes, 5);
        EXPECT_EQ(draft.dayLimitMinutes, 30);
        EXPECT_FALSE(draft.frictionWaitIncreasesOverTime);
    }
}

TEST(ControlChallengePreset, sharedAndAcceptedControlCommitsAgain)
{
    const Calendar calendar = berlin();
    Control control = sharedControl();
    // Built with `make`, unlike the raw values above, so the rule is already in the form that a
    // commit yields and can be compared for equality at the end.
    control.openingRule
        = QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::make(Preset::Random,
            std::nullopt, std::nullopt, QuorvaneControlFrictionConfiguration::defaultConfigurations(), 3, 10, 60));
    const Date now = at(calendar, 2025, 3, 10, 15, 20);
    const ControlDraft draft = ControlDraft::initFromChallengePreset(challengePreset(control, calendar), now, calendar);
    // No message means the accepted draft can be committed without the receiver changing anything.
    EXPECT_EQ(draft.validate(now, calendar), std::nullopt);
    const Control accepted = controlFromDraft(draft, std::nullopt, std::nullopt, now, u"Control #1"_s, calendar);
    // The opening rule and the sites come through preset and draft unchanged, the sites still with
    // b.example first.
    EXPECT_EQ(accepted.openingRule, control.openingRule);
    EXPECT_EQ(accepted.sites, control.sites);
    // The original stored no unlock settings; the ten minutes filled in when it was shared are now
    // stored on the accepted control.
    EXPECT_EQ(accepted.unlockSettings, QuorvaneOverrideSettings::timedSession(10));
    // The original hardens editing, but the accepted control starts with that off.
    EXPECT_EQ(accepted.storedHardcoreMode, QuorvaneHardcoreMode::disabled());
}

TEST(MacControlChallengeImportFailure, fromErrors)
{
    const struct {
        const char *name;
        // Each row builds its own failure, so an ordinary exception and an API error are both
        // passed as what they are. The call waits for the loop, where the trace already names the
        // case.
        std::function<MacControlChallengeImportFailure()> make;
        const char16_t *message;
        // Can't be read off the text: the same "Couldn’t accept this challenge. Try again." comes
        // with false for a malformed request and true for a server fault.
        bool canRetry;
    } cases[] = {
        {"transport failure",
            [] { return MacControlChallengeImportFailure::initFromError(std::runtime_error("timed out")); },
            u"This challenge couldn\u2019t load. Try again.", true},
        {"gone",
            [] {
                // The code decides before the reason does. With not_found the hidden-connection
                // reason is ignored, while the same reason under conflict, further down, gets its
                // own message.
                return MacControlChallengeImportFailure::initFromError(
                    QuorvaneAPIError(u"not_found"_s, u"challenge not found"_s, u"social_connection_hidden"_s));
            },
            u"This challenge is no longer available.", false},
        {"forbidden",
            [] { return MacControlChallengeImportFailure::initFromError(QuorvaneAPIError(u"forbidden"_s, u"no"_s)); },
            u"This challenge can\u2019t be accepted.", false},
        {"own challenge",
            [] {
                // Same code as the row above, but this reason replaces the general refusal with a
                // message for the challenge's own author.
                return MacControlChallengeImportFailure::initFromError(
                    QuorvaneAPIError(u"forbidden"_s, u"no"_s, u"control_challenge_owner"_s));
            },
            u"This is your challenge. Share it with someone you want to challenge.", false},
        {"hidden connection",
            [] {
                // A retry is offered here, unlike the forbidden rows, although the message also
                // says that the challenge can’t be accepted.
                return MacControlChallengeImportFailure::initFromError(
                    QuorvaneAPIError(u"conflict"_s, u"hidden"_s, u"social_connection_hidden"_s));
            },
            u"This connection is hidden. This challenge can\u2019t be accepted.", true},
        {"malformed",
            [] {
                // Sending a bad preset again would give the same result, so no retry is offered.
                return MacControlChallengeImportFailure::initFromError(
                    QuorvaneAPIError(u"invalid_request"_s, u"bad preset"_s));
            },
            u"Couldn\u2019t accept this challenge. Try again.", false},
        {"signed out",
            [] {
                return MacControlChallengeImportFailure::initFromError(
                    QuorvaneAPIError(u"unauthenticated"_s, u"sign in"_s));
            },
            u"Sign in again to continue.", true},
        {"deleted account",
            [] {
                return MacControlChallengeImportFailure::initFromError(
                    QuorvaneAPIError(u"account_deleted"_s, u"gone"_s));
            },
            u"This account was deleted. Sign in to continue.", true},
        {"too many attempts",
            [] {
                return MacControlChallengeImportFailure::initFromError(QuorvaneAPIError(u"rate_limited"_s, u"slow"_s));
            },
            u"Too many attempts in a short time. Try again later.", true},
        {"server fault",
            [] { return MacControlChallengeImportFailure::initFromError(QuorvaneAPIError(u"internal"_s, u"oops"_s)); },
            u"Couldn\u2019t accept this challenge. Try again.", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Message and retry flag are compared together. The outer parentheses keep the comma
        // inside the braces from being read as another macro argument.
        EXPECT_EQ(c.make(), (MacControlChallengeImportFailure {QString::fromUtf16(c.message), c.canRetry}));
    }
}

} // namespace
} // namespace quorvane
