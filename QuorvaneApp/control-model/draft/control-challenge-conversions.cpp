/*
 * Converts between a stored control and the challenge preset that is shared, in both directions.
 * Going out, rules are copied and the sites are reduced to their domains. Coming in, a fresh draft
 * is filled from the preset, its end date is counted from now, and the signature and hardcore mode
 * start out cleared.
 */
#include "control-challenge-conversions.h"

#include "control-model/draft/control-draft.h"

#include "control-model/configuration/quorvane-control-policy.h"
#include "control-model/summary/quorvane-control-summary-input.h"

#include "control-model/quorvane-control-friction-stack-settings.h"

namespace quorvane {

QuorvaneControlChallengePresetV1 challengePreset(const Control &control, const Calendar &calendar)
{
    QStringList domains;
    for (const WebsiteTarget &site : control.sites)
        domains.append(site.domain);

    QuorvaneControlChallengePresetV1 preset;
    preset.version = 1;
    preset.sourcePlatform = QuorvanePlatform::Macos;
    preset.name = control.name;
    preset.duration = control.duration;
    // The calculation starts from createdAt, so sharing a control some days after it was made does
    // not move its end.
    preset.durationEndDate = controlDurationEndDate(
        control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, calendar);
    preset.fixedDuration = control.fixedDuration;
    preset.schedule = control.schedule;
    preset.targets = QuorvaneControlChallengeTargetsV1::macos(domains);
    preset.openingRule = control.openingRule;
    preset.overrideMethod = control.unlockMethod;
    preset.overrideSettings = control.effectiveUnlockSettings();
    return preset;
}

ControlDraft ControlDraft::initFromChallengePreset(
    const QuorvaneControlChallengePresetV1 &preset, Date now, const Calendar &calendar)
{
    ControlDraft draft;
    draft.name = preset.name;
    draft.duration = preset.duration;
    draft.fixedDuration = preset.fixedDuration;
    draft.retainedSchedule.reset();
    draft.commitSignature.reset();
    draft.hardcoreMode = QuorvaneHardcoreMode::disabled();
    draft.frictionWaitIncreasesOverTime = false;
    // The base here is now, so a relative lifetime begins when the preset is taken up.
    draft.durationEndDate
        = controlDurationEndDate(preset.duration, preset.draftEndDate(), now, preset.fixedDuration, calendar);
    // A short lifetime applies every day whatever the preset says. The preset's schedule is not
    // put in retainedSchedule, so a later switch to a longer lifetime keeps every day.
    draft.schedule = QuorvaneControlSummaryInput::isShortLived(preset.duration, preset.fixedDuration)
        ? QuorvaneControlSchedule::everyDay()
        : preset.schedule;

    // Targets of another platform leave the site field empty, and validate then answers
    // MissingSites until domains are typed.
    if (const auto *macos = preset.targets.macosTargets())
        draft.siteInput = macos->domains.join(u'\n');
    else
        draft.siteInput.clear();

    if (const QuorvaneControlTimeLimitedAllowance *allowance = preset.openingRule.allowance()) {
        const bool isMindfulBreath = allowance->friction == QuorvaneControlFrictionPreset::MindfulBreath;
        draft.accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime;
        draft.friction = allowance->friction;
        draft.frictionWaitSeconds = allowance->frictionWaitSeconds;
        // A breath count is kept for mindful breath alone, with the default standing in for a
        // missing one; for other frictions a count in the preset is dropped.
        draft.frictionBreathCount = isMindfulBreath ? std::optional(allowance->frictionBreathCount.value_or(
                                        QuorvaneControlMindfulBreathFrictionSettings::defaultBreathCount))
                                                    : std::nullopt;
        draft.frictionConfigurations = allowance->frictionConfigurations;
        // A count of 0 switches off the friction checks in validation, so it is forced for
        // NoFriction whatever count the preset carries.
        draft.frictionStackCount = allowance->friction == QuorvaneControlFrictionPreset::NoFriction
            ? 0
            : QuorvaneControlFrictionStackSettings::clampedStackCount(allowance->frictionStackCount);
        draft.sessionMinutes = allowance->sessionMinutes;
        draft.dayLimitMinutes = allowance->dayLimitMinutes;
    } else {
        draft.clearAllowance();
    }
    draft.unlockMethod = preset.overrideMethod;
    draft.unlockSettings = preset.overrideSettings;
    return draft;
}

} // namespace quorvane
