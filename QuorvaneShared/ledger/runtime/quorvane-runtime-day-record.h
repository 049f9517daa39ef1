#pragma once

#include "foundation/raw-value-enum.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quorvane {

/// Why a day counts as missed for the streak. "noPact" is the stored name from before controls were renamed.
enum class QuorvaneRuntimeDayMissReason { NoControl };

template <> struct RawValueTable<QuorvaneRuntimeDayMissReason> {
    static constexpr std::array entries {
        std::pair {QuorvaneRuntimeDayMissReason::NoControl, std::u16string_view(u"noPact")}};
};

/// Why a day neither extends nor breaks the streak.
enum class QuorvaneRuntimeDayNeutralReason { FutureControlScheduled };

template <> struct RawValueTable<QuorvaneRuntimeDayNeutralReason> {
    static constexpr std::array entries {std::pair {
        QuorvaneRuntimeDayNeutralReason::FutureControlScheduled, std::u16string_view(u"futureControlScheduled")}};
};

/// One day's tally for the streak, identified by its day key.
struct QuorvaneRuntimeDayRecord {
    QString dayKey;
    std::int64_t grantedSessionMinutes = 0;
    std::int64_t overLimitUnlockCount = 0;
    std::optional<QuorvaneRuntimeDayMissReason> missedReason;
    std::optional<QuorvaneRuntimeDayNeutralReason> neutralReason;

    friend bool operator==(const QuorvaneRuntimeDayRecord &, const QuorvaneRuntimeDayRecord &) = default;
};

void to_json(Json &json, const QuorvaneRuntimeDayRecord &record);
void from_json(const Json &json, QuorvaneRuntimeDayRecord &record);

} // namespace quorvane
