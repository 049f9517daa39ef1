/*
 * Runs the popup's account sync as a coroutine: publish the scores, reload the social dashboard,
 * then pass partner and witnesses to the runtime. Each sync is bound to the account it started for
 * and checks after both waits that this is still the session's account, so late answers for an
 * earlier one are dropped. syncSocialAccount compares the session with m_accountID to notice such
 * a change.
 */
#include "popup/menu-bar-popup-signed-in-sync.h"

#include "popup/menu-bar-popup-home-refresh.h"
#include "popup/popup-logging.h"

#include "account/user-session-model.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "social-screens/menu-bar-social-commitment-witnesses.h"
#include "social/menu-bar-social-model.h"

#include "control-model/protection/quorvane-social-display-name.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

namespace quorvane {

// m_accountID starts as the session's account, so the first syncSocialAccount sees a change only
// if the account has moved since construction.
MenuBarPopupSignedInSync::MenuBarPopupSignedInSync(FocusRuntime &runtime, UserSessionModel &accountModel,
    MenuBarSocialModel &socialModel, MenuBarPopupHomeRefresh *homeRefresh, const Clock &clock, bool allowsSocialSync,
    QObject *parent)
    : QObject(parent)
    , m_runtime(&runtime)
    , m_accountModel(&accountModel)
    , m_socialModel(&socialModel)
    , m_homeRefresh(homeRefresh)
    , m_clock(clock)
    , m_allowsSocialSync(allowsSocialSync)
    , m_accountID(sessionAccountID())
{
}

MenuBarPopupSignedInSync::~MenuBarPopupSignedInSync()
{
    // Running syncs were started with this token, and isStillFor refuses to continue once it is
    // cancelled.
    m_lifetime.cancel();
}

std::optional<QString> MenuBarPopupSignedInSync::sessionAccountID() const
{
    return m_accountModel ? m_accountModel->status().accountUserID() : std::nullopt;
}

bool MenuBarPopupSignedInSync::isSyncing() const
{
    return m_syncs.hasUnfinished();
}

void MenuBarPopupSignedInSync::syncSocialAccount(bool forceRefresh)
{
    assertMainThread();
    const std::optional<QString> accountID = sessionAccountID();
    // Compared before m_accountID is overwritten, otherwise no change would ever show.
    const bool changed = accountID != m_accountID;
    m_accountID = accountID;
    if (m_socialModel)
        m_socialModel->setUserID(accountID);
    // The blocked page must never name the partner or the witnesses of an account that is no longer signed in.
    if ((!accountID || changed) && m_runtime)
        m_runtime->setSocialCircle(std::nullopt, {});
    // With forceRefresh, going from account A to B starts a sync, A to A does not, and A to signed
    // out only clears the circle.
    if (forceRefresh && changed && accountID)
        start();
}

void MenuBarPopupSignedInSync::start()
{
    assertMainThread();
    const std::optional<QString> accountID = sessionAccountID();
    if (!m_allowsSocialSync || !accountID || !m_socialModel || !m_runtime)
        return;
    // The task is kept so that isSyncing can see it while it is unfinished.
    m_syncs.keep(run(*accountID, m_lifetime));
}

bool MenuBarPopupSignedInSync::isStillFor(const QString &accountID, const CancellationToken &token) const
{
    return !token.isCancelled() && sessionAccountID() == accountID && m_runtime && m_socialModel
        && m_socialModel->userID() == accountID;
}

// Both parameters are taken by value, because the coroutine outlives the caller's variables once
// it suspends.
QCoro::Task<> MenuBarPopupSignedInSync::run(QString accountID, CancellationToken token)
{
    // This object may be destroyed during a wait, so after each one members are reached through
    // self, and only once it is known not to be null.
    QPointer self {this};
    bool published = false;
    if (QPointer<MenuBarPopupHomeRefresh> refresh = m_homeRefresh) {
        try {
            published = co_await refresh->publishStreakAndXP(token);
        } catch (const CancelledError &) {
            // Cancellation ends the whole sync: no dashboard is loaded and synced is not emitted.
            co_return;
        }
    }
    // Another account may have signed in while the server answered. A popup that closed meanwhile lets the sync
    // finish: the blocked page still gets the partner and the witnesses.
    if (!self || !self->isStillFor(accountID, token))
        co_return;
    // The leaderboard says why the user's XP is missing from it; a sync that did not fail says nothing.
    const AccountXPProjectionSyncState state = self->m_accountModel->xpProjectionSyncState();
    // Passing nullopt also clears the message a previous failed sync left behind.
    self->m_socialModel->setXPSyncErrorMessage(state.kind() == AccountXPProjectionSyncState::Kind::Failed
            ? std::optional<QString>(state.message())
            : std::nullopt);
    co_await self->m_socialModel->refresh(self->m_clock.now());
    if (!self || !self->isStillFor(accountID, token))
        co_return;
    self->applySocialDashboard();
    logDebug(lcPopup(), "signed_in_sync_finished", {{"published", published}});
    Q_EMIT self->synced(accountID);
}

void MenuBarPopupSignedInSync::applySocialDashboard()
{
    assertMainThread();
    if (!m_runtime || !m_socialModel)
        return;
    const QuorvaneSocialDashboard *dashboard = m_socialModel->dashboard();
    std::optional<QString> partner;
    // Without a dashboard or a partner the name stays empty, which removes the earlier one from
    // the runtime.
    if (dashboard && dashboard->accountabilityPartner)
        partner = QuorvaneSocialDisplayName::shortName(dashboard->accountabilityPartner->name);
    m_runtime->setSocialCircle(std::move(partner), commitmentWitnesses(dashboard));
}

} // namespace quorvane
