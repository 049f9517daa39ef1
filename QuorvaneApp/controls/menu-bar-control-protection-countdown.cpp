/*
 * Counts down to a fixed end, measuring from the time of the last refresh and not the live clock,
 * so that text and fraction agree. The constructor and `refresh` each schedule one further refresh
 * until the countdown is finished, which ends the chain. The last refresh still emits `refreshed`.
 */
#include "controls/menu-bar-control-protection-countdown.h"

#include "control-model/protection/quorvane-control-protection-countdown-text.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarControlProtectionCountdown::MenuBarControlProtectionCountdown(Date until, double totalDuration,
    QString accessibilityIdentifier, const Clock &clock, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_until(until)
    , m_totalDuration(totalDuration)
    , m_accessibilityIdentifier(std::move(accessibilityIdentifier))
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_refreshedAt(clock.now())
{
    if (!isFinished())
        m_nextRefresh = m_scheduler.runAfter(refreshInterval(m_totalDuration), [this] { refresh(); });
}

// Rounds up, so 0.2 seconds left still counts as 1, and 0 appears only once the end is reached or
// past.
qint64 MenuBarControlProtectionCountdown::remainingSeconds(Date until, Date date)
{
    const double remaining = std::ceil(until.secondsSinceReference() - date.secondsSinceReference());
    return remaining < 1 ? 0 : static_cast<qint64>(remaining);
}

// A total of 3599 seconds refreshes each second, 3600 each minute.
TimeInterval MenuBarControlProtectionCountdown::refreshInterval(double totalDuration)
{
    return totalDuration < 3600 ? 1.0 : 60.0;
}

void MenuBarControlProtectionCountdown::refresh()
{
    // Stored before the signal, so listeners read values for the new time.
    m_refreshedAt = m_clock.now();
    if (!isFinished())
        m_nextRefresh = m_scheduler.runAfter(refreshInterval(m_totalDuration), [this] { refresh(); });
    Q_EMIT refreshed();
}

QString MenuBarControlProtectionCountdown::text() const
{
    return QuorvaneControlProtectionCountdownText::text(remainingSeconds(m_until, m_refreshedAt), m_totalDuration);
}

double MenuBarControlProtectionCountdown::elapsedFraction() const
{
    const double remaining = m_until.secondsSinceReference() - m_refreshedAt.secondsSinceReference();
    // 150 seconds left of 600 gives 0.75. The floor of 1 prevents division by zero, and the clamp
    // gives 1 after the end.
    return std::clamp(1.0 - remaining / std::max(m_totalDuration, 1.0), 0.0, 1.0);
}

QString MenuBarControlProtectionCountdown::accessibilityName() const
{
    return u"Locked"_s;
}

QString MenuBarControlProtectionCountdown::accessibilityHint() const
{
    return u"Disabled until the countdown ends"_s;
}

} // namespace quorvane
