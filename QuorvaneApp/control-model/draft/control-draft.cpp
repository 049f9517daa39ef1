/*
 * Creates and edits the draft of a control, from a stored control or through setters that keep
 * related fields in step. Lifetime changes go through one wrapper that protects the user's
 * schedule. Friction is held partly in single fields and partly in a list, and
 * effectiveFrictionConfigurations turns either form into the list that validation and the summary
 * use. Once applyDefaults has filled what is still unset, configurationDraft and summaryInput pass
 * the state on to the shared rules and the summary.
 */
#include "control-draft.h"

#include "control-model/record/control.h"

#include "control-model/configuration/quorvane-control-policy.h"

#include "control-model/quorvane-control-friction-stack-settings.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// MenuBarControlInlineLimits repeats these two numbers as its fallbacks, so they have to change
// together. The session default must not exceed the day default, or a newly filled draft would
// fail validation.
constexpr qint64 defaultSessionMinutes = 5;
constexpr qint64 defaultDayLimitMinutes = 30;

/// The wait a preset starts with when it is chosen; mindful breath counts its one breath.
qint64 presetWaitSeconds(QuorvaneControlFrictionPreset preset)
{
    switch (preset) {
    case QuorvaneControlFrictionPreset::Random:
        return 10;
    case QuorvaneControlFrictionPreset::NoFriction:
        return 0;
    case QuorvaneControlFrictionPreset::ShortWait:
        return 15;
    case QuorvaneControlFrictionPreset::MindfulBreath:
        return QuorvaneControlMindfulBreathFrictionSettings::secondsPerBreath;
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
        return 5;
    case QuorvaneControlFrictionPreset::Minigame:
        return 0;
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        return 60;
    }
    Q_UNREACHABLE();
}

bool isAtMostOneDay(QuorvaneControlLifetime lifetime, const std::optional<QuorvaneFixedDuration> &fixedDuration)
{
    return QuorvaneControlSummaryInput::isShortLived(lifetime, fixedDuration);
}

} // namespace

ControlDraft ControlDraft::initDefault()
{
    return ControlDraft {};
}

ControlDraft ControlDraft::initFromControl(const Control &control, const Calendar &calendar)
{
    ControlDraft draft;
    draft.name = control.name;
    draft.duration = control.duration;
    draft.fixedDuration = control.fixedDuration;
    draft.unlockMethod = control.unlockMethod;
    draft.hardcoreMode = control.hardcoreMode();
    draft.commitSignature = control.signature;
    // Counted from createdAt and not from the moment of editing, so opening a control does not
    // push its end back.
    draft.durationEndDate = controlDurationEndDate(
        control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, calendar);
    // A control of at most one day is edited as applying every day, whatever schedule was stored
    // with it.
    draft.schedule = isAtMostOneDay(control.duration, control.fixedDuration) ? QuorvaneControlSchedule::everyDay()
                                                                             : control.schedule;
    draft.retainedSchedule.reset();

    QStringList domains;
    for (const WebsiteTarget &site : control.sites)
        domains.append(site.domain);
    // Newline is one of the two separators siteInputEntries splits on, so each stored site comes
    // back as one entry.
    draft.siteInput = domains.join(u'\n');

    draft.frictionWaitIncreasesOverTime = false;
    if (const QuorvaneControlTimeLimitedAllowance *allowance = control.openingRule.allowance()) {
        draft.accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime;
        draft.friction = allowance->friction;
        draft.frictionWaitSeconds = allowance->frictionWaitSeconds;
        draft.frictionBreathCount = allowance->frictionBreathCount;
        // The dereference further down relies on this assignment having filled the optional.
        draft.frictionConfigurations = allowance->effectiveFrictionConfigurations();
        draft.frictionStackCount = allowance->frictionStackCount;
        draft.sessionMinutes = allowance->sessionMinutes;
        draft.dayLimitMinutes = allowance->dayLimitMinutes;
        // A single friction's growing wait lives only in its configuration, which the draft rebuilds from its own
        // fields; carrying the flag over keeps an edit from quietly turning it off.
        if (allowance->friction != QuorvaneControlFrictionPreset::Random && !draft.frictionConfigurations->isEmpty()) {
            // Settings that carry no wait give null here and leave the flag at the false set
            // above.
            if (const auto *wait = draft.frictionConfigurations->constFirst().settings.waitSettings())
                draft.frictionWaitIncreasesOverTime = wait->increasesOverTime;
        }
    } else {
        draft.clearAllowance();
    }
    draft.unlockSettings = control.effectiveUnlockSettings();
    return draft;
}

