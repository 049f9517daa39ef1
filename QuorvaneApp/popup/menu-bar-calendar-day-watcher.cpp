/*
 * Signals that the calendar day may have changed. One source is a wake-up just after the next
 * midnight, which arms its successor each time it fires. The others are changes of the clock or
 * time zone and the return from sleep; they go through `handleClockChange`, which replaces the
 * pending wake-up and signals at once. A watch that cannot be set up is logged and the midnight
 * wake-up works without it.
 */
#include "popup/menu-bar-calendar-day-watcher.h"

#include "popup/popup-logging.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QDBusConnection>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// A wake-up a little after midnight, so the new day has surely begun on every clock that reads it.
constexpr TimeInterval midnightMargin = 0.5;
/// Far enough in the future that the timer never expires by itself; only a change of the clock cancels it.
constexpr time_t farFutureSeconds = 0x7fffffff;

} // namespace

MenuBarCalendarDayWatcher::MenuBarCalendarDayWatcher(const Clock &clock, Scheduler &scheduler,
    std::function<Calendar()> calendar, bool watchesClockChanges, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_calendar(std::move(calendar))
{
    if (watchesClockChanges) {
        openClockChangeTimer();
        watchSystemBus();
    }
    arm();
}

MenuBarCalendarDayWatcher::~MenuBarCalendarDayWatcher()
{
    m_wakeUp.cancel();
    if (m_clockChangeTimer >= 0)
        ::close(m_clockChangeTimer);
}

// Measures the time to the next start of day by the calendar, so days that are not 24 hours long
// come out right. At 22:00 on an ordinary day, tomorrow is 7200 seconds away and the delay is
// 7200.5.
void MenuBarCalendarDayWatcher::arm()
{
    const Calendar calendar = m_calendar();
    const Date now = m_clock.now();
    const Date today = calendar.startOfDay(now);
    const std::optional<Date> tomorrow = calendar.adding(CalendarUnit::Day, 1, today);
    // If the calendar cannot name tomorrow, the watcher looks again after 86400 seconds, one
    // ordinary day.
    const TimeInterval delay = tomorrow ? tomorrow->secondsSince(now) + midnightMargin : 86400.0;
    QPointer self {this};
    // The lower bound keeps the wait at half a second or more, so rearming cannot turn into a busy
    // loop.
    m_wakeUp = m_scheduler.runAfter(std::max(delay, midnightMargin), [self] {
        if (!self)
            return;
        // Rearms before signalling, so that nothing here touches the watcher after the listeners
        // have run; one of them may destroy it.
        self->arm();
        Q_EMIT self->calendarDayChanged();
    });
}

void MenuBarCalendarDayWatcher::handleClockChange()
{
    assertMainThread();
    // The pending delay was computed from the old clock or zone, so it must not fire beside the
    // new one.
    m_wakeUp.cancel();
    arm();
    // The clock may have been set into another day; the listeners judge whether anything changed.
    Q_EMIT calendarDayChanged();
}

void MenuBarCalendarDayWatcher::handleWake()
{
    assertMainThread();
    logInfo(lcPopup(), "system_woke");
    // Midnight may have passed during sleep, so waking is handled like a changed clock.
    handleClockChange();
}

void MenuBarCalendarDayWatcher::handlePrepareForSleep(bool isGoingToSleep)
{
    // The signal comes twice, with true before sleep and false after waking; only the second
    // matters.
    if (!isGoingToSleep)
        handleWake();
}

void MenuBarCalendarDayWatcher::handleTimeDatePropertiesChanged(
    const QString &interfaceName, const QVariantMap &changed, const QStringList &invalidated)
{
    // A changed property arrives either with its new value in the map or by name alone in the
    // invalidated list, so both are searched.
    const bool changesZone = changed.contains(u"Timezone"_s) || invalidated.contains(u"Timezone"_s);
    if (interfaceName == u"org.freedesktop.timedate1" && changesZone)
        handleClockChange();
}

void MenuBarCalendarDayWatcher::watchSystemBus()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        logInfo(lcPopup(), "system_bus_unavailable");
        return;
    }
    // These slots are looked up by their text at run time, so renaming a handler or changing its
    // parameters breaks the watch without a build error.
    if (!bus.connect(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s,
            u"PrepareForSleep"_s, this, SLOT(handlePrepareForSleep(bool))))
        logInfo(lcPopup(), "sleep_watch_unavailable");
    if (!bus.connect(u"org.freedesktop.timedate1"_s, u"/org/freedesktop/timedate1"_s,
            u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s, this,
            SLOT(handleTimeDatePropertiesChanged(QString, QVariantMap, QStringList))))
        logInfo(lcPopup(), "time_zone_watch_unavailable");
}

void MenuBarCalendarDayWatcher::openClockChangeTimer()
{
    // Cancelling on a clock change works only with a realtime clock and an absolute expiry. The
    // descriptor does not block, so a read with nothing pending cannot stall the main thread.
    m_clockChangeTimer = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_clockChangeTimer < 0) {
        logWarning(lcPopup(), "clock_change_watch_unavailable", {{"errno", errno}});
        return;
    }
    const auto rearm = [this] {
        itimerspec spec {};
        spec.it_value.tv_sec = farFutureSeconds;
        if (::timerfd_settime(m_clockChangeTimer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0)
            logWarning(lcPopup(), "clock_change_watch_failed", {{"errno", errno}});
    };
    rearm();
    m_clockChangeNotifier = new QSocketNotifier(m_clockChangeTimer, QSocketNotifier::Read, this);
    connect(m_clockChangeNotifier, &QSocketNotifier::activated, this, [this, rearm] {
        std::uint64_t expirations = 0;
        // A cancelled timer reads as ECANCELED: that is the clock change.
        const ssize_t read = ::read(m_clockChangeTimer, &expirations, sizeof expirations);
        // `errno` is judged before `rearm`, whose own system call could overwrite it.
        const bool isClockChange = read < 0 && errno == ECANCELED;
        // Armed again before the listeners run, so that another clock change during their work is
        // still noticed.
        rearm();
        if (isClockChange)
            handleClockChange();
    });
}

} // namespace quorvane
