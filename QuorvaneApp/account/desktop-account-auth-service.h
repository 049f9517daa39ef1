#pragma once

#include "account/service/quorvane-account-service.h"
#include "desktop-account-auth-callback-runner.h"
#include "foundation/cancellation-token.h"
#include "foundation/scheduler.h"
#include "web-browser-launcher.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvane {

/// Signs in, or links a further provider, through the product's website in the user's browser. The server starts
/// an attempt, the browser opens its authorization page, and the website sends the user back to the app with
/// "quorvane://auth/account?result=…&state=…", which the app's URL handling passes to `handleCallbackURL`; the
/// attempt is then redeemed for a session, which the account service stores.
///
/// One attempt runs at a time. While it waits for the browser, the user can give up (`cancel`), and it gives up by
/// itself after `attemptTimeout`. Main thread only.
class DesktopAccountAuthService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isWaitingForCallback READ isWaitingForCallback NOTIFY waitingForCallbackChanged FINAL)
public:
    /// Seconds an attempt waits for the browser to come back.
    static constexpr TimeInterval attemptTimeout = 600.0;

    /// With a callback runner the browser is never opened: the runner yields the callback instead.
    DesktopAccountAuthService(std::shared_ptr<WebBrowserLauncher> browser, std::shared_ptr<Scheduler> scheduler,
        std::shared_ptr<DesktopAccountAuthCallbackRunner> callbackRunner = nullptr, QObject *parent = nullptr);
    ~DesktopAccountAuthService() override;

    /// Runs one browser sign-in and returns the account the redeemed session belongs to (already stored by the
    /// service). Without a snapshot, the stored one is used; the same one guards the start and the redeem call.
    /// The user giving up throws `CancelledError`; failures of this flow throw `QuorvaneAPIError` with the message
    /// "Sign-in didn’t finish. Try again."; the account service's errors pass through.
    [[nodiscard]] QCoro::Task<QuorvaneAccountMeData> authenticate(QuorvaneAccountProvider provider,
        QuorvaneDesktopAuthOperation operation, QuorvaneAccountService service,
        std::optional<QuorvaneAccountSessionSnapshot> snapshot, CancellationToken token);

    /// Opens the authorization page and waits for the callback URL that carries `state`.
    [[nodiscard]] QCoro::Task<QString> runAuthenticationSession(
        QUrl authorizationURL, QString state, CancellationToken token);

    [[nodiscard]] bool isWaitingForCallback() const;

    /// Hands a callback URL to the waiting attempt. It is ignored, and false returned, when no attempt waits or
    /// its "state" names another attempt: any program can open a "quorvane://" URL, and none may end the user's
    /// sign-in that way.
    bool handleCallbackURL(const QString &url);

    /// Ends the waiting attempt as if the user had closed the sign-in: it throws `CancelledError`.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void waitingForCallbackChanged();

private:
    struct Attempt;

    void endAttempt();

    std::shared_ptr<WebBrowserLauncher> m_browser;
    std::shared_ptr<Scheduler> m_scheduler;
    std::shared_ptr<DesktopAccountAuthCallbackRunner> m_callbackRunner;
    std::shared_ptr<Attempt> m_attempt;
};

} // namespace quorvane
