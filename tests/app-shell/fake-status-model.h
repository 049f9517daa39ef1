/*
 * Stands in for the live state behind a status item. A test sets the public fields, reads return
 * them as they stand, and commands are appended to `calls` in order. The recorded commands change
 * nothing else, so a test that wants a session to end changes `sessionEndsAt` itself and emits
 * `statusChanged`. Popup presentation is stored without being recorded.
 */
#pragma once

#include "app-shell/status-item/menu-bar-status-model.h"

#include "foundation/clock.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace quorvane {

/// The live state as the status item reads it, with a record of what it was asked to do.
class FakeStatusModel final : public QObject, public MenuBarStatusModel {
    Q_OBJECT
public:
    QString title = u"Monitoring on"_s;
    bool monitoring = true;
    std::optional<Date> sessionEndsAt;
    bool presented = false;
    QStringList calls;
    const Clock *clock = nullptr;

    QString menuBarStatusTitle() const override { return title; }
    std::optional<QString> allowedSessionCountdownText(Date now) const override
    {
        // A session ending exactly at `now` has no countdown any more, so the seconds below are
        // never negative.
        if (!sessionEndsAt || !(now < *sessionEndsAt))
            return std::nullopt;
        // Rounds down: 125.9 seconds left read 2:05, the last half second 0:00. Minutes do not
        // roll over into hours, so 3,600 seconds read 60:00.
        const auto seconds = static_cast<qint64>(std::floor(sessionEndsAt->secondsSince(now)));
        return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
    }
    bool isMonitoringEnabled() const override { return monitoring; }
    std::optional<Date> activeSessionEndsAt() const override { return sessionEndsAt; }
    void expireActiveSessionIfNeeded() override { calls.append(u"expireSession"_s); }
    void expireStalePendingRequests() override { calls.append(u"expireRequests"_s); }
    void refreshUsageSnapshot() override { calls.append(u"refreshUsage"_s); }
    void publishUsageReports(Date) override { calls.append(u"publishReports"_s); }
    bool isMenuBarPopupPresented() const override { return presented; }
    void setMenuBarPopupPresented(bool value) override { presented = value; }
    void accountUsage(const std::optional<QUrl> &url, Date) override
    {
        calls.append(url ? u"accountUsage url"_s : u"accountUsage"_s);
    }
    void flushPendingUsagePersistence(Date) override { calls.append(u"flush"_s); }
    QList<QMetaObject::Connection> observeStatusChanges(QObject *context, std::function<void()> onChange) override
    {
        // Queued, so `onChange` runs only once the context's thread handles its events, after the
        // emitting code has gone on.
        return {connect(this, &FakeStatusModel::statusChanged, context, onChange, Qt::QueuedConnection)};
    }

Q_SIGNALS:
    void statusChanged();
};

} // namespace quorvane
