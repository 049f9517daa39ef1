/*
 * Checks a control draft step by step and builds an opening rule from it. validationError hands
 * each step to its own check, which returns the first problem or none, and firstValidationError
 * runs a caller's list of steps until one fails. The checks share no state and receive the current
 * time and calendar as arguments. makeOpeningRule looks only for missing values, so the steps have
 * to run before it to catch values out of range.
 */
#include "quorvane-control-configuration-draft.h"

#include "control-model/quorvane-control-friction-stack-settings.h"
#include "control-model/quorvane-control-time-limited-allowance.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Case = QuorvaneControlValidationError::Case;

// Returning an optional rather than the bare error lets the conditional expressions below pair it
// with std::nullopt.
std::optional<QuorvaneControlValidationError> failure(Case errorCase)
{
    return QuorvaneControlValidationError(errorCase);
}

bool isAllowSomeTime(const QuorvaneControlConfigurationDraft &draft)
{
    // An access mode not chosen yet compares unequal, so the friction and limit checks pass and
    // the gap is left to the Access step.
    return draft.accessModeChoice == QuorvaneControlAccessModeChoice::AllowSomeTime;
}

std::optional<QuorvaneControlValidationError> durationError(const QuorvaneControlConfigurationDraft &draft)
{
    if (!draft.duration)
        return failure(Case::MissingDuration);
    // A custom duration without a usable length counts as no duration at all. Other lifetimes
    // ignore a fixedDuration left in the draft.
    if (*draft.duration == QuorvaneControlLifetime::CustomDuration
        && (!draft.fixedDuration || !draft.fixedDuration->isValid()))
        return failure(Case::MissingDuration);
    return std::nullopt;
}

std::optional<QuorvaneControlValidationError> durationEndDateError(const QuorvaneControlConfigurationDraft &draft,
    const QuorvaneControlValidationRequirements &requirements, Date now, const Calendar &calendar)
{
    // An unset duration also differs from Next30Days and passes here; the Duration step reports
    // it.
    if (!requirements.requireEndDate || draft.duration != QuorvaneControlLifetime::Next30Days)
        return std::nullopt;
    if (!draft.durationEndDate)
        return failure(Case::MissingDurationEndDate);
    // The end date's whole day still counts, so the goal expires only at the following midnight.
    const Date endDate = *draft.durationEndDate;
    // With an end date at 15:00 on the 10th, the limit is 00:00 on the 11th: 23:59 on the 10th
    // still passes, and midnight itself fails because the comparison is strict. If the calendar
    // cannot add the day, the end date itself is the limit.
    const Date followingMidnight
        = calendar.adding(CalendarUnit::Day, 1, calendar.startOfDay(endDate)).value_or(endDate);
    if (!(followingMidnight > now))
        return failure(Case::ExpiredDurationEndDate);
    return std::nullopt;
}

std::optional<QuorvaneControlValidationError> scheduleError(const QuorvaneControlConfigurationDraft &draft)
{
    if (!draft.schedule)
        return failure(Case::MissingSchedule);
    if (draft.schedule->days.empty())
        return failure(Case::InvalidSchedule);
    // A schedule without a time window is accepted; only a window that is present has to be valid.
    if (draft.schedule->timeWindow && !draft.schedule->timeWindow->isValid())
        return failure(Case::InvalidSchedule);
    return std::nullopt;
}

