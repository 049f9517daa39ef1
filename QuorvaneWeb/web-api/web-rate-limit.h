#pragma once

#include "foundation/date.h"

#include <deque>
#include <mutex>

namespace quorvane {

/// At most `count` events in any `window` seconds of the service's clock, for the whole service: every caller
/// comes from the same loopback address, so no per-address share would mean anything.
class WebRateLimit {
public:
    WebRateLimit(int count, TimeInterval window);

    /// Counts the event and says whether it is within the limit; an event over the limit is not counted.
    [[nodiscard]] bool admit(Date now);

private:
    const int m_count;
    const TimeInterval m_window;
    std::mutex m_mutex;
    std::deque<Date> m_events;
};

} // namespace quorvane
