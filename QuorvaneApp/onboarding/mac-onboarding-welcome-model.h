#pragma once

#include "views-base/account-provider-choice.h"

#include "account/user-session-status.h"

#include "foundation/cancellation-token.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>
#include <QtQmlIntegration>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvane {

class UserSessionModel;

/// The sign-in provider choices as the welcome page's buttons name them.
struct MacOnboardingProviderChoiceForeign {
    Q_GADGET
    QML_FOREIGN(quorvane::AccountProviderChoice)
    QML_VALUE_TYPE(accountProviderChoice)
};

/// The welcome page: the sign-in buttons while nobody is signed in, "Let's begin" once someone is, and the
/// session's last error under the buttons. Signing in is the session model's work; the page starts it and follows
/// the model's status. Main thread only.
class MacOnboardingWelcomeModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the onboarding window")
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY stateChanged FINAL)
    Q_PROPERTY(QList<quorvane::AccountProviderChoice> providerButtons READ providerButtons NOTIFY stateChanged FINAL)
    /// Empty while there is none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged FINAL)
    /// True while the sign-in page is open in the browser and the app waits for it to come back.
    Q_PROPERTY(bool isWaitingForBrowser READ isWaitingForBrowser NOTIFY stateChanged FINAL)
public:
    /// `onBegin` moves the flow on to browser access.
    MacOnboardingWelcomeModel(UserSessionModel &accountModel, std::function<void()> onBegin, QObject *parent = nullptr);
    ~MacOnboardingWelcomeModel() override;

    [[nodiscard]] bool isSignedIn() const;
    [[nodiscard]] QList<AccountProviderChoice> providerButtons() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool hasError() const { return !errorText().isEmpty(); }
    [[nodiscard]] bool isWaitingForBrowser() const;

    /// Starts a sign-in with "apple" or "google"; anything else is ignored.
    Q_INVOKABLE void signIn(const QString &provider);
    /// Gives up on the sign-in that waits for the browser, so the buttons work again: the browser may never have
    /// opened, or the user closed its page.
    Q_INVOKABLE void cancelSignIn();
    /// "Let's begin".
    Q_INVOKABLE void begin();

Q_SIGNALS:
    void stateChanged();

private:
    [[nodiscard]] QCoro::Task<> runSignIn(QuorvaneAccountProvider provider, CancellationToken token);

    QPointer<UserSessionModel> m_accountModel;
    std::function<void()> m_onBegin;
    std::optional<QCoro::Task<>> m_signIn;
    CancellationToken m_signInToken;
};

} // namespace quorvane