std::optional<QuorvaneControlValidationError> frictionError(
    const QuorvaneControlConfigurationDraft &draft, const QuorvaneControlValidationRequirements &requirements)
{
    if (!isAllowSomeTime(draft))
        return std::nullopt;
    if (requirements.requireFriction && !draft.friction)
        return failure(Case::MissingFriction);
    // When friction is not required, an unset one is judged as ShortWait. Such a draft still fails
    // with MissingFriction if it has no wait either, unless its stack count is an accepted 0.
    const QuorvaneControlFrictionPreset friction = draft.friction.value_or(QuorvaneControlFrictionPreset::ShortWait);
    if (draft.frictionStackCount) {
        const qint64 stackCount = *draft.frictionStackCount;
        if (stackCount > QuorvaneControlFrictionStackSettings::maximumStackCount
            || stackCount < QuorvaneControlFrictionStackSettings::minimumStackCount)
            return failure(Case::InvalidFriction);
        // A zero that passed the range check means nothing is stacked, so the preset's own
        // settings are not examined. An absent count skips both checks and goes on to the
        // settings.
        if (stackCount == 0)
            return std::nullopt;
    }
    switch (friction) {
    case QuorvaneControlFrictionPreset::MindfulBreath: {
        // An absent breath count is judged as the default count, so it is not reported as missing.
        const QuorvaneControlFrictionConfiguration configuration {friction,
            QuorvaneControlFrictionSettings::mindfulBreath(
                draft.frictionBreathCount.value_or(QuorvaneControlMindfulBreathFrictionSettings::defaultBreathCount))};
        return configuration.isValid() ? std::nullopt : failure(Case::InvalidFriction);
    }
    case QuorvaneControlFrictionPreset::Random: {
        // The empty list must be caught first, because std::all_of is true for an empty range and
        // would let it pass.
        if (!draft.frictionConfigurations || draft.frictionConfigurations->isEmpty())
            return failure(Case::MissingFriction);
        const bool allValid = std::all_of(draft.frictionConfigurations->cbegin(), draft.frictionConfigurations->cend(),
            [](const auto &configuration) { return configuration.isValid(); });
        return allValid ? std::nullopt : failure(Case::InvalidFriction);
    }
    case QuorvaneControlFrictionPreset::NoFriction:
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
    case QuorvaneControlFrictionPreset::Minigame:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait: {
        // NoFriction belongs to this group too, so it needs a wait value like the others unless
        // the stack count returned early.
        if (!draft.frictionWaitSeconds)
            return failure(Case::MissingFriction);
        const QuorvaneControlFrictionConfiguration configuration {
            friction, QuorvaneControlFrictionSettings::wait(*draft.frictionWaitSeconds, false)};
        return configuration.isValid() ? std::nullopt : failure(Case::InvalidFriction);
    }
    }
    Q_UNREACHABLE();
}

std::optional<QuorvaneControlValidationError> sessionLimitError(
    const QuorvaneControlConfigurationDraft &draft, const QuorvaneControlValidationRequirements &requirements)
{
    if (!isAllowSomeTime(draft))
        return std::nullopt;
    if (!draft.sessionMinutes)
        return failure(Case::MissingSessionLimit);
    if (*draft.sessionMinutes <= 0)
        return failure(Case::InvalidSessionLimit);
    // A session of 45 minutes with 30 a day fails, while 30 with 30 passes. A missing day limit is
    // left to the DayLimit step.
    if (requirements.requireDayLimit && draft.dayLimitMinutes && *draft.dayLimitMinutes < *draft.sessionMinutes)
        return failure(Case::InvalidSessionLimit);
    return std::nullopt;
}

std::optional<QuorvaneControlValidationError> dayLimitError(
    const QuorvaneControlConfigurationDraft &draft, const QuorvaneControlValidationRequirements &requirements)
{
    // Without requireDayLimit a missing limit passes this step, yet makeOpeningRule still throws
    // for it when some time is allowed.
    if (!isAllowSomeTime(draft) || !requirements.requireDayLimit)
        return std::nullopt;
    if (!draft.dayLimitMinutes)
        return failure(Case::MissingDayLimit);
    if (*draft.dayLimitMinutes <= 0)
        return failure(Case::InvalidDayLimit);
    return std::nullopt;
}

std::optional<QuorvaneControlValidationError> unlockError(
    const QuorvaneControlConfigurationDraft &draft, const QuorvaneControlValidationRequirements &requirements)
{
    if (!draft.unlockMethod)
        return failure(Case::MissingUnlockMethod);
    // A method offered on no platform (the mindful pause) stays readable in stored controls but cannot be chosen.
    if (requirements.platform && !isAvailable(*draft.unlockMethod, *requirements.platform))
        return failure(Case::MissingUnlockMethod);
    return std::nullopt;
}

} // namespace

