#pragma once

#include "focus-runtime/runtime/host/focus-runtime-session-usage-marks.h"

#include "browser-monitoring/unlock/focus-allowed-session-request.h"
#include "focus-runtime/unlock/focus-allowed-session.h"

#include "foundation/date.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

namespace quorvane {

/// The running allowed session with the mark up to which its usage is counted, and the pending unlock requests.
/// Confined to the main thread.
class FocusRuntimeUnlockState final : public QObject, public FocusRuntimeSessionUsageMarks {
    Q_OBJECT

public:
    explicit FocusRuntimeUnlockState(QObject *parent = nullptr);

    [[nodiscard]] const std::optional<FocusAllowedSession> &activeSession() const override { return m_activeSession; }
    /// In the order they were added.
    [[nodiscard]] const QList<FocusAllowedSessionRequest> &pendingUnlockRequests() const
    {
        return m_pendingUnlockRequests;
    }
    /// When the running session's usage was last counted; none after a session of another id.
    [[nodiscard]] const std::optional<Date> &lastActiveSessionUsageDate() const override
    {
        return m_lastActiveSessionUsageDate;
    }
    [[nodiscard]] const std::optional<QUrl> &lastActiveSessionUsageURL() const { return m_lastActiveSessionUsageURL; }
    /// The monotonic moment of the usage mark, which tells time asleep from time on the site.
    [[nodiscard]] const std::optional<TimeInterval> &lastActiveSessionUsageMonotonic() const override
    {
        return m_lastActiveSessionUsageMonotonic;
    }

    /// A session of another id clears the usage mark's date and URL.
    void setActiveSession(std::optional<FocusAllowedSession> session);
    void setPendingUnlockRequests(QList<FocusAllowedSessionRequest> requests);
    /// The session's usage is counted up to `date`, seen on `url` at the monotonic moment `monotonic`.
    void markActiveSessionUsage(Date date, std::optional<QUrl> url, TimeInterval monotonic) override;
    void clearActiveSessionUsageMark() override;

Q_SIGNALS:
    void activeSessionChanged();
    void pendingUnlockRequestsChanged();
    /// Follows every change that the saved snapshot holds; each one also moves the runtime's next due moment.
    void persistedStateChanged();

private:
    std::optional<FocusAllowedSession> m_activeSession;
    QList<FocusAllowedSessionRequest> m_pendingUnlockRequests;
    std::optional<Date> m_lastActiveSessionUsageDate;
    std::optional<QUrl> m_lastActiveSessionUsageURL;
    std::optional<TimeInterval> m_lastActiveSessionUsageMonotonic;
};

} // namespace quorvane
