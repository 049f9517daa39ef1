#pragma once

#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace quorvane {

/// Announces each new local day: a wake-up at the next midnight of the user's calendar, armed again after each day,
/// whenever the wall clock is set (a kernel timer that is cancelled on clock changes tells of those), when the time
/// zone changes (timedated says so) and when the system wakes from sleep (logind says so; the wake-up's timer slept
/// too). The calendar is read at every arming, so a changed time zone takes effect at once.
class MenuBarCalendarDayWatcher final : public QObject {
    Q_OBJECT
public:
    /// `calendar` gives the user's current calendar. `watchesClockChanges` opens the kernel timer; tests leave it off.
    MenuBarCalendarDayWatcher(const Clock &clock, Scheduler &scheduler, std::function<Calendar()> calendar,
        bool watchesClockChanges, QObject *parent = nullptr);
    ~MenuBarCalendarDayWatcher() override;

    /// The wall clock or the time zone was set: re-arms for the day the new time falls in.
    void handleClockChange();
    /// The system woke from sleep: the wake-up's timer slept too, so the day is judged again and re-armed.
    void handleWake();

Q_SIGNALS:
    void calendarDayChanged();

private Q_SLOTS:
    void handlePrepareForSleep(bool isGoingToSleep);
    void handleTimeDatePropertiesChanged(
        const QString &interfaceName, const QVariantMap &changed, const QStringList &invalidated);

private:
    void watchSystemBus();
    void arm();
    void openClockChangeTimer();

    const Clock &m_clock;
    Scheduler &m_scheduler;
    std::function<Calendar()> m_calendar;
    ScheduledCall m_wakeUp;
    int m_clockChangeTimer = -1;
    QSocketNotifier *m_clockChangeNotifier = nullptr;
};

} // namespace quorvane
