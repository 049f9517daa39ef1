/*
 * Pairs a deadline with a fresh identifier; start sets both and reset clears both.
 */
#include "quorvane-hold-deadline.h"

#include <QtGlobal>

namespace quorvane {

QUuid QuorvaneHoldDeadline::start(TimeInterval duration, TimeInterval now)
{
    Q_ASSERT(duration > 0);
    m_generation = QUuid::createUuid();
    m_deadline = now + duration;
    return *m_generation;
}

bool QuorvaneHoldDeadline::complete(const QUuid &generation, TimeInterval now)
{
    // A 1.5 s hold started at 5.0 completes from 6.5 on, and only once, because success resets it.
    if (m_generation != generation || !m_deadline || now < *m_deadline)
        return false;
    reset();
    return true;
}

void QuorvaneHoldDeadline::reset()
{
    m_generation.reset();
    m_deadline.reset();
}

} // namespace quorvane
