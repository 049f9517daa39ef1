/*
 * Keeps the latest steps within a byte budget by dropping the oldest, with `m_byteCount` always
 * the sum of the sizes stored beside them.
 */
#include "quorvane-analytics-exception-steps.h"

namespace quorvane {

QuorvaneAnalyticsExceptionSteps::QuorvaneAnalyticsExceptionSteps(qsizetype byteLimit)
    : m_byteLimit(std::max<qsizetype>(0, byteLimit))
{
}

void QuorvaneAnalyticsExceptionSteps::add(Json step)
{
    const auto size = static_cast<qsizetype>(dumpJson(step).size());
    if (size > m_byteLimit)
        return;
    // With a limit of 100 and steps of 60 and 30 held, adding 50 drops the 60 and leaves 80.
    while (!m_steps.empty() && m_byteCount + size > m_byteLimit) {
        m_byteCount -= m_steps.front().size;
        m_steps.pop_front();
    }
    m_steps.push_back(Step {std::move(step), size});
    m_byteCount += size;
}

void QuorvaneAnalyticsExceptionSteps::clear()
{
    m_steps.clear();
    m_byteCount = 0;
}

Json QuorvaneAnalyticsExceptionSteps::entries() const
{
    Json array = Json::array();
    for (const Step &step : m_steps)
        array.push_back(step.value);
    return array;
}

} // namespace quorvane
