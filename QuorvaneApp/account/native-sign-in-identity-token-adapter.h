#pragma once

#include "account/service/quorvane-account-provider-token-service.h"
#include "foundation/error.h"
#include "quorvane-google-configuration.h"
#include "sign-in-nonce.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWindow>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quorvane {

class NativeSignInIdentityTokenAdapter;

/// The parts of a person's name an Apple ID credential may carry.
struct AppleIDPersonName {
    std::optional<QString> givenName;
    std::optional<QString> familyName;

    friend bool operator==(const AppleIDPersonName &, const AppleIDPersonName &) = default;
};

/// What an Apple ID authorization hands back; the token and code arrive as bytes and must be UTF-8 text.
struct AppleIDCredential {
    std::optional<QByteArray> identityToken;
    std::optional<QByteArray> authorizationCode;
    std::optional<AppleIDPersonName> fullName;
    std::optional<QString> email;
};

/// One Apple ID authorization request.
struct AppleIDAuthorizationRequest {
    /// "fullName" and "email".
    QStringList scopes;
    /// The SHA-256 hex digest of the nonce, never the nonce itself.
    QString nonce;
};

/// A failure of the Apple ID authorization; `cancelledCode` is the user closing the sheet.
class AppleIDAuthorizationError final : public Error {
public:
    static constexpr int cancelledCode = 1001;

    explicit AppleIDAuthorizationError(int code);
    [[nodiscard]] int errorCode() const { return m_code; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    int m_code;
};

/// Sign in with Apple: presents the sheet for a request and answers the adapter through
/// `completeAppleAuthorization` or `failAppleAuthorization`, on the main thread.
class AppleIDAuthorizationController {
public:
    virtual ~AppleIDAuthorizationController() = default;
    virtual void perform(const AppleIDAuthorizationRequest &request, NativeSignInIdentityTokenAdapter &delegate) = 0;
};

/// The Google profile of a signed-in user.
struct GoogleSignInProfile {
    QString name;
    QString email;
    bool hasImage = false;
    /// The image's address at a square size in pixels.
    std::function<QUrl(int dimension)> imageURL;
};

struct GoogleSignInUser {
    std::optional<QString> idToken;
    QString accessToken;
    std::optional<GoogleSignInProfile> profile;
};

/// A failure of Google sign-in in the client library's own terms; `cancelledCode` is the user closing it.
class GoogleSignInError final : public Error {
public:
    static constexpr int cancelledCode = -5;

    explicit GoogleSignInError(int code);
    [[nodiscard]] int errorCode() const { return m_code; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    int m_code;
};

/// The Google sign-in client library.
class GoogleSignInClient {
public:
    virtual ~GoogleSignInClient() = default;
    virtual void configure(const QString &clientID, const QString &serverClientID) = 0;
    /// Runs the interactive sign-in over `presentingWindow`, without login hint or extra scopes. None when the
    /// library ends with neither a result nor an error.
    [[nodiscard]] virtual QCoro::Task<std::optional<GoogleSignInUser>> signIn(
        QWindow *presentingWindow, CancellationToken token)
        = 0;
};

/// The in-app identity tokens of Sign in with Apple and Google sign-in, for an account service that signs in
/// natively. The app signs in through the browser instead and never installs it; on Linux neither provider offers
/// an in-app sign-in, so both platforms are interfaces without an implementation here.
///
/// Only one Apple request may be pending; a second fails at once. Main thread only.
class NativeSignInIdentityTokenAdapter final : public QObject, public QuorvaneAccountProviderTokenService {
    Q_OBJECT
public:
    /// The Google configuration is read afresh for every request; by default from the build's information keys.
    NativeSignInIdentityTokenAdapter(std::shared_ptr<AppleIDAuthorizationController> apple,
        std::shared_ptr<GoogleSignInClient> google,
        std::function<std::optional<QuorvaneGoogleConfiguration>()> googleConfiguration = {},
        std::function<QWindow *()> presentingWindow = {}, SecureRandomSource random = secureRandomBytes,
        QObject *parent = nullptr);
    ~NativeSignInIdentityTokenAdapter() override;

    [[nodiscard]] QCoro::Task<QuorvaneAccountIDToken> identityToken(
        QuorvaneAccountProvider provider, CancellationToken token) override;
    [[nodiscard]] QCoro::Task<QuorvaneAccountIDToken> appleIDToken(CancellationToken token);
    [[nodiscard]] QCoro::Task<QuorvaneAccountIDToken> googleIDToken(CancellationToken token);

    /// The Apple sheet's answers; without a pending request they change nothing. A credential that is not an Apple
    /// ID credential is passed as none.
    void completeAppleAuthorization(const std::optional<AppleIDCredential> &credential);
    void failAppleAuthorization(std::exception_ptr error);
    [[nodiscard]] bool isAppleRequestPending() const;

    /// The window the Apple sheet is anchored to; a plain window made for it when the app has none.
    [[nodiscard]] QWindow *presentationAnchor();

    [[nodiscard]] static std::optional<QuorvaneAccountProviderProfile> appleProfile(
        const AppleIDCredential &credential);
    [[nodiscard]] static std::optional<QuorvaneAccountProviderProfile> googleProfile(const GoogleSignInUser &user);

    /// The application's focused window, else its first visible one, else its first one; none without a GUI.
    [[nodiscard]] static QWindow *applicationPresentingWindow();

private:
    /// The pending Apple request, resumed exactly once.
    struct AppleContinuation {
        std::coroutine_handle<> waiter;
        std::optional<QuorvaneAccountIDToken> token;
        std::exception_ptr error;
        bool isResumed = false;
    };
    /// The awaiting coroutine keeps the continuation alive. Always awaited as a named local: g++ 12 destroys
    /// temporaries of a `co_await` expression twice.
    struct AppleAwaiter {
        AppleContinuation *continuation;
        [[nodiscard]] bool await_ready() const noexcept { return continuation->isResumed; }
        void await_suspend(std::coroutine_handle<> waiter) const { continuation->waiter = waiter; }
        QuorvaneAccountIDToken await_resume() const;
    };

    void resumeAppleContinuation(std::optional<QuorvaneAccountIDToken> token, std::exception_ptr error);

    std::shared_ptr<AppleIDAuthorizationController> m_apple;
    std::shared_ptr<GoogleSignInClient> m_google;
    std::function<std::optional<QuorvaneGoogleConfiguration>()> m_googleConfiguration;
    std::function<QWindow *()> m_presentingWindow;
    SecureRandomSource m_random;
    std::shared_ptr<AppleContinuation> m_appleContinuation;
    /// The window last handed out as the anchor.
    QPointer<QWindow> m_presentationWindow;
    /// The plain window made when the app had none.
    std::unique_ptr<QWindow> m_fallbackWindow;
};

} // namespace quorvane
