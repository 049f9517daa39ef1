/*
 * Freezes the home dashboard's numbers and publishes the account's progress after a refresh.
 * refreshIfShown starts a coroutine that waits for the browser, checks that the same opening and
 * account still apply, freezes a snapshot and then publishes. Because the object, the runtime or
 * the account can change during a wait, the coroutine works from values captured at the start and
 * compares them with the members when it resumes.
 */
#include "popup/menu-bar-popup-home-refresh.h"

#include "popup/popup-logging.h"

#include "account/user-session-model.h"
#include "focus-runtime/runtime/browsers/focus-runtime-browser-enforcement.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>
#include <limits>

namespace quorvane {

MenuBarPopupHomeRefresh::MenuBarPopupHomeRefresh(
    FocusRuntime &runtime, UserSessionModel *accountModel, const Clock &clock, bool allowsNetworkSync, QObject *parent)
    : QObject(parent)
    , m_runtime(&runtime)
    , m_accountModel(accountModel)
    , m_clock(clock)
    , m_allowsNetworkSync(allowsNetworkSync)
{
}

MenuBarPopupHomeRefresh::~MenuBarPopupHomeRefresh()
{
    m_lifetime.cancel();
}

HomeDashboardSnapshot MenuBarPopupHomeRefresh::snapshot() const
{
    // The frozen copy wins until popupDidDisappear drops it; from then on each call builds a live
    // snapshot.
    if (m_frozenSnapshot)
        return *m_frozenSnapshot;
    if (!m_runtime)
        return {};
    return m_runtime->usage().homeDashboardSnapshot(m_clock.now(), m_runtime->calendar());
}

bool MenuBarPopupHomeRefresh::isRefreshing() const
{
    // Finished tasks stay in the vector until the next refreshIfShown, so a non-empty vector alone
    // does not mean that work is under way.
    return std::any_of(
        m_refreshes.begin(), m_refreshes.end(), [](const QCoro::Task<> &task) { return !task.isReady(); });
}

void MenuBarPopupHomeRefresh::refreshSnapshot()
{
    assertMainThread();
    if (!m_runtime)
        return;
    m_frozenSnapshot = m_runtime->usage().homeDashboardSnapshot(m_clock.now(), m_runtime->calendar());
    m_refreshToken = m_refreshToken == std::numeric_limits<quint64>::max() ? 0 : m_refreshToken + 1;
    // Emitted last, so a listener already reads the new snapshot and token.
    Q_EMIT snapshotRefreshed();
}

void MenuBarPopupHomeRefresh::popupDidDisappear()
{
    assertMainThread();
    m_frozenSnapshot.reset();
    // A refresh begun at opening 3 finds 4 here after the popup closes, and stops at its check.
    ++m_opening;
}

std::optional<QString> MenuBarPopupHomeRefresh::accountID() const
{
    if (!m_accountModel)
        return std::nullopt;
    return m_accountModel->status().accountUserID();
}

void MenuBarPopupHomeRefresh::refreshIfShown(const std::function<bool()> &isHomeShown)
{
    assertMainThread();
    if (!m_runtime || !isHomeShown())
        return;
    // Tasks still running are kept, so refreshes may overlap; only finished ones are removed.
    std::erase_if(m_refreshes, [](const QCoro::Task<> &task) { return task.isReady(); });
    m_refreshes.push_back(runRefresh(isHomeShown, m_opening, accountID(), m_lifetime));
}

// The parameters are taken by value because the coroutine outlives the call that starts it; a
// reference to the caller's function could dangle after the first wait.
QCoro::Task<> MenuBarPopupHomeRefresh::runRefresh(
    std::function<bool()> isHomeShown, quint64 opening, std::optional<QString> accountID, CancellationToken token)
{
    QPointer self {this};
    // The runtime needs no test here, since refreshIfShown has just made it and the task starts
    // running at once. After the wait, self must be tested before any member is read.
    co_await m_runtime->browserEnforcement().refreshUsageFromFrontmostBrowser(m_clock.now());
    // The user may have left home, closed the popup or changed account while the browser answered.
    if (!self || token.isCancelled() || !self->m_runtime || self->m_opening != opening || self->accountID() != accountID
        || !isHomeShown())
        co_return;
    self->refreshSnapshot();
    // A cancelled publication ends quietly, and the snapshot frozen just before stays in place.
    try {
        const bool published = co_await self->publishStreakAndXP(token);
        if (self)
            logDebug(lcPopup(), "home_refreshed", {{"published", published}});
    } catch (const CancelledError &) {
    }
}

QCoro::Task<bool> MenuBarPopupHomeRefresh::publishStreakAndXP(CancellationToken token)
{
    if (!m_allowsNetworkSync || !m_runtime || !m_accountModel)
        co_return false;
    const std::optional<QuorvaneAccountMeData> account = m_accountModel->currentAccount();
    if (!account)
        co_return false;
    const QString userID = account->user.id;
    // Another account's scores, or nobody's, must never be published as this account's.
    if (m_runtime->activeActivityUserID() != userID)
        co_return false;
    const Date now = m_clock.now();
    const Calendar &calendar = m_runtime->calendar();
    // One `now` serves both calls, so midnight passing between them cannot make the scores and the
    // summary refer to different days.
    const QuorvaneXPProjection projection = m_runtime->usage().resolvePendingDailyScores(now, calendar);
    const QuorvaneRuntimeSummary summary = m_runtime->usage().homeDashboardSnapshot(now, calendar).runtimeSummary;
    QPointer self {this};
    QPointer<UserSessionModel> accountModel = m_accountModel;
    const bool synced = co_await accountModel->syncProgress(summary, projection, userID, token);
    // Gives false when this object was destroyed during the wait, even if the sync itself
    // succeeded.
    co_return self && synced;
}

} // namespace quorvane
