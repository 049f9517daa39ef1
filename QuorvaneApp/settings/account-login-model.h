#pragma once

#include "views-base/account-provider-choice.h"

#include "foundation/cancellation-token.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>
#include <QtQmlIntegration>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvane {

class UserSessionModel;

/// The sign-in provider choices as the sign-in screen and the settings rows name them.
struct AccountLoginProviderChoiceForeign {
    Q_GADGET
    QML_FOREIGN(quorvane::AccountProviderChoice)
    QML_VALUE_TYPE(accountProviderChoice)
};

/// The sign-in offer of the popup: the provider buttons of the sign-in screen, or the settings card's sign-in rows
/// while no account is present. Signing in is the session model's work; this starts it and follows the model's
/// status and error message. Main thread only.
class AccountLoginModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created with the popup's pages")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString tagline READ tagline CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::AccountProviderChoice> providers READ providers NOTIFY stateChanged FINAL)
    /// Empty while there is nothing to show; a cancelled attempt shows nothing.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged FINAL)
    /// The sign-in page is open in the browser and the app waits for it to come back.
    Q_PROPERTY(bool isWaitingForBrowser READ isWaitingForBrowser NOTIFY stateChanged FINAL)
public:
    /// `isDisabled` blocks every provider whatever the status.
    explicit AccountLoginModel(UserSessionModel &accountModel, bool isDisabled = false, QObject *parent = nullptr);
    ~AccountLoginModel() override;

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString tagline() const;
    [[nodiscard]] QList<AccountProviderChoice> providers() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool hasError() const { return !errorText().isEmpty(); }
    [[nodiscard]] bool isWaitingForBrowser() const;

    /// Starts a sign-in with "apple" or "google"; anything else, or a press while busy, is ignored.
    Q_INVOKABLE void signIn(const QString &provider);
    /// Gives up on the sign-in that waits for the browser, so that the buttons work again.
    Q_INVOKABLE void cancelSignIn();

Q_SIGNALS:
    void stateChanged();

private:
    [[nodiscard]] QCoro::Task<> runSignIn(QuorvaneAccountProvider provider, CancellationToken token);

    QPointer<UserSessionModel> m_accountModel;
    bool m_isDisabled;
    std::optional<QCoro::Task<>> m_signIn;
    CancellationToken m_signInToken;
};

} // namespace quorvane