std::optional<QuorvaneControlValidationError> QuorvaneControlConfigurationDraft::validationError(
    QuorvaneControlConfigurationStep step, const QuorvaneControlValidationRequirements &requirements, Date now,
    const Calendar &calendar) const
{
    switch (step) {
    case QuorvaneControlConfigurationStep::Name:
        // A name made only of whitespace counts as missing.
        return name.trimmed().isEmpty() ? failure(Case::MissingName) : std::nullopt;
    case QuorvaneControlConfigurationStep::Duration:
        return durationError(*this);
    case QuorvaneControlConfigurationStep::DurationEndDate:
        return durationEndDateError(*this, requirements, now, calendar);
    case QuorvaneControlConfigurationStep::Schedule:
        return scheduleError(*this);
    case QuorvaneControlConfigurationStep::Access:
        return accessModeChoice ? std::nullopt : failure(Case::MissingAccessMode);
    case QuorvaneControlConfigurationStep::Friction:
        return frictionError(*this, requirements);
    case QuorvaneControlConfigurationStep::SessionLimit:
        return sessionLimitError(*this, requirements);
    case QuorvaneControlConfigurationStep::DayLimit:
        return dayLimitError(*this, requirements);
    case QuorvaneControlConfigurationStep::Unlock:
        return unlockError(*this, requirements);
    }
    // All nine steps return above. A step added to the enum needs its own case, because reaching
    // this line is undefined behaviour in release builds.
    Q_UNREACHABLE();
}

std::optional<QuorvaneControlValidationError> QuorvaneControlConfigurationDraft::firstValidationError(
    const QList<QuorvaneControlConfigurationStep> &steps, const QuorvaneControlValidationRequirements &requirements,
    Date now, const Calendar &calendar) const
{
    // Only the listed steps are checked, so an empty list gives no error, and the list's order
    // decides which problem is reported.
    for (const QuorvaneControlConfigurationStep step : steps) {
        if (auto error = validationError(step, requirements, now, calendar))
            return error;
    }
    return std::nullopt;
}

QuorvaneControlOpeningRule QuorvaneControlConfigurationDraft::makeOpeningRule() const
{
    if (!accessModeChoice)
        throw QuorvaneControlValidationError(Case::MissingAccessMode);
    // Returning here means that limits and friction left over from an earlier choice are neither
    // required nor read.
    if (*accessModeChoice == QuorvaneControlAccessModeChoice::AllowNoTime)
        return QuorvaneControlOpeningRule::allowNoTime();
    if (!sessionMinutes)
        throw QuorvaneControlValidationError(Case::MissingSessionLimit);
    if (!dayLimitMinutes)
        throw QuorvaneControlValidationError(Case::MissingDayLimit);
    // This must stay the same fallback as in frictionError, or the rule built would differ from
    // the draft that was checked.
    const QuorvaneControlFrictionPreset chosen = friction.value_or(QuorvaneControlFrictionPreset::ShortWait);
    // Random and mindful breath take their settings from the pool and the breath count; every other friction
    // needs its wait unless nothing is stacked.
    const bool stacksFriction = !frictionStackCount || *frictionStackCount > 0;
    // An unset count is treated as stacking, so FactsAndQuotes without a wait throws when the
    // count is unset or 2 but goes through when it is 0.
    if (stacksFriction && chosen != QuorvaneControlFrictionPreset::Random
        && chosen != QuorvaneControlFrictionPreset::MindfulBreath && !frictionWaitSeconds)
        throw QuorvaneControlValidationError(Case::MissingFriction);
    return QuorvaneControlOpeningRule::allowSomeTime(
        QuorvaneControlTimeLimitedAllowance::make(chosen, frictionWaitSeconds, frictionBreathCount,
            frictionConfigurations, frictionStackCount, *sessionMinutes, *dayLimitMinutes));
}

QString QuorvaneControlConfigurationDraft::defaultName(qint64 index)
{
    // Index 2 gives 3 and index -5 gives 1. The largest qint64 is used as it is, since adding 1
    // would overflow.
    const qint64 number = index < std::numeric_limits<qint64>::max() ? std::max<qint64>(index, 0) + 1 : index;
    return u"Control #"_s + QString::number(number);
}

} // namespace quorvane
