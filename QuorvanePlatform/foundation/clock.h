#pragma once

#include "date.h"

namespace quorvane {

class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual Date now() const = 0;
    /// Seconds on a clock that never jumps with the wall clock; only differences carry meaning.
    [[nodiscard]] virtual TimeInterval monotonicNow() const = 0;
};

} // namespace quorvane
