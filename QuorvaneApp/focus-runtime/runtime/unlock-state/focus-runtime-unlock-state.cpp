/*
 * Keeps the unlock state and tells listeners when it really changes. Each setter checks the
 * thread, compares, stores and only then emits, its own signal before persistedStateChanged, so a
 * listener reading back from a slot sees the new value. Moving or clearing the usage mark emits
 * nothing.
 */
#include "focus-runtime-unlock-state.h"

#include "foundation/main-thread.h"

namespace quorvane {

namespace {

std::optional<QUuid> idOf(const std::optional<FocusAllowedSession> &session)
{
    return session ? std::optional<QUuid>(session->id) : std::nullopt;
}

} // namespace

FocusRuntimeUnlockState::FocusRuntimeUnlockState(QObject *parent)
    : QObject(parent)
{
}

void FocusRuntimeUnlockState::setActiveSession(std::optional<FocusAllowedSession> session)
{
    assertMainThread();
    // This must run before m_activeSession is replaced, since it compares against the old id. A
    // changed session under the same id keeps its mark; going from a session to none clears date
    // and URL.
    if (idOf(session) != idOf(m_activeSession)) {
        m_lastActiveSessionUsageDate.reset();
        m_lastActiveSessionUsageURL.reset();
    }
    if (session == m_activeSession)
        return;
    m_activeSession = std::move(session);
    Q_EMIT activeSessionChanged();
    Q_EMIT persistedStateChanged();
}

void FocusRuntimeUnlockState::setPendingUnlockRequests(QList<FocusAllowedSessionRequest> requests)
{
    assertMainThread();
    if (requests == m_pendingUnlockRequests)
        return;
    m_pendingUnlockRequests = std::move(requests);
    Q_EMIT pendingUnlockRequestsChanged();
    Q_EMIT persistedStateChanged();
}

void FocusRuntimeUnlockState::markActiveSessionUsage(Date date, std::optional<QUrl> url, TimeInterval monotonic)
{
    assertMainThread();
    m_lastActiveSessionUsageDate = date;
    m_lastActiveSessionUsageURL = std::move(url);
    m_lastActiveSessionUsageMonotonic = monotonic;
}

void FocusRuntimeUnlockState::clearActiveSessionUsageMark()
{
    assertMainThread();
    m_lastActiveSessionUsageDate.reset();
    m_lastActiveSessionUsageURL.reset();
    m_lastActiveSessionUsageMonotonic.reset();
}

} // namespace quorvane
