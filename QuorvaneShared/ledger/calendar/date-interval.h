#pragma once

#include "foundation/json-forward.h"

namespace quorvane {

/// A span of time from `start`, `duration` seconds long.
struct DateInterval {
    Date start;
    TimeInterval duration = 0.0;

    [[nodiscard]] Date end() const { return start.addingSeconds(duration); }
    /// Half-open: a moment at the end belongs to the next interval, so that an event at midnight counts on one
    /// day only.
    [[nodiscard]] bool contains(Date date) const { return start <= date && date < end(); }

    /// {"start": date, "duration": seconds}
    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    [[nodiscard]] static DateInterval fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const DateInterval &, const DateInterval &) = default;
};

} // namespace quorvane
