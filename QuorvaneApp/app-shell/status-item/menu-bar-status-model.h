#pragma once

#include "foundation/date.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

namespace quorvane {

/// What the status item reads of the live state and asks of it when the popup opens. The focus runtime
/// provides it.
class MenuBarStatusModel {
public:
    virtual ~MenuBarStatusModel() = default;

    /// One line describing the live state; the status item's accessibility label.
    [[nodiscard]] virtual QString menuBarStatusTitle() const = 0;
    /// "%d:%02d" of the running allowed session at `now`; none without one or from its end on.
    [[nodiscard]] virtual std::optional<QString> allowedSessionCountdownText(Date now) const = 0;
    [[nodiscard]] virtual bool isMonitoringEnabled() const = 0;
    /// The end of the running allowed session.
    [[nodiscard]] virtual std::optional<Date> activeSessionEndsAt() const = 0;

    virtual void expireActiveSessionIfNeeded() = 0;
    virtual void expireStalePendingRequests() = 0;
    /// Today's usage summary and the streak history, fresh for the popup that opens; the telemetry reports made
    /// from them wait for `publishUsageReports`.
    virtual void refreshUsageSnapshot() = 0;
    virtual void publishUsageReports(Date now) = 0;

    [[nodiscard]] virtual bool isMenuBarPopupPresented() const = 0;
    virtual void setMenuBarPopupPresented(bool presented) = 0;
    virtual void accountUsage(const std::optional<QUrl> &observedUrl, Date now) = 0;
    virtual void flushPendingUsagePersistence(Date now) = 0;

    /// Calls `onChange` on a later turn of the event loop after any change of the allowed session, the pending
    /// unlock requests, the monitoring switch, the included browsers or the browser surfaces. The connections
    /// end with `context`.
    [[nodiscard]] virtual QList<QMetaObject::Connection> observeStatusChanges(
        QObject *context, std::function<void()> onChange)
        = 0;
};

} // namespace quorvane
