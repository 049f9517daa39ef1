/*
 * Keeps the times of admitted events, oldest first, and admits another only while fewer than the
 * limit remain inside the sliding window.
 */
#include "web-rate-limit.h"

namespace quorvane {

WebRateLimit::WebRateLimit(int count, TimeInterval window)
    : m_count(count)
    , m_window(window)
{
}

bool WebRateLimit::admit(Date now)
{
    const std::lock_guard lock(m_mutex);
    while (!m_events.empty() && now.secondsSince(m_events.front()) >= m_window)
        m_events.pop_front();
    if (m_events.size() >= static_cast<std::size_t>(m_count))
        return false;
    m_events.push_back(now);
    return true;
}

} // namespace quorvane
