#pragma once

#include "control-model/quorvane-control-access-mode-choice.h"
#include "control-model/quorvane-control-friction-configuration.h"
#include "control-model/quorvane-control-lifetime.h"
#include "control-model/quorvane-control-schedule.h"
#include "control-model/quorvane-fixed-duration.h"
#include "control-model/quorvane-override-method.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// What the sentence that reads a control back to the user is made from. An absent choice shows as a bracketed
/// placeholder in the sentence.
struct QuorvaneControlSummaryInput {
    std::optional<QuorvaneControlLifetime> duration;
    /// The end of a by-date (next30Days) control; none for other lifetimes.
    std::optional<Date> durationEndDate;
    std::optional<QuorvaneFixedDuration> fixedDuration;
    std::optional<QuorvaneControlSchedule> schedule;
    /// The limited sites in one line, or "[sites]" before any site is given.
    QString scopeText;
    std::optional<QuorvaneControlAccessModeChoice> accessModeChoice;
    std::optional<QuorvaneControlFrictionPreset> friction;
    std::optional<qint64> frictionWaitSeconds;
    std::optional<qint64> frictionBreathCount;
    QList<QuorvaneControlFrictionConfiguration> frictionConfigurations;
    /// 0...5.
    qint64 frictionStackCount = 0;
    bool frictionWaitIncreasesOverTime = false;
    std::optional<qint64> sessionMinutes;
    std::optional<qint64> dayLimitMinutes;
    std::optional<QuorvaneOverrideMethod> unlockMethod;
    /// Minutes of the long wait of the override.
    std::optional<qint64> unlockWaitMinutes;

    /// Nothing chosen, no scope text and no stack.
    QuorvaneControlSummaryInput() = default;
    /// Every field in declaration order; the stack count is clamped into 0...5.
    QuorvaneControlSummaryInput(std::optional<QuorvaneControlLifetime> duration, std::optional<Date> durationEndDate,
        std::optional<QuorvaneFixedDuration> fixedDuration, std::optional<QuorvaneControlSchedule> schedule,
        QString scopeText, std::optional<QuorvaneControlAccessModeChoice> accessModeChoice,
        std::optional<QuorvaneControlFrictionPreset> friction, std::optional<qint64> frictionWaitSeconds,
        std::optional<qint64> frictionBreathCount, QList<QuorvaneControlFrictionConfiguration> frictionConfigurations,
        qint64 frictionStackCount, bool frictionWaitIncreasesOverTime, std::optional<qint64> sessionMinutes,
        std::optional<qint64> dayLimitMinutes, std::optional<QuorvaneOverrideMethod> unlockMethod,
        std::optional<qint64> unlockWaitMinutes);

    /// Whether the control lasts one day or less, so that its schedule is left out of the sentence.
    [[nodiscard]] bool isShortLived() const;
    /// The same for a lifetime and a fixed duration: false without a lifetime, and for customDuration without a
    /// fixed duration.
    [[nodiscard]] static bool isShortLived(
        std::optional<QuorvaneControlLifetime> duration, const std::optional<QuorvaneFixedDuration> &fixedDuration);

    friend bool operator==(const QuorvaneControlSummaryInput &, const QuorvaneControlSummaryInput &) = default;
};

} // namespace quorvane
