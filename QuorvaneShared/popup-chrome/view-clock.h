#pragma once

#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// The clock and scheduler that the kit's timed controls (hold button, tooltip delay, launch reveal, share hold)
/// run on: Qt's precise timers in the app, virtual time in tests. Created by the app shell and passed down.
class ViewClock final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the app shell")
public:
    ViewClock(const Clock &clock, Scheduler &scheduler, QObject *parent = nullptr);

    [[nodiscard]] const Clock &clock() const { return m_clock; }
    [[nodiscard]] Scheduler &scheduler() const { return m_scheduler; }

private:
    const Clock &m_clock;
    Scheduler &m_scheduler;
};

} // namespace quorvane
