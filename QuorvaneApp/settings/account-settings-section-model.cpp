/*
 * Feeds the account card from the session model and turns its buttons into link attempts, requests
 * and opened web pages. The account getters read the session model on the spot and keep no copy,
 * so stateChanged is what makes QML read them again. The session model is held by a QPointer: once
 * it is gone, they answer with empty values, false or placeholder initials. Linking runs as a
 * coroutine held in m_link, with its token in m_linkToken, while sign-out and deletion leave as
 * signals for the owner.
 */
#include "settings/account-settings-section-model.h"

#include "settings/account-login-model.h"
#include "settings/settings-account-avatar-loader.h"
#include "settings/settings-logging.h"

#include "account/user-session-model.h"
#include "web-api/hosts/quorvane-hosts.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "foundation/raw-value-enum.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Whatever is not Apple reads as "Google", so a further enum value would need its own case here.
QString providerName(QuorvaneAccountProvider provider)
{
    return provider == QuorvaneAccountProvider::Apple ? u"Apple"_s : u"Google"_s;
}

} // namespace

AccountSettingsSectionModel::AccountSettingsSectionModel(UserSessionModel &accountModel, QNetworkAccessManager *network,
    LinkOpener openLink, QObject *parent, bool signsInLocally)
    : QObject(parent)
    , m_accountModel(&accountModel)
    , m_openLink(openLink ? std::move(openLink) : LinkOpener([](const QUrl &url) { QDesktopServices::openUrl(url); }))
    , m_login(new AccountLoginModel(accountModel, false, this))
    , m_avatar(new SettingsAccountAvatarLoader(network, this))
    , m_signsInLocally(signsInLocally)
{
    // A new status can bring another user and so another picture; a new error message changes text
    // alone and skips the picture load.
    connect(&accountModel, &UserSessionModel::statusChanged, this, &AccountSettingsSectionModel::followAccount);
    connect(&accountModel, &UserSessionModel::errorMessageChanged, this, &AccountSettingsSectionModel::stateChanged);
    // The signals report later changes, so an account that is already present needs this first
    // call to get its picture loaded.
    followAccount();
}

AccountSettingsSectionModel::~AccountSettingsSectionModel()
{
    // Asks a link attempt that is still running to stop when the card goes away.
    m_linkToken.cancel();
}

void AccountSettingsSectionModel::followAccount()
{
    const std::optional<QuorvaneAccountUser> user = m_accountModel ? m_accountModel->currentUser() : std::nullopt;
    // The loader is called without a user too, with no image, so that it also learns of a
    // sign-out.
    m_avatar->load(user ? user->image : std::nullopt);
    Q_EMIT stateChanged();
}

bool AccountSettingsSectionModel::hasAccount() const
{
    return m_accountModel && m_accountModel->currentAccount().has_value();
}

QString AccountSettingsSectionModel::displayName() const
{
    const std::optional<QuorvaneAccountUser> user = m_accountModel ? m_accountModel->currentUser() : std::nullopt;
    return user ? user->displayName() : QString();
}

QString AccountSettingsSectionModel::email() const
{
    const std::optional<QuorvaneAccountUser> user = m_accountModel ? m_accountModel->currentUser() : std::nullopt;
    return user ? user->email : QString();
}

bool AccountSettingsSectionModel::showsEmail() const
{
    const std::optional<QuorvaneAccountUser> user = m_accountModel ? m_accountModel->currentUser() : std::nullopt;
    return user && user->displayNameDiffersFromEmail();
}

QString AccountSettingsSectionModel::connectionText(const QuorvaneAccountMeData &account, bool signsInLocally)
{
    // The provider the user picked is only a label there: saying "via Google" would claim a Google account.
    if (signsInLocally)
        return u"Signed in on this computer"_s;
    // One linked provider is not enough for this form: Apple and Google give "Connected via Apple
    // + Google", in list order, while Apple alone falls through to the primary provider below.
    if (account.linkedProviders.size() >= 2) {
        QStringList names;
        for (const QuorvaneAccountProvider provider : account.linkedProviders)
            names.append(providerName(provider));
        return u"Connected via "_s + names.join(u" + "_s);
    }
    if (const std::optional<QuorvaneAccountProvider> provider = account.primaryProvider())
        return u"Signed in via "_s + providerName(*provider);
    return u"Signed in"_s;
}

