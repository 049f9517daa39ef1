/*
 * Presents the account session to the welcome page and passes the page's actions on to it. The
 * getters read the session model afresh on each call, and its signals are merged into one
 * stateChanged, so the page rereads everything together. The model is held through a QPointer,
 * which turns null when the model is destroyed; the getters then report signed out, no buttons, no
 * error and no waiting.
 */
#include "onboarding/mac-onboarding-welcome-model.h"

#include "account/desktop-account-auth-service.h"
#include "account/user-session-model.h"

#include "foundation/main-thread.h"

namespace quorvane {

MacOnboardingWelcomeModel::MacOnboardingWelcomeModel(
    UserSessionModel &accountModel, std::function<void()> onBegin, QObject *parent)
    : QObject(parent)
    , m_accountModel(&accountModel)
    , m_onBegin(std::move(onBegin))
{
    connect(&accountModel, &UserSessionModel::statusChanged, this, &MacOnboardingWelcomeModel::stateChanged);
    connect(&accountModel, &UserSessionModel::errorMessageChanged, this, &MacOnboardingWelcomeModel::stateChanged);
    // The auth service is optional; without one, isWaitingForBrowser() stays false and
    // cancelSignIn() does nothing.
    if (DesktopAccountAuthService *auth = accountModel.desktopAuthService())
        connect(auth, &DesktopAccountAuthService::waitingForCallbackChanged, this,
            &MacOnboardingWelcomeModel::stateChanged);
}

MacOnboardingWelcomeModel::~MacOnboardingWelcomeModel()
{
    // Signals cancellation to a sign-in started here that may still be running when the page goes
    // away.
    m_signInToken.cancel();
}

bool MacOnboardingWelcomeModel::isSignedIn() const
{
    return m_accountModel && m_accountModel->isSignedIn();
}

QList<AccountProviderChoice> MacOnboardingWelcomeModel::providerButtons() const
{
    if (!m_accountModel)
        return {};
    // The last used provider is read on each call, but buttons are rebuilt only when stateChanged
    // makes the page ask again.
    return AccountProviderChoice::make(
        m_accountModel->status(), m_accountModel->accountProviderPreferenceStore().lastUsedProvider());
}

QString MacOnboardingWelcomeModel::errorText() const
{
    return m_accountModel ? m_accountModel->errorMessageText() : QString();
}

bool MacOnboardingWelcomeModel::isWaitingForBrowser() const
{
    const DesktopAccountAuthService *auth = m_accountModel ? m_accountModel->desktopAuthService() : nullptr;
    return auth && auth->isWaitingForCallback();
}

void MacOnboardingWelcomeModel::cancelSignIn()
{
    assertMainThread();
    // Goes through the auth service and leaves m_signInToken alone, since that token is passed to
    // every sign-in of this object and is cancelled only in the destructor.
    if (DesktopAccountAuthService *auth = m_accountModel ? m_accountModel->desktopAuthService() : nullptr)
        auth->cancel();
}

void MacOnboardingWelcomeModel::signIn(const QString &provider)
{
    assertMainThread();
    // An unknown name gives no value and ends the call below before any task starts.
    const std::optional<QuorvaneAccountProvider> parsed = fromRawValue<QuorvaneAccountProvider>(QStringView(provider));
    if (!parsed || !m_accountModel)
        return;
    // The session model ignores a sign-in while another runs, and the buttons are disabled meanwhile.
    if (m_signIn && !m_signIn->isReady())
        return;
    // Kept in a member so that the next call can tell whether this sign-in has finished; a
    // finished task is simply replaced.
    m_signIn = runSignIn(*parsed, m_signInToken);
}

QCoro::Task<> MacOnboardingWelcomeModel::runSignIn(QuorvaneAccountProvider provider, CancellationToken token)
{
    // The outcome shows through the session model's status and error message; nothing here looks at it.
    co_await m_accountModel->signIn(provider, std::move(token));
}

void MacOnboardingWelcomeModel::begin()
{
    assertMainThread();
    // The callback may be empty, in which case the button does nothing.
    if (m_onBegin)
        m_onBegin();
}

} // namespace quorvane
