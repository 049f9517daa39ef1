/*
 * Chooses between splash, sign-in screen and popup content from the session status and a flag that
 * says whether the first splash is over. Two events must both happen, in either order, before the
 * splash fades: the animation reports its end and the status leaves Checking; each calls
 * `finishSplashIfReady`. The content stays on the splash during the fade and changes when the
 * timer calls `finishSplash`. Every change passes through `announceContent`, which signals only a
 * different result.
 */
#include "settings/account-gate-model.h"

#include "settings/account-login-model.h"
#include "settings/settings-logging.h"

#include "account/user-session-model.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

namespace quorvane {

namespace {

// The same length as `splashFadeDuration`, in milliseconds: this one drives the view's animation,
// the other the timer that removes the splash, so they must change together.
constexpr int splashFadeMilliseconds = 300;

} // namespace

AccountGateModel::AccountGateModel(
    UserSessionModel &accountModel, Scheduler &scheduler, std::function<bool()> reducesMotion, QObject *parent)
    : QObject(parent)
    , m_accountModel(&accountModel)
    , m_scheduler(scheduler)
    , m_reducesMotion(std::move(reducesMotion))
    , m_login(new AccountLoginModel(accountModel, false, this))
    , m_observedStatus(accountModel.status())
    , m_hasFinishedInitialSplash(accountModel.status().kind() != UserSessionStatus::Kind::Checking)
{
    // Taken after the members it depends on are set and before any signal can arrive, so that the
    // first comparison has a true starting value.
    m_announcedContent = content();
    connect(&accountModel, &UserSessionModel::statusChanged, this, &AccountGateModel::observeStatus);
}

AccountGateModel::~AccountGateModel() = default;

bool AccountGateModel::showsSplash() const
{
    // Checking takes precedence over the flag below.
    if (m_accountModel && m_accountModel->status().kind() == UserSessionStatus::Kind::Checking)
        return true;
    return !m_hasFinishedInitialSplash;
}

AccountGateModel::Content AccountGateModel::content() const
{
    // Also the answer once the session model is gone, since there is no status left to judge by.
    if (showsSplash() || !m_accountModel)
        return Content::Splash;
    switch (m_accountModel->status().kind()) {
    case UserSessionStatus::Kind::SignedOut:
    // Signing in keeps the sign-in screen up until the attempt has settled.
    case UserSessionStatus::Kind::SigningIn:
        return Content::SignIn;
    case UserSessionStatus::Kind::SignedIn:
    // An operation on a present account keeps the popup's content in place until the status
    // settles.
    case UserSessionStatus::Kind::SigningOut:
    case UserSessionStatus::Kind::Deleting:
    case UserSessionStatus::Kind::Linking:
        return Content::Gated;
    case UserSessionStatus::Kind::Checking:
        break;
    }
    return Content::Splash;
}

int AccountGateModel::fadeMilliseconds() const
{
    return m_fadeIsReduced ? 0 : splashFadeMilliseconds;
}

void AccountGateModel::splashAnimationCompleted()
{
    assertMainThread();
    if (m_hasCompletedSplashAnimation)
        return;
    m_hasCompletedSplashAnimation = true;
    finishSplashIfReady();
}

void AccountGateModel::startForNewView()
{
    assertMainThread();
    if (m_hasFinishedInitialSplash || m_isFadingSplash || !m_accountModel)
        return;
    // The splash stands for the check of the stored session at launch; a view made after the check settled has
    // nothing to wait for.
    if (m_accountModel->status().kind() == UserSessionStatus::Kind::Checking)
        return;
    // Skips the fade: the new view goes directly to the settled branch.
    m_hasFinishedInitialSplash = true;
    announceContent();
}

void AccountGateModel::observeStatus()
{
    if (!m_accountModel)
        return;
    const UserSessionStatus &status = m_accountModel->status();
    if (status != m_observedStatus) {
        m_observedStatus = status;
        // May start the fade, but does not yet end the splash, so the call below still finds
        // Splash until 0.3 s later.
        finishSplashIfReady();
    }
    announceContent();
}

void AccountGateModel::finishSplashIfReady()
{
    if (!m_hasCompletedSplashAnimation || m_hasFinishedInitialSplash || m_isFadingSplash)
        return;
    if (!m_accountModel || m_accountModel->status().kind() == UserSessionStatus::Kind::Checking)
        return;
    // Stored before the signal below, because `fadeMilliseconds` is read again on it. An empty
    // function counts as full motion.
    m_fadeIsReduced = m_reducesMotion && m_reducesMotion();
    m_isFadingSplash = true;
    Q_EMIT isFadingSplashChanged();
    logInfo(
        lcSettings(), "account_splash_fading", {{"status", userSessionStatusName(m_accountModel->status().kind())}});
    m_fade = m_scheduler.runAfter(splashFadeDuration, [this] { finishSplash(); });
}

void AccountGateModel::finishSplash()
{
    m_hasFinishedInitialSplash = true;
    announceContent();
}

void AccountGateModel::announceContent()
{
    const Content now = content();
    // A change from SignedOut to SigningIn, for example, gives SignIn both times and is not
    // announced.
    if (now == m_announcedContent)
        return;
    m_announcedContent = now;
    Q_EMIT contentChanged();
}

} // namespace quorvane
