#pragma once

#include "scheduler.h"

#include <QObject>

namespace quorvane {

/// Production scheduler on precise single-shot Qt timers of the calling thread.
class TimerScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit TimerScheduler(QObject *parent = nullptr);
    [[nodiscard]] ScheduledCall runAfter(TimeInterval delay, std::function<void()> action) override;
};

} // namespace quorvane