// Switching to another mode changes the mode alone, so friction and limits survive for a switch
// back. Switching to AllowSomeTime fills only what is missing, and an explicit choice of friction,
// wait or limit is kept.
void ControlDraft::setAccessModeChoice(std::optional<QuorvaneControlAccessModeChoice> choice)
{
    accessModeChoice = choice;
    if (choice != QuorvaneControlAccessModeChoice::AllowSomeTime)
        return;
    const std::optional<qint64> previousWait = frictionWaitSeconds;
    // The preset is assigned directly and not through setFriction, which would overwrite the wait.
    // A list of configurations that is already there is kept as well.
    if (!friction) {
        friction = QuorvaneControlFrictionPreset::Random;
        frictionBreathCount.reset();
        if (!frictionConfigurations)
            frictionConfigurations = QuorvaneControlFrictionConfiguration::defaultConfigurations();
        frictionStackCount = 1;
    } else if (*friction == QuorvaneControlFrictionPreset::Random && !frictionConfigurations) {
        frictionConfigurations = QuorvaneControlFrictionConfiguration::defaultConfigurations();
    }
    // A wait of 45 seconds held by the draft stays 45; with none held, Random starts at 10.
    frictionWaitSeconds = previousWait ? previousWait : presetWaitSeconds(*friction);
    if (*friction == QuorvaneControlFrictionPreset::NoFriction)
        frictionWaitIncreasesOverTime = false;
    if (!sessionMinutes)
        sessionMinutes = defaultSessionMinutes;
    if (!dayLimitMinutes)
        dayLimitMinutes = defaultDayLimitMinutes;
}

// Puts the wait and breath count back to the preset's start values, even when the same preset is
// chosen again: ShortWait returns to 15 seconds. The configuration list and stack count are left
// alone, so a caller that needs them changed has to do it separately.
void ControlDraft::setFriction(std::optional<QuorvaneControlFrictionPreset> preset)
{
    friction = preset;
    if (!preset) {
        frictionWaitSeconds.reset();
        frictionBreathCount.reset();
        return;
    }
    frictionWaitSeconds = presetWaitSeconds(*preset);
    if (*preset == QuorvaneControlFrictionPreset::MindfulBreath)
        frictionBreathCount = QuorvaneControlMindfulBreathFrictionSettings::defaultBreathCount;
    else
        frictionBreathCount.reset();
    if (*preset == QuorvaneControlFrictionPreset::NoFriction)
        frictionWaitIncreasesOverTime = false;
}

// Runs a change of lifetime while keeping the user's schedule across a short lifetime, which
// forces every day. With a weekday schedule, choosing a short lifetime stores the weekdays in
// retainedSchedule, and the next longer lifetime restores them. Changing duration or fixedDuration
// outside this wrapper would skip both halves.
template <class Change> void ControlDraft::changeLifetime(Change change)
{
    // When one short lifetime follows another, schedule already holds the forced every-day value,
    // and saving it would overwrite the user's own.
    if (!QuorvaneControlSummaryInput::isShortLived(duration, fixedDuration))
        retainedSchedule = schedule;
    change();
    if (QuorvaneControlSummaryInput::isShortLived(duration, fixedDuration))
        return;
    // A change between two long lifetimes also comes through here and gets back the schedule saved
    // a moment ago, so nothing is altered.
    if (retainedSchedule)
        schedule = retainedSchedule;
    retainedSchedule.reset();
}

void ControlDraft::setLifetime(QuorvaneControlLifetime lifetime, Date now, const Calendar &calendar)
{
    changeLifetime([&] {
        // Only a by-date goal's end is a date the user picks; any other lifetime's end follows from now, so a date
        // left from an earlier choice must not outlast the new lifetime.
        const std::optional<Date> keptEndDate = usesEndDate(lifetime) ? durationEndDate : std::nullopt;
        duration = lifetime;
        // A count left from a custom duration does not belong to the new lifetime, and
        // changeLifetime reads both fields straight after this step.
        fixedDuration.reset();
        if (isShortLived(lifetime))
            schedule = QuorvaneControlSchedule::everyDay();
        durationEndDate = controlDurationEndDate(lifetime, keptEndDate, now, std::nullopt, calendar);
    });
}

