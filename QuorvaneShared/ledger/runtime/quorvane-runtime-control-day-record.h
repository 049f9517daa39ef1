#pragma once

#include "foundation/json-forward.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace quorvane {

/// One control's tally for one day.
struct QuorvaneRuntimeControlDayRecord {
    /// Stored as "pactID".
    QUuid controlID;
    QString dayKey;
    std::int64_t grantedSessionMinutes = 0;
    std::int64_t overLimitUnlockCount = 0;
    /// Read as 0 when a stored record has none.
    std::int64_t randomFrictionAttemptCount = 0;
    /// When the day's limit was first reached, with the limit and the sites it applied to at that moment.
    std::optional<Date> thresholdReachedAt;
    std::optional<std::int64_t> thresholdDayLimitMinutes;
    std::optional<QString> thresholdTargetScopeFingerprint;

    /// The control's upper-case identifier, "-" and the day key.
    [[nodiscard]] QString id() const;

    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    [[nodiscard]] static QuorvaneRuntimeControlDayRecord fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const QuorvaneRuntimeControlDayRecord &, const QuorvaneRuntimeControlDayRecord &) = default;
};

void to_json(Json &json, const QuorvaneRuntimeControlDayRecord &record);
void from_json(const Json &json, QuorvaneRuntimeControlDayRecord &record);

} // namespace quorvane
