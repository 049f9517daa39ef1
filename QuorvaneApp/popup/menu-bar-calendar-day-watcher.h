#pragma once

#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace quorvane {

/// Announces each new local day: a wake-up at the next midnight of the user's calendar, armed again after each day
/// and whenever the wall clock is set (a kernel timer that is cancelled on clock changes tells of those). The
/// calendar is read at every arming, so a changed time zone takes effect at the next one.
class MenuBarCalendarDayWatcher final : public QObject {
    Q_OBJECT
public:
    /// `calendar` gives the user's current calendar. `watchesClockChanges` opens the kernel timer; tests leave it off.
    MenuBarCalendarDayWatcher(const Clock &clock, Scheduler &scheduler, std::function<Calendar()> calendar,
        bool watchesClockChanges, QObject *parent = nullptr);
    ~MenuBarCalendarDayWatcher() override;

    /// The wall clock was set: re-arms for the day the new time falls in.
    void handleClockChange();

Q_SIGNALS:
    void calendarDayChanged();

private:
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