void ControlDraft::setFixedDuration(qint64 count, QuorvaneFixedDuration::Unit unit, Date now, const Calendar &calendar)
{
    changeLifetime([&] {
        const QuorvaneFixedDuration chosen {.count = count, .unit = unit};
        duration = QuorvaneControlLifetime::CustomDuration;
        fixedDuration = chosen;
        // The end is fixed as a date at the moment of choosing, counted from now.
        durationEndDate = chosen.endDate(now, calendar);
        if (chosen.isAtMostOneDay())
            schedule = QuorvaneControlSchedule::everyDay();
    });
}

// Uses the same wrapper as the other setters, so the user's schedule is either restored or still
// held in retainedSchedule.
void ControlDraft::clearLifetime()
{
    changeLifetime([&] {
        duration.reset();
        durationEndDate.reset();
        fixedDuration.reset();
    });
}

// Brings the single friction fields in line with a list of configurations. One entry makes its
// option the friction; none or several select Random. The single fields then follow the first
// entry, so for a mindful breath plus a wait, friction is Random while the breath count and wait
// come from the breath. The stack count is not touched.
void ControlDraft::setFrictionConfigurations(const QList<QuorvaneControlFrictionConfiguration> &configurations)
{
    // Has to come before the assignments below, because it resets the wait and breath count to the
    // preset's start values. A first entry with neither breath nor wait settings keeps those
    // values.
    setFriction(
        configurations.size() == 1 ? configurations.constFirst().option : QuorvaneControlFrictionPreset::Random);
    frictionConfigurations = configurations;
    // An empty list is still a set one: effectiveFrictionConfigurations returns it as it is
    // instead of the defaults, and with a stack above 0 the friction step asks for a choice.
    if (configurations.isEmpty()) {
        frictionBreathCount.reset();
        frictionWaitSeconds.reset();
        frictionWaitIncreasesOverTime = false;
        return;
    }
    const QuorvaneControlFrictionSettings &settings = configurations.constFirst().settings;
    if (const auto *breath = settings.mindfulBreathSettings()) {
        frictionBreathCount = breath->breathCount;
        frictionWaitSeconds = breath->waitSeconds();
        frictionWaitIncreasesOverTime = false;
    } else if (const auto *wait = settings.waitSettings()) {
        frictionBreathCount.reset();
        frictionWaitSeconds = wait->waitSeconds;
        frictionWaitIncreasesOverTime = wait->increasesOverTime;
    }
}

void ControlDraft::upsertFrictionConfiguration(
    QuorvaneControlFrictionPreset option, const QuorvaneControlFrictionSettings &settings)
{
    // Starting from the effective list turns a single friction held only in the draft's fields
    // into an entry first. Adding Minigame to ShortWait thus gives two entries and makes the
    // friction Random, while new settings for ShortWait leave one entry and the same friction.
    QList<QuorvaneControlFrictionConfiguration> configurations = effectiveFrictionConfigurations();
    const auto existing = std::find_if(configurations.begin(), configurations.end(),
        [option](const QuorvaneControlFrictionConfiguration &configuration) { return configuration.option == option; });
    if (existing != configurations.end())
        existing->settings = settings;
    else
        configurations.append({option, settings});
    setFrictionConfigurations(configurations);
}

// Fills unset fields only, so choices already made stay and a second call changes nothing more.
void ControlDraft::applyDefaults()
{
    if (!duration)
        duration = QuorvaneControlLifetime::FromNowOn;
    if (!schedule)
        schedule = QuorvaneControlSchedule::everyDay();
    if (!accessModeChoice)
        accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime;
    // Method and settings are replaced together, since settings left from another method would
    // fail overrideSettingsAgree.
    if (!unlockMethod) {
        unlockMethod = QuorvaneOverrideMethod::PartnerCode;
        unlockSettings = QuorvaneOverrideSettings::partnerCode();
    }
    if (accessModeChoice != QuorvaneControlAccessModeChoice::AllowSomeTime)
        return;
    // With a stack of 0, an unset friction is left unset, because the draft then asks for none.
    if (!friction && frictionStackCount > 0) {
        setFriction(QuorvaneControlFrictionPreset::Random);
        frictionConfigurations = QuorvaneControlFrictionConfiguration::defaultConfigurations();
        frictionStackCount = 1;
    }
    // The day limit is filled first because it caps the session default: a day limit of 3 gives a
    // session of 3, and one of 30 gives 5.
    if (!dayLimitMinutes)
        dayLimitMinutes = defaultDayLimitMinutes;
    if (!sessionMinutes)
        sessionMinutes = std::min(*dayLimitMinutes, defaultSessionMinutes);
}

