#pragma once

#include "settings/account-login-model.h"
#include "settings/settings-account-avatar-loader.h"
#include "settings/settings-provider-connection.h"

#include "foundation/cancellation-token.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace quorvane {

class UserSessionModel;

/// The "Account" card of the settings page: who is signed in and through which providers, linking the other
/// provider, the sign-out and delete requests, and the website's privacy, terms and help pages. Without an account
/// it offers the sign-in rows. Signing out and deleting are only requested: the popup decides. Main thread only.
class AccountSettingsSectionModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the settings page")
    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString displayName READ displayName NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString email READ email NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool showsEmail READ showsEmail NOTIFY stateChanged FINAL)
    /// "Connected via Apple + Google", "Signed in via Apple", "Signed in on this computer" or "Signed in".
    Q_PROPERTY(QString connectionText READ connectionText NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString initials READ initials NOTIFY stateChanged FINAL)
    Q_PROPERTY(QList<quorvane::SettingsProviderConnection> connections READ connections NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool canRequestSignOut READ isIdle NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool canRequestAccountDeletion READ isIdle NOTIFY stateChanged FINAL)
    /// Empty while there is nothing to show.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged FINAL)
    Q_PROPERTY(quorvane::AccountLoginModel *login READ login CONSTANT FINAL)
    Q_PROPERTY(quorvane::SettingsAccountAvatarLoader *avatar READ avatar CONSTANT FINAL)
public:
    /// Opens a web page in the user's browser.
    using LinkOpener = std::function<void(const QUrl &)>;

    /// `network` fetches the account picture (none: initials only); `openLink` defaults to the desktop's browser.
    /// `signsInLocally` says that sign-ins go through the web service on this computer, whose page only asks for a
    /// name and an address: no Apple or Google account stands behind them.
    AccountSettingsSectionModel(UserSessionModel &accountModel, QNetworkAccessManager *network,
        LinkOpener openLink = {}, QObject *parent = nullptr, bool signsInLocally = false);
    ~AccountSettingsSectionModel() override;

    [[nodiscard]] bool hasAccount() const;
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] QString email() const;
    [[nodiscard]] bool showsEmail() const;
    [[nodiscard]] QString connectionText() const;
    [[nodiscard]] QString initials() const;
    [[nodiscard]] QList<SettingsProviderConnection> connections() const;
    /// Signed in (or out) with no operation running.
    [[nodiscard]] bool isIdle() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool hasError() const { return !errorText().isEmpty(); }
    [[nodiscard]] AccountLoginModel *login() const { return m_login; }
    [[nodiscard]] SettingsAccountAvatarLoader *avatar() const { return m_avatar; }

    /// The connection line for an account.
    [[nodiscard]] static QString connectionText(const QuorvaneAccountMeData &account, bool signsInLocally = false);
    /// "/privacy", "/terms" or "/help" on the product website's production origin; none for another page.
    [[nodiscard]] static std::optional<QUrl> pageURL(const QString &page);

    /// Links "apple" or "google" to the signed-in account.
    Q_INVOKABLE void link(const QString &provider);
    Q_INVOKABLE void requestSignOut();
    Q_INVOKABLE void requestAccountDeletion();
    /// "privacy", "terms" or "help".
    Q_INVOKABLE void openPage(const QString &page);

Q_SIGNALS:
    void stateChanged();
    void signOutRequested();
    void accountDeletionRequested();

private:
    [[nodiscard]] QCoro::Task<> runLink(QuorvaneAccountProvider provider, CancellationToken token);
    void followAccount();

    QPointer<UserSessionModel> m_accountModel;
    LinkOpener m_openLink;
    AccountLoginModel *m_login;
    SettingsAccountAvatarLoader *m_avatar;
    std::optional<QCoro::Task<>> m_link;
    CancellationToken m_linkToken;
    bool m_signsInLocally = false;
};

} // namespace quorvane
