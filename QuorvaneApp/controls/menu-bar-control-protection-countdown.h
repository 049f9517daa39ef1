#pragma once

#include "foundation/clock.h"
#include "foundation/date.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The locked countdown of a protection wait or a No Way Out lock, and the moment it gives way to the ready
/// button. It refreshes every second for countdowns shorter than an hour, every minute otherwise, counting from
/// the moment it was made.
class MenuBarControlProtectionCountdown final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the protection tray")
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY refreshed FINAL)
    Q_PROPERTY(QString text READ text NOTIFY refreshed FINAL)
    /// From 0 at the start to 1 at the end.
    Q_PROPERTY(double elapsedFraction READ elapsedFraction NOTIFY refreshed FINAL)
    Q_PROPERTY(QString accessibilityIdentifier READ accessibilityIdentifier CONSTANT FINAL)
    Q_PROPERTY(QString accessibilityName READ accessibilityName CONSTANT FINAL)
    Q_PROPERTY(QString accessibilityHint READ accessibilityHint CONSTANT FINAL)
public:
    MenuBarControlProtectionCountdown(Date until, double totalDuration, QString accessibilityIdentifier,
        const Clock &clock, Scheduler &scheduler, QObject *parent = nullptr);

    /// Whole seconds left, any started second counted; 0 below one second.
    [[nodiscard]] static qint64 remainingSeconds(Date until, Date date);
    /// 1 second below an hour's total, 60 seconds from an hour on.
    [[nodiscard]] static TimeInterval refreshInterval(double totalDuration);

    [[nodiscard]] bool isFinished() const { return m_refreshedAt >= m_until; }
    [[nodiscard]] QString text() const;
    [[nodiscard]] double elapsedFraction() const;
    [[nodiscard]] QString accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    [[nodiscard]] QString accessibilityName() const;
    [[nodiscard]] QString accessibilityHint() const;
    [[nodiscard]] Date until() const { return m_until; }
    [[nodiscard]] double totalDuration() const { return m_totalDuration; }

Q_SIGNALS:
    void refreshed();

private:
    void refresh();

    Date m_until;
    double m_totalDuration;
    QString m_accessibilityIdentifier;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    Date m_refreshedAt;
    ScheduledCall m_nextRefresh;
};

} // namespace quorvane
