#pragma once

#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// The popup's once-a-second clock: while running it publishes the current date just after each whole second, so
/// a countdown redraws when its displayed second changes and never at a random phase within it.
class MenuBarTicker final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the view that shows a countdown")
    /// Seconds since 2001-01-01 UTC, as `Date` stores them.
    Q_PROPERTY(double now READ nowSeconds NOTIFY nowChanged FINAL)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged FINAL)
public:
    /// The shortest wait; a second boundary closer than this is met this long after now instead.
    static constexpr TimeInterval minimumDelay = 0.05;

    MenuBarTicker(const Clock &clock, Scheduler &scheduler, QObject *parent = nullptr);

    [[nodiscard]] Date now() const { return m_now; }
    [[nodiscard]] double nowSeconds() const { return m_now.secondsSinceReference(); }
    [[nodiscard]] bool isRunning() const { return m_isRunning; }

    /// Stops any running loop, publishes the current date, and starts a new loop when `isRunning` is true.
    Q_INVOKABLE void setRunning(bool isRunning);

    /// The wait from `now` to just after the next whole second.
    [[nodiscard]] static TimeInterval delayToNextTick(Date now);

Q_SIGNALS:
    void nowChanged();
    void isRunningChanged();

private:
    void scheduleTick();
    void publishNow();
    void setIsRunning(bool isRunning);

    const Clock &m_clock;
    Scheduler &m_scheduler;
    Date m_now;
    bool m_isRunning = false;
    ScheduledCall m_tick;
};

} // namespace quorvane
