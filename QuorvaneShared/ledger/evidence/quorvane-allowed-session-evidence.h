#pragma once

#include "foundation/json-forward.h"

#include <QHashFunctions>
#include <QList>
#include <QUuid>

#include <optional>

namespace quorvane {

/// What one granted allowed session leaves for one control it unlocked. A session over several controls leaves one
/// record per control, all with the session's `id`.
struct QuorvaneAllowedSessionEvidence {
    /// Identifies a record within a history: the session (its unlock request) and the control.
    struct HistoryKey {
        QUuid requestID;
        QUuid controlID;

        friend bool operator==(const HistoryKey &, const HistoryKey &) = default;
        friend size_t qHash(const HistoryKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.requestID, key.controlID);
        }
    };

    /// The unlock request the session came from; the allowed session carries the same id.
    QUuid id;
    QUuid controlID;
    Date startedAt;
    /// Seconds; the scheduled end is `startedAt` + `grantedDuration`.
    TimeInterval grantedDuration = 0.0;
    /// When the user stopped the session before its scheduled end; within [startedAt, scheduled end).
    std::optional<Date> endedEarlyAt;

    [[nodiscard]] HistoryKey historyKey() const { return HistoryKey {.requestID = id, .controlID = controlID}; }

    /// The record stopped early at `moment`: unchanged unless `moment` lies within [start, scheduled end), and an
    /// earlier stop already recorded wins.
    [[nodiscard]] QuorvaneAllowedSessionEvidence endingEarly(Date moment) const;

    /// The first list's records, then the second's, each (request, control) once at its first position. A later
    /// duplicate only adds or moves the early stop earlier, within the kept record's window.
    [[nodiscard]] static QList<QuorvaneAllowedSessionEvidence> mergedHistory(
        const QList<QuorvaneAllowedSessionEvidence> &first, const QList<QuorvaneAllowedSessionEvidence> &second);

    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    [[nodiscard]] static QuorvaneAllowedSessionEvidence fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const QuorvaneAllowedSessionEvidence &, const QuorvaneAllowedSessionEvidence &) = default;
};

void to_json(Json &json, const QuorvaneAllowedSessionEvidence &evidence);
void from_json(const Json &json, QuorvaneAllowedSessionEvidence &evidence);

} // namespace quorvane
