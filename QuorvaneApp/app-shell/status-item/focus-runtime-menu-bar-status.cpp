/*
 * Passes the status item's questions and orders on to the runtime through a guarded pointer that
 * turns null when the runtime is destroyed. The methods test that pointer before use and otherwise
 * answer with an empty or false value. The countdown text is worked out here; changes flow the
 * other way, from five runtime signals into one callback.
 */
#include "app-shell/status-item/focus-runtime-menu-bar-status.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

FocusRuntimeMenuBarStatus::FocusRuntimeMenuBarStatus(FocusRuntime &runtime, QObject *parent)
    : QObject(parent)
    , m_runtime(&runtime)
{
}

QString FocusRuntimeMenuBarStatus::menuBarStatusTitle() const
{
    return m_runtime ? m_runtime->menuBarStatusTitle() : QString();
}

std::optional<QString> FocusRuntimeMenuBarStatus::allowedSessionCountdownText(Date now) const
{
    if (!m_runtime)
        return std::nullopt;
    const std::optional<FocusAllowedSession> session = m_runtime->activeSession();
    // A session whose end has been reached shows no countdown, even if the runtime still holds it.
    if (!session || !(now < session->endsAt))
        return std::nullopt;
    // Whole seconds left: 125.9 becomes 125 and prints as 2:05. Minutes are not folded into hours,
    // so 3725 prints as 62:05.
    const double remaining = std::floor(session->endsAt.secondsSinceReference() - now.secondsSinceReference());
    // The clamp keeps the value within what qint64 can hold, since converting an out-of-range
    // double is undefined.
    const auto seconds = static_cast<qint64>(std::max(0.0, std::min(remaining, 1.0e15)));
    return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool FocusRuntimeMenuBarStatus::isMonitoringEnabled() const
{
    return m_runtime && m_runtime->isMonitoringEnabled();
}

std::optional<Date> FocusRuntimeMenuBarStatus::activeSessionEndsAt() const
{
    if (!m_runtime)
        return std::nullopt;
    const std::optional<FocusAllowedSession> session = m_runtime->activeSession();
    // The end is given as stored, even when it already lies in the past.
    return session ? std::optional(session->endsAt) : std::nullopt;
}

void FocusRuntimeMenuBarStatus::expireActiveSessionIfNeeded()
{
    if (m_runtime)
        m_runtime->unlockRequests().expireActiveSessionIfNeeded();
}

void FocusRuntimeMenuBarStatus::expireStalePendingRequests()
{
    if (m_runtime)
        m_runtime->unlockRequests().expireStalePendingRequests();
}

void FocusRuntimeMenuBarStatus::refreshUsageSnapshot()
{
    // Withheld here because publishUsageReports() makes the reports separately, so the caller can
    // put them off.
    if (m_runtime)
        m_runtime->usage().refreshUsageSnapshot(UsageReports::Withhold);
}

void FocusRuntimeMenuBarStatus::publishUsageReports(Date now)
{
    if (m_runtime)
        m_runtime->usage().publishTelemetryReports(now);
}

bool FocusRuntimeMenuBarStatus::isMenuBarPopupPresented() const
{
    return m_runtime && m_runtime->isMenuBarPopupPresented();
}

void FocusRuntimeMenuBarStatus::setMenuBarPopupPresented(bool presented)
{
    if (m_runtime)
        m_runtime->setMenuBarPopupPresented(presented);
}

void FocusRuntimeMenuBarStatus::accountUsage(const std::optional<QUrl> &observedUrl, Date now)
{
    if (m_runtime)
        m_runtime->usage().accountUsage(observedUrl, now);
}

void FocusRuntimeMenuBarStatus::flushPendingUsagePersistence(Date now)
{
    // Usage accounted while the popup was open is saved with the next snapshot save.
    if (m_runtime)
        m_runtime->usage().flushPendingUsagePersistence(now);
}

QList<QMetaObject::Connection> FocusRuntimeMenuBarStatus::observeStatusChanges(
    QObject *context, std::function<void()> onChange)
{
    if (!m_runtime)
        return {};
    FocusRuntime *runtime = m_runtime;
    const auto forward = [onChange] { onChange(); };
    // Queued, so the callback runs from the event loop after the emitting code has moved on;
    // several signals in a row each bring their own call. The connections also end with `context`.
    return {
        connect(runtime, &FocusRuntime::activeSessionChanged, context, forward, Qt::QueuedConnection),
        connect(runtime, &FocusRuntime::pendingUnlockRequestsChanged, context, forward, Qt::QueuedConnection),
        connect(runtime, &FocusRuntime::isMonitoringEnabledChanged, context, forward, Qt::QueuedConnection),
        connect(runtime, &FocusRuntime::includedBrowserIdsChanged, context, forward, Qt::QueuedConnection),
        connect(runtime, &FocusRuntime::browserSurfacesChanged, context, forward, Qt::QueuedConnection),
    };
}

} // namespace quorvane
