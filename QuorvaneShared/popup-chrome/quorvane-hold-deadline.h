#pragma once

#include "foundation/date.h"

#include <QUuid>

#include <optional>

namespace quorvane {

/// The fixed hold durations of the hold-to-confirm button, in seconds.
namespace QuorvaneHoldDuration {
inline constexpr TimeInterval brief = 1.0;
inline constexpr TimeInterval short_ = 1.5;
inline constexpr TimeInterval standard = 3.0;
inline constexpr TimeInterval extended = 10.0;
} // namespace QuorvaneHoldDuration

/// Decides on a monotonic clock whether a hold is due. Each hold gets a fresh generation, so a timer left over from
/// an earlier hold can never complete a later one.
class QuorvaneHoldDeadline {
public:
    /// `duration` must be greater than zero. Answers the new hold's generation.
    QUuid start(TimeInterval duration, TimeInterval now);
    /// True, and cleared, only for the running generation at or after its deadline; otherwise nothing changes.
    bool complete(const QUuid &generation, TimeInterval now);
    void reset();

    [[nodiscard]] const std::optional<QUuid> &generation() const { return m_generation; }
    [[nodiscard]] const std::optional<TimeInterval> &deadline() const { return m_deadline; }

private:
    std::optional<QUuid> m_generation;
    std::optional<TimeInterval> m_deadline;
};

} // namespace quorvane
