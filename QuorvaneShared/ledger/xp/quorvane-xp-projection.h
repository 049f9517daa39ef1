#pragma once

#include "control-model/quorvane-platform-availability.h"
#include "foundation/json-forward.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorvane {

/// One platform's experience points at one moment, drawn from its finalized score records (a day's XP is its score).
struct QuorvaneXPProjection {
    struct DailyXP {
        QString dayKey;
        std::int64_t xp = 0;

        friend bool operator==(const DailyXP &, const DailyXP &) = default;
    };

    QuorvanePlatform platform = QuorvanePlatform::Macos;
    /// The day key of the Monday of the week `currentWeekXP` is for.
    QString weekKey;
    std::int64_t currentWeekXP = 0;
    std::int64_t allTimeXP = 0;
    /// Absent when the platform has no records.
    std::optional<QString> lastFinalizedDayKey;
    /// Today and the six days before, oldest first; days without a record have no entry.
    QList<DailyXP> recentDailyXP;
    Date clientUpdatedAt;

    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    [[nodiscard]] static QuorvaneXPProjection fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const QuorvaneXPProjection &, const QuorvaneXPProjection &) = default;
};

void to_json(Json &json, const QuorvaneXPProjection::DailyXP &daily);
void from_json(const Json &json, QuorvaneXPProjection::DailyXP &daily);
void to_json(Json &json, const QuorvaneXPProjection &projection);
void from_json(const Json &json, QuorvaneXPProjection &projection);

} // namespace quorvane
