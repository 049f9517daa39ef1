/*
 * Supplies real time: wall-clock dates, and elapsed seconds from a timer each instance starts for
 * itself.
 */
#pragma once

#include "clock.h"

#include <QElapsedTimer>

namespace quorvane {

class SystemClock final : public Clock {
public:
    SystemClock();
    [[nodiscard]] Date now() const override;
    [[nodiscard]] TimeInterval monotonicNow() const override;

private:
    QElapsedTimer m_elapsed;
};

} // namespace quorvane
