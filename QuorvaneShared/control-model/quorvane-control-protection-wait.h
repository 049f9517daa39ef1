#pragma once

#include "foundation/json-forward.h"

namespace quorvane {

/// A wait the user started to satisfy a wait requirement. It runs until `readyAt()`, can be used from then until
/// three times its duration after its start, and is stale afterwards.
class QuorvaneControlProtectionWait {
public:
    QuorvaneControlProtectionWait() = default;
    /// Stores at least one second.
    QuorvaneControlProtectionWait(Date startedAt, qint64 durationSeconds);

    [[nodiscard]] Date startedAt() const { return m_startedAt; }
    [[nodiscard]] qint64 durationSeconds() const { return m_durationSeconds; }

    [[nodiscard]] Date readyAt() const;
    [[nodiscard]] Date validUntil() const;
    /// Whether this wait serves a proof of `seconds`: its duration equals max(seconds, 1).
    [[nodiscard]] bool matches(qint64 seconds) const;
    /// From `readyAt()` up to but not including `validUntil()`.
    [[nodiscard]] bool isReady(Date date) const;
    [[nodiscard]] bool isExpired(Date date) const;

    friend bool operator==(const QuorvaneControlProtectionWait &, const QuorvaneControlProtectionWait &) = default;

    /// {"startedAt", "durationSeconds"}, both required. Reads the duration as stored, without the one-second floor:
    /// a stored 0 is never ready and matches nothing, so the next request replaces it.
    [[nodiscard]] Json toJson(DateEncoding encoding) const;
    [[nodiscard]] static QuorvaneControlProtectionWait fromJson(const Json &json, DateEncoding encoding);

private:
    Date m_startedAt;
    qint64 m_durationSeconds = 1;
};

void to_json(Json &json, const QuorvaneControlProtectionWait &wait);
void from_json(const Json &json, QuorvaneControlProtectionWait &wait);

} // namespace quorvane
