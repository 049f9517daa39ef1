#pragma once

#include "control-model/configuration/quorvane-control-configuration-step.h"
#include "control-model/configuration/quorvane-control-validation-error.h"

#include "control-model/quorvane-control-access-mode-choice.h"
#include "control-model/quorvane-control-friction-configuration.h"
#include "control-model/quorvane-control-lifetime.h"
#include "control-model/quorvane-control-opening-rule.h"
#include "control-model/quorvane-control-schedule.h"
#include "control-model/quorvane-fixed-duration.h"
#include "control-model/quorvane-override-method.h"
#include "control-model/quorvane-platform-availability.h"

#include "foundation/calendar.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// How strictly the step checks judge a draft.
struct QuorvaneControlValidationRequirements {
    /// Whether a by-date (next30Days) lifetime needs an end date that has not passed.
    bool requireEndDate = false;
    /// Whether a time allowance needs a day limit, at least as long as one session.
    bool requireDayLimit = false;
    /// Whether a time allowance needs a friction to be chosen.
    bool requireFriction = false;
    /// With a platform, override methods offered nowhere on it are refused.
    std::optional<QuorvanePlatform> platform;
};

/// The configurable parts of a control, any of them possibly not chosen yet, checked independently of any
/// platform's composer. Made afresh from the application's own draft whenever a check or a build is needed.
struct QuorvaneControlConfigurationDraft {
    QString name;
    std::optional<QuorvaneControlLifetime> duration;
    /// Picked for the by-date (next30Days) lifetime, or computed.
    std::optional<Date> durationEndDate;
    std::optional<QuorvaneFixedDuration> fixedDuration;
    std::optional<QuorvaneControlSchedule> schedule;
    std::optional<QuorvaneControlAccessModeChoice> accessModeChoice;
    std::optional<QuorvaneControlFrictionPreset> friction;
    std::optional<qint64> frictionWaitSeconds;
    std::optional<qint64> frictionBreathCount;
    std::optional<QList<QuorvaneControlFrictionConfiguration>> frictionConfigurations;
    std::optional<qint64> frictionStackCount;
    std::optional<qint64> sessionMinutes;
    std::optional<qint64> dayLimitMinutes;
    std::optional<QuorvaneOverrideMethod> unlockMethod;

    /// The first problem of one step, judged at `now` in the calendar; none when the step passes.
    [[nodiscard]] std::optional<QuorvaneControlValidationError> validationError(QuorvaneControlConfigurationStep step,
        const QuorvaneControlValidationRequirements &requirements, Date now, const Calendar &calendar) const;

    /// The first problem of the steps, checked in the order given.
    [[nodiscard]] std::optional<QuorvaneControlValidationError> firstValidationError(
        const QList<QuorvaneControlConfigurationStep> &steps, const QuorvaneControlValidationRequirements &requirements,
        Date now, const Calendar &calendar) const;

    /// The opening rule of a draft whose step checks have passed; no range is checked here. Throws
    /// `QuorvaneControlValidationError` (missing access mode, session limit, day limit or friction wait).
    [[nodiscard]] QuorvaneControlOpeningRule makeOpeningRule() const;

    /// "Control #" and `index` + 1; a negative index counts as 0.
    [[nodiscard]] static QString defaultName(qint64 index);

    friend bool operator==(const QuorvaneControlConfigurationDraft &, const QuorvaneControlConfigurationDraft &)
        = default;
};

} // namespace quorvane