// Gives one list for both ways friction is stored. Random reads frictionConfigurations and falls
// back on the defaults only when that is unset; a single friction is rebuilt from the wait, breath
// and growth fields, and whatever the stored list holds is ignored. An unset friction gives an
// empty list.
QList<QuorvaneControlFrictionConfiguration> ControlDraft::effectiveFrictionConfigurations() const
{
    if (!friction)
        return {};
    switch (*friction) {
    case QuorvaneControlFrictionPreset::MindfulBreath:
        return {{*friction,
            QuorvaneControlFrictionSettings::mindfulBreath(
                frictionBreathCount.value_or(QuorvaneControlMindfulBreathFrictionSettings::defaultBreathCount))}};
    case QuorvaneControlFrictionPreset::Random:
        return frictionConfigurations.value_or(QuorvaneControlFrictionConfiguration::defaultConfigurations());
    case QuorvaneControlFrictionPreset::NoFriction:
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
    case QuorvaneControlFrictionPreset::Minigame:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        return {{*friction,
            QuorvaneControlFrictionSettings::resolved(*friction, frictionWaitSeconds, frictionWaitIncreasesOverTime)}};
    }
    Q_UNREACHABLE();
}

int ControlDraft::minuteOfDay(Date date, const Calendar &calendar)
{
    return calendar.minuteOfDay(date);
}

// Carries the effective configurations rather than the stored list, so the shared rules see a
// single friction with its current wait. Sites and override settings are not part of it, which is
// why validate checks those itself.
QuorvaneControlConfigurationDraft ControlDraft::configurationDraft() const
{
    return QuorvaneControlConfigurationDraft {
        .name = name,
        .duration = duration,
        .durationEndDate = durationEndDate,
        .fixedDuration = fixedDuration,
        .schedule = schedule,
        .accessModeChoice = accessModeChoice,
        .friction = friction,
        .frictionWaitSeconds = frictionWaitSeconds,
        .frictionBreathCount = frictionBreathCount,
        .frictionConfigurations = effectiveFrictionConfigurations(),
        .frictionStackCount = frictionStackCount,
        .sessionMinutes = sessionMinutes,
        .dayLimitMinutes = dayLimitMinutes,
        .unlockMethod = unlockMethod,
    };
}

QuorvaneControlSummaryInput ControlDraft::summaryInput() const
{
    const QList<WebsiteTarget> sites = WebsiteTarget::domainsFromSiteInput(siteInput);
    std::optional<qint64> unlockWaitMinutes;
    // Settings take precedence when present: without a timed session among them the wait stays
    // unset, even for LongWait. The default applies only to LongWait with no settings at all.
    if (unlockSettings) {
        if (const auto *timedSession = unlockSettings->timedSessionSettings())
            unlockWaitMinutes = timedSession->waitMinutes;
    } else if (unlockMethod == QuorvaneOverrideMethod::LongWait) {
        unlockWaitMinutes = QuorvaneTimedSessionUnlockSettings::defaultWaitMinutes;
    }
    // The draft can hold a calculated end for other lifetimes, but only the one for Next30Days is
    // passed on. The text "[sites]" stands in the summary until a usable domain has been typed.
    return QuorvaneControlSummaryInput(duration,
        duration == QuorvaneControlLifetime::Next30Days ? durationEndDate : std::nullopt, fixedDuration, schedule,
        sites.isEmpty() ? u"[sites]"_s : Control::sitesSummaryText(sites), accessModeChoice, friction,
        frictionWaitSeconds, frictionBreathCount, effectiveFrictionConfigurations(), frictionStackCount,
        frictionWaitIncreasesOverTime, sessionMinutes, dayLimitMinutes, unlockMethod, unlockWaitMinutes);
}

// Unlike setAccessModeChoice, this discards the allowance, so a later switch to AllowSomeTime
// starts from defaults. It leaves frictionWaitIncreasesOverTime alone; the conversions from a
// control and from a preset set that to false before calling it.
void ControlDraft::clearAllowance()
{
    accessModeChoice = QuorvaneControlAccessModeChoice::AllowNoTime;
    friction.reset();
    frictionWaitSeconds.reset();
    frictionBreathCount.reset();
    frictionConfigurations.reset();
    frictionStackCount = QuorvaneControlFrictionStackSettings::defaultStackCount;
    sessionMinutes.reset();
    dayLimitMinutes.reset();
}

} // namespace quorvane
