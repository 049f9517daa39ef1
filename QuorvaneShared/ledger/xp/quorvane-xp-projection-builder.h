#pragma once

#include "quorvane-xp-projection.h"

#include "ledger/records/quorvane-daily-score-record.h"

#include "foundation/calendar.h"

namespace quorvane {

class QuorvaneXPProjectionBuilder final {
public:
    QuorvaneXPProjectionBuilder() = delete;

    /// Sums the scores of `platform`'s records: those whose stored week key is `weekKey`, all of them, and per record
    /// those of today and the six days before in `calendar`. Every record counts once in each sum it belongs to,
    /// even two of one day; sums saturate at the 64-bit range.
    [[nodiscard]] static QuorvaneXPProjection build(const QList<QuorvaneDailyScoreRecord> &records,
        QuorvanePlatform platform, const QString &weekKey, Date now, const Calendar &calendar);
    /// The XP total of `platform`: the scores of all its records, two of one day both counted, saturated at the
    /// 64-bit range. The projection's `allTimeXP`, and the total every view shows.
    [[nodiscard]] static std::int64_t allTimeXP(
        const QList<QuorvaneDailyScoreRecord> &records, QuorvanePlatform platform);
};

} // namespace quorvane
