/*
 * Gives the sign-in screen its texts, provider choices and error, and starts or cancels a sign-in.
 * It keeps no result of its own: the values are read from the session model on demand, and changes
 * there are passed on as `stateChanged`. At most one sign-in task runs at a time, each with a
 * fresh cancellation token.
 */
#include "settings/account-login-model.h"

#include "account/desktop-account-auth-service.h"
#include "account/user-session-model.h"

#include "foundation/main-thread.h"
#include "foundation/raw-value-enum.h"

using namespace Qt::StringLiterals;

namespace quorvane {

AccountLoginModel::AccountLoginModel(UserSessionModel &accountModel, bool isDisabled, QObject *parent)
    : QObject(parent)
    , m_accountModel(&accountModel)
    , m_isDisabled(isDisabled)
{
    connect(&accountModel, &UserSessionModel::statusChanged, this, &AccountLoginModel::stateChanged);
    connect(&accountModel, &UserSessionModel::errorMessageChanged, this, &AccountLoginModel::stateChanged);
    // The session model may have no desktop service; the screen then never reports waiting for a
    // browser.
    if (DesktopAccountAuthService *auth = accountModel.desktopAuthService())
        connect(auth, &DesktopAccountAuthService::waitingForCallbackChanged, this, &AccountLoginModel::stateChanged);
}

AccountLoginModel::~AccountLoginModel()
{
    // Asks a sign-in still running to stop when the screen's model goes away.
    m_signInToken.cancel();
}

QString AccountLoginModel::title() const
{
    return u"Account"_s;
}

QString AccountLoginModel::tagline() const
{
    return u"Take control of your screen time."_s;
}

QList<AccountProviderChoice> AccountLoginModel::providers() const
{
    if (!m_accountModel)
        return {};
    // Built anew on each call, so status and last used provider are current.
    return AccountProviderChoice::make(m_accountModel->status(),
        m_accountModel->accountProviderPreferenceStore().lastUsedProvider(), m_isDisabled);
}

QString AccountLoginModel::errorText() const
{
    return m_accountModel ? m_accountModel->errorMessageText() : QString();
}

bool AccountLoginModel::isWaitingForBrowser() const
{
    const DesktopAccountAuthService *auth = m_accountModel ? m_accountModel->desktopAuthService() : nullptr;
    return auth && auth->isWaitingForCallback();
}

void AccountLoginModel::signIn(const QString &provider)
{
    assertMainThread();
    const std::optional<QuorvaneAccountProvider> parsed = fromRawValue<QuorvaneAccountProvider>(QStringView(provider));
    // An unknown provider name ends here without an error message.
    if (!parsed || !m_accountModel || m_isDisabled)
        return;
    // The session model ignores a sign-in while another operation runs; the buttons are disabled meanwhile.
    if (m_signIn && !m_signIn->isReady())
        return;
    m_signInToken.cancel();
    // The old token stays cancelled, so the next attempt needs its own.
    m_signInToken = CancellationToken {};
    m_signIn = runSignIn(*parsed, m_signInToken);
}

void AccountLoginModel::cancelSignIn()
{
    assertMainThread();
    // Ends the wait through the service rather than the token; `signIn` accepts a new attempt only
    // once the running task has finished.
    if (DesktopAccountAuthService *auth = m_accountModel ? m_accountModel->desktopAuthService() : nullptr)
        auth->cancel();
}

// Provider and token are taken by value because the coroutine can outlive the caller's arguments
// while suspended.
QCoro::Task<> AccountLoginModel::runSignIn(QuorvaneAccountProvider provider, CancellationToken token)
{
    // The outcome shows through the session model's status and error message; nothing here looks at it.
    co_await m_accountModel->signIn(provider, std::move(token));
}

} // namespace quorvane
