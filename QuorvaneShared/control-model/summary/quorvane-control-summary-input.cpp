/*
 * Fills the input of the control sentence and decides whether a control is short-lived. The
 * constructor takes every choice as given and adjusts only the stack count, so code that assigns
 * that public field later has to keep it in range itself. Both forms of isShortLived end in the
 * static one, and the text builder uses the answer to leave out the schedule.
 */
#include "quorvane-control-summary-input.h"

#include "control-model/quorvane-control-friction-stack-settings.h"

namespace quorvane {

QuorvaneControlSummaryInput::QuorvaneControlSummaryInput(std::optional<QuorvaneControlLifetime> duration,
    std::optional<Date> durationEndDate, std::optional<QuorvaneFixedDuration> fixedDuration,
    std::optional<QuorvaneControlSchedule> schedule, QString scopeText,
    std::optional<QuorvaneControlAccessModeChoice> accessModeChoice,
    std::optional<QuorvaneControlFrictionPreset> friction, std::optional<qint64> frictionWaitSeconds,
    std::optional<qint64> frictionBreathCount, QList<QuorvaneControlFrictionConfiguration> frictionConfigurations,
    qint64 frictionStackCount, bool frictionWaitIncreasesOverTime, std::optional<qint64> sessionMinutes,
    std::optional<qint64> dayLimitMinutes, std::optional<QuorvaneOverrideMethod> unlockMethod,
    std::optional<qint64> unlockWaitMinutes)
    : duration(duration)
    , durationEndDate(durationEndDate)
    , fixedDuration(fixedDuration)
    , schedule(std::move(schedule))
    , scopeText(std::move(scopeText))
    , accessModeChoice(accessModeChoice)
    , friction(friction)
    , frictionWaitSeconds(frictionWaitSeconds)
    , frictionBreathCount(frictionBreathCount)
    , frictionConfigurations(std::move(frictionConfigurations))
    , frictionStackCount(QuorvaneControlFrictionStackSettings::clampedStackCount(frictionStackCount))
    , frictionWaitIncreasesOverTime(frictionWaitIncreasesOverTime)
    , sessionMinutes(sessionMinutes)
    , dayLimitMinutes(dayLimitMinutes)
    , unlockMethod(unlockMethod)
    , unlockWaitMinutes(unlockWaitMinutes)
{
}

bool QuorvaneControlSummaryInput::isShortLived() const
{
    return isShortLived(duration, fixedDuration);
}

bool QuorvaneControlSummaryInput::isShortLived(
    std::optional<QuorvaneControlLifetime> duration, const std::optional<QuorvaneFixedDuration> &fixedDuration)
{
    // No lifetime chosen yet counts as not short-lived, so the sentence still shows its schedule
    // part.
    if (!duration)
        return false;
    // The custom lifetime carries no length itself, so the fixed duration decides.
    if (*duration == QuorvaneControlLifetime::CustomDuration)
        return fixedDuration && fixedDuration->isAtMostOneDay();
    // The qualification is needed: inside the class, the member functions of this name hide the
    // namespace-level one that takes a lifetime.
    return quorvane::isShortLived(*duration);
}

} // namespace quorvane
