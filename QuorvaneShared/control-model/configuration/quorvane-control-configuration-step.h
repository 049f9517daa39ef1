#pragma once

namespace quorvane {

/// The parts of a control's configuration that are checked one at a time, each for its first problem.
enum class QuorvaneControlConfigurationStep {
    Name,
    Duration,
    DurationEndDate,
    Schedule,
    Access,
    Friction,
    SessionLimit,
    DayLimit,
    Unlock,
};

} // namespace quorvane
