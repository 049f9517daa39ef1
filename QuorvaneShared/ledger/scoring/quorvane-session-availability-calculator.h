#pragma once

#include <cstdint>

namespace quorvane {

class QuorvaneSessionAvailabilityCalculator final {
public:
    QuorvaneSessionAvailabilityCalculator() = delete;

    /// How many sessions of `sessionLength` the allowance holds, fractional (90 over 20 is 4.5); 0 unless both are
    /// positive. Both in the same unit.
    [[nodiscard]] static double availableSessionCount(std::int64_t allowance, std::int64_t sessionLength);
};

} // namespace quorvane
