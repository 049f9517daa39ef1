#include "timer-scheduler.h"

#include <QPointer>
#include <QTimer>

#include <cmath>
#include <limits>

namespace quorvane {

TimerScheduler::TimerScheduler(QObject *parent)
    : QObject(parent)
{
}

ScheduledCall TimerScheduler::runAfter(TimeInterval delay, std::function<void()> action)
{
    // Round up so that an action never runs before its moment; clamp what a Qt timer cannot hold.
    const double milliseconds = std::isfinite(delay) ? std::ceil(std::max(0.0, delay) * 1000.0) : 0.0;
    const int interval = static_cast<int>(std::min(milliseconds, static_cast<double>(std::numeric_limits<int>::max())));
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        timer->deleteLater();
        action();
    });
    timer->start(interval);
    return ScheduledCall{[guarded = QPointer<QTimer>(timer)] {
        if (guarded) {
            guarded->stop();
            guarded->deleteLater();
        }
    }};
}

} // namespace quorvane