QString AccountSettingsSectionModel::connectionText() const
{
    const std::optional<QuorvaneAccountMeData> account
        = m_accountModel ? m_accountModel->currentAccount() : std::nullopt;
    return account ? connectionText(*account, m_signsInLocally) : QString();
}

QString AccountSettingsSectionModel::initials() const
{
    const std::optional<QuorvaneAccountUser> user = m_accountModel ? m_accountModel->currentUser() : std::nullopt;
    return user ? user->initials() : u"QV"_s;
}

QList<SettingsProviderConnection> AccountSettingsSectionModel::connections() const
{
    return m_accountModel ? SettingsProviderConnection::make(m_accountModel->status())
                          : QList<SettingsProviderConnection> {};
}

// Signed out counts as idle, and the two canRequest properties read this value directly. That is
// why the request methods and link() also test hasAccount().
bool AccountSettingsSectionModel::isIdle() const
{
    if (!m_accountModel)
        return false;
    const UserSessionStatus::Kind kind = m_accountModel->status().kind();
    return kind == UserSessionStatus::Kind::SignedIn || kind == UserSessionStatus::Kind::SignedOut;
}

QString AccountSettingsSectionModel::errorText() const
{
    return m_accountModel ? m_accountModel->errorMessageText() : QString();
}

std::optional<QUrl> AccountSettingsSectionModel::pageURL(const QString &page)
{
    // The name comes from QML and becomes the URL's path, so anything outside these three is
    // turned away before a URL is built.
    if (page != u"privacy"_s && page != u"terms"_s && page != u"help"_s)
        return std::nullopt;
    // Fixed addresses: the legal pages must not follow an origin override to some other site.
    QUrl url = QuorvaneHosts::productionWebsiteOrigin().url();
    url.setPath(u"/"_s + page);
    return url;
}

void AccountSettingsSectionModel::link(const QString &provider)
{
    assertMainThread();
    const std::optional<QuorvaneAccountProvider> parsed = fromRawValue<QuorvaneAccountProvider>(QStringView(provider));
    if (!parsed || !m_accountModel || !isIdle() || !hasAccount())
        return;
    // A finished task stays in m_link, so its presence alone does not mean that an attempt is
    // running; a second press during one is dropped.
    if (m_link && !m_link->isReady())
        return;
    m_linkToken.cancel();
    m_linkToken = CancellationToken {};
    // The coroutine runs at once up to its first suspension, before m_link is assigned, so the
    // token has to be in place by this line.
    m_link = runLink(*parsed, m_linkToken);
}

// The parameters are taken by value because the coroutine outlives the call in link(); references
// to that method's locals would dangle after a suspension.
QCoro::Task<> AccountSettingsSectionModel::runLink(QuorvaneAccountProvider provider, CancellationToken token)
{
    // The outcome shows through the session model's status and error message.
    co_await m_accountModel->linkIdentity(provider, std::move(token));
}

void AccountSettingsSectionModel::requestSignOut()
{
    assertMainThread();
    if (!isIdle() || !hasAccount())
        return;
    Q_EMIT signOutRequested();
}

void AccountSettingsSectionModel::requestAccountDeletion()
{
    assertMainThread();
    if (!isIdle() || !hasAccount())
        return;
    Q_EMIT accountDeletionRequested();
}

void AccountSettingsSectionModel::openPage(const QString &page)
{
    assertMainThread();
    const std::optional<QUrl> url = pageURL(page);
    if (!url)
        return;
    // Unknown names have already returned above, so the log receives one of the three page names
    // and no free text.
    logInfo(lcSettings(), "website_page_opened", {{"page", page}});
    m_openLink(*url);
}

} // namespace quorvane
