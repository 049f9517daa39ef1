#pragma once

#include "foundation/date.h"
#include "foundation/json-forward.h"
#include "foundation/raw-value-enum.h"

#include <optional>

namespace quorvane {

/// The timed wait of an over-limit unlock, as the blocked page shows it in its countdown.
struct QuorvaneInterruptionTimedWait {
    enum class Status { NotStarted, Started };

    Status status = Status::NotStarted;
    /// When the wait ends, in milliseconds since 1970-01-01 00:00:00 UTC, fraction kept. Present exactly when the
    /// wait has started, once read from JSON.
    std::optional<double> endsAtEpochMilliseconds {};

    /// No date: not started. A date: started, ending at the date's Unix seconds × 1000, not rounded.
    [[nodiscard]] static QuorvaneInterruptionTimedWait endingAt(std::optional<Date> endsAt);

    friend bool operator==(const QuorvaneInterruptionTimedWait &, const QuorvaneInterruptionTimedWait &) = default;
};

template <> struct RawValueTable<QuorvaneInterruptionTimedWait::Status> {
    using Status = QuorvaneInterruptionTimedWait::Status;
    static constexpr std::array entries {std::pair {Status::NotStarted, std::u16string_view(u"notStarted")},
        std::pair {Status::Started, std::u16string_view(u"started")}};
};

/// {"status"} and "endsAtEpochMilliseconds" when present, written without checking the two agree. Reading enforces
/// them: a started wait needs a finite deadline above 0 ("A started wait requires a finite positive deadline"),
/// and a wait not started must not carry the key at all, not even as null ("An unstarted wait must not contain a
/// deadline"); both fail with an invalid-value `DecodingError` on "endsAtEpochMilliseconds".
void to_json(Json &json, const QuorvaneInterruptionTimedWait &wait);
void from_json(const Json &json, QuorvaneInterruptionTimedWait &wait);

} // namespace quorvane
