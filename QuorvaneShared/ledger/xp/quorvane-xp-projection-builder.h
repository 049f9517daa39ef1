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
};

} // namespace quorvane
