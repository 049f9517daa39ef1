/*
 * Obtains identity tokens from two sign-in interfaces and returns both in one form. Google's
 * client is a coroutine and is simply awaited. Apple's controller answers through calls, so
 * appleIDToken stores a shared continuation, starts the request and suspends until
 * completeAppleAuthorization or failAppleAuthorization fills the continuation through
 * resumeAppleContinuation. The stored continuation doubles as the pending flag and is cleared
 * before the waiter resumes, so a second answer changes nothing. On both paths the user closing
 * the sign-in becomes CancelledError.
 */
#include "native-sign-in-identity-token-adapter.h"

#include "account/account-logging.h"
#include "foundation/cancellation-token.h"
#include "foundation/json-coding.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "web-api/client/quorvane-api-error.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QuorvaneAPIError adapterError(const char16_t *code, const char16_t *message)
{
    return QuorvaneAPIError(QString::fromUtf16(code), QString::fromUtf16(message));
}

std::optional<QString> utf8Text(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(*bytes);
    // Invalid bytes make the whole text none instead of leaving replacement characters in a token.
    // Empty input still gives an empty text.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> trimmedOrNone(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // Keeps absent apart from blank: a text of spaces becomes empty, not none.
    return text->trimmed();
}

bool isPresent(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty();
}

void logProviderProfile(const char *provider, const std::optional<QuorvaneAccountProviderProfile> &profile)
{
    if (!profile) {
        logInfo(lcAccount(), "provider_profile_missing", {{"provider", provider}});
        return;
    }
    const QString name = profile->name.value_or(QString()).trimmed();
    // The log receives flags and a length, not the name, email or image address themselves.
    logInfo(lcAccount(), "provider_profile",
        {{"provider", provider}, {"hasName", !name.isEmpty()}, {"nameLength", name.size()},
            {"hasEmail", isPresent(profile->email)}, {"hasImage", isPresent(profile->image)}});
}

} // namespace

AppleIDAuthorizationError::AppleIDAuthorizationError(int code)
    : m_code(code)
{
}

QString AppleIDAuthorizationError::code() const
{
    // An awaiting caller does not see the cancelled code, because failAppleAuthorization replaces
    // such an error with CancelledError.
    return m_code == cancelledCode ? u"apple_authorization_cancelled"_s : u"apple_authorization_failed"_s;
}

QString AppleIDAuthorizationError::message() const
{
    return u"Apple authorization failed with code "_s + QString::number(m_code);
}

GoogleSignInError::GoogleSignInError(int code)
    : m_code(code)
{
}

QString GoogleSignInError::code() const
{
    return m_code == cancelledCode ? u"google_sign_in_cancelled"_s : u"google_sign_in_failed"_s;
}

QString GoogleSignInError::message() const
{
    return u"Google sign-in failed with code "_s + QString::number(m_code);
}

NativeSignInIdentityTokenAdapter::NativeSignInIdentityTokenAdapter(
    std::shared_ptr<AppleIDAuthorizationController> apple, std::shared_ptr<GoogleSignInClient> google,
    std::function<std::optional<QuorvaneGoogleConfiguration>()> googleConfiguration,
    std::function<QWindow *()> presentingWindow, SecureRandomSource random, QObject *parent)
    : QObject(parent)
    , m_apple(std::move(apple))
    , m_google(std::move(google))
    , m_googleConfiguration(googleConfiguration
              ? std::move(googleConfiguration)
              : [] { return QuorvaneGoogleConfiguration::fromBundle(QuorvaneBundle::main()); })
    , m_presentingWindow(presentingWindow ? std::move(presentingWindow) : &applicationPresentingWindow)
    , m_random(std::move(random))
{
}

NativeSignInIdentityTokenAdapter::~NativeSignInIdentityTokenAdapter()
{
    // A request still waiting for the sheet ends as if the user had closed it.
    resumeAppleContinuation(std::nullopt, std::make_exception_ptr(CancelledError()));
}

QCoro::Task<QuorvaneAccountIDToken> NativeSignInIdentityTokenAdapter::identityToken(
    QuorvaneAccountProvider provider, CancellationToken token)
{
    // Returns the chosen coroutine's task without being a coroutine itself. Every provider other
    // than Google takes the Apple path.
    if (provider == QuorvaneAccountProvider::Google)
        return googleIDToken(std::move(token));
    return appleIDToken(std::move(token));
}

QCoro::Task<QuorvaneAccountIDToken> NativeSignInIdentityTokenAdapter::appleIDToken(CancellationToken token)
{
    assertMainThread();
    // There is one slot for a pending request. Overwriting it would leave the first coroutine
    // waiting for an answer that can no longer reach it.
    if (m_appleContinuation)
        throw adapterError(u"apple_sign_in_in_progress", u"Apple sign-in is already in progress");
    // Checked before the slot is taken, so a request cancelled beforehand shows no sheet and
    // leaves nothing pending.
    token.throwIfCancelled();
    // Only the digest is sent and kept; the nonce itself goes out of scope here.
    const QString hashedNonce = sha256Hex(makeSignInNonce(32, m_random));
    // Shared because resumeAppleContinuation empties the slot while the awaiter, which holds only
    // a raw pointer, has yet to read the result.
    auto continuation = std::make_shared<AppleContinuation>();
    m_appleContinuation = continuation;
    QPointer self {this};
    const CancellationToken::Subscription onCancel = token.onCancel([self] {
        if (self)
            self->failAppleAuthorization(std::make_exception_ptr(CancelledError()));
    });
    // The slot is filled before this call because the controller may answer before it returns. In
    // that case isResumed is already set and the await below does not suspend.
    m_apple->perform(AppleIDAuthorizationRequest {{u"fullName"_s, u"email"_s}, hashedNonce}, *this);
    const AppleAwaiter answered {continuation.get()};
    // From here on only locals are used, since the adapter's destructor may be what resumed this
    // coroutine.
    QuorvaneAccountIDToken identity = co_await answered;
    // The credential does not carry the nonce, so the digest sent with the request is added here.
    identity.nonce = hashedNonce;
    co_return identity;
}

QuorvaneAccountIDToken NativeSignInIdentityTokenAdapter::AppleAwaiter::await_resume() const
{
    if (continuation->error)
        std::rethrow_exception(continuation->error);
    // Each call of resumeAppleContinuation passes either an error or a token, so without an error
    // the token is present.
    return *continuation->token;
}

void NativeSignInIdentityTokenAdapter::completeAppleAuthorization(const std::optional<AppleIDCredential> &credential)
{
    assertMainThread();
    if (!m_appleContinuation)
        return;
    const std::optional<QString> identityToken = credential ? utf8Text(credential->identityToken) : std::nullopt;
    const std::optional<QString> authorizationCode
        = credential ? utf8Text(credential->authorizationCode) : std::nullopt;
    // Both texts are required: if either is absent or not valid UTF-8, the request fails. Past
    // this check the credential itself is known to be present.
    if (!identityToken || !authorizationCode) {
        resumeAppleContinuation(std::nullopt,
            std::make_exception_ptr(adapterError(u"apple_id_token_missing", u"Apple did not return an ID token")));
        return;
    }
    QuorvaneAccountIDToken identity;
    identity.token = *identityToken;
    identity.authorizationCode = *authorizationCode;
    identity.profile = appleProfile(*credential);
    logProviderProfile("apple", identity.profile);
    resumeAppleContinuation(std::move(identity), nullptr);
}

void NativeSignInIdentityTokenAdapter::failAppleAuthorization(std::exception_ptr error)
{
    assertMainThread();
    try {
        // Rethrowing is how the type inside an exception pointer is examined. The pointer must not
        // be null, for which rethrowing is undefined.
        std::rethrow_exception(error);
    } catch (const AppleIDAuthorizationError &authorizationError) {
        if (authorizationError.errorCode() == AppleIDAuthorizationError::cancelledCode)
            error = std::make_exception_ptr(CancelledError());
    } catch (...) {
        // Every other failure reaches the caller unchanged.
    }
    resumeAppleContinuation(std::nullopt, std::move(error));
}

bool NativeSignInIdentityTokenAdapter::isAppleRequestPending() const
{
    return m_appleContinuation != nullptr;
}

void NativeSignInIdentityTokenAdapter::resumeAppleContinuation(
    std::optional<QuorvaneAccountIDToken> token, std::exception_ptr error)
{
    // The slot is emptied first because resuming can run the caller's code at once, and that code
    // may start a new Apple request.
    const std::shared_ptr<AppleContinuation> continuation = std::exchange(m_appleContinuation, nullptr);
    if (!continuation)
        return;
    continuation->token = std::move(token);
    continuation->error = std::move(error);
    continuation->isResumed = true;
    // The result is in place before the waiter runs and reads it. There is no waiter when the
    // answer came before the coroutine suspended; isResumed then lets it carry on.
    if (continuation->waiter)
        continuation->waiter.resume();
}

std::optional<QuorvaneAccountProviderProfile> NativeSignInIdentityTokenAdapter::appleProfile(
    const AppleIDCredential &credential)
{
    std::optional<QString> name;
    if (credential.fullName) {
        QStringList parts;
        // Blank parts are dropped before joining: " A " and "B" give "A B", while " A " and " "
        // give "A". If both are blank, the name is empty rather than none.
        for (const auto *part : {&credential.fullName->givenName, &credential.fullName->familyName}) {
            if (*part && !(*part)->trimmed().isEmpty())
                parts.append((*part)->trimmed());
        }
        name = parts.join(u' ').trimmed();
    }
    const std::optional<QString> email = trimmedOrNone(credential.email);
    if (name && !name->isEmpty())
        return QuorvaneAccountProviderProfile {name, email, std::nullopt};
    // An email alone is enough for a profile, whose name is then empty or none. With neither there
    // is no profile.
    if (email && !email->isEmpty())
        return QuorvaneAccountProviderProfile {name, email, std::nullopt};
    return std::nullopt;
}

std::optional<QuorvaneAccountProviderProfile> NativeSignInIdentityTokenAdapter::googleProfile(
    const GoogleSignInUser &user)
{
    if (!user.profile)
        return std::nullopt;
    std::optional<QString> image;
    // The address source is a function that may be empty, so it is tested before being called,
    // here for a 200-pixel image.
    if (user.profile->hasImage && user.profile->imageURL)
        image = user.profile->imageURL(200).toString(QUrl::FullyEncoded);
    return QuorvaneAccountProviderProfile {user.profile->name, user.profile->email, image};
}

QCoro::Task<QuorvaneAccountIDToken> NativeSignInIdentityTokenAdapter::googleIDToken(CancellationToken token)
{
    assertMainThread();
    // Checked before the window, so a build without configuration reports that error even when no
    // window is open.
    const std::optional<QuorvaneGoogleConfiguration> configuration = m_googleConfiguration();
    if (!configuration)
        throw adapterError(u"google_configuration_missing", u"Google sign-in is not configured for this build");
    QWindow *window = m_presentingWindow();
    if (!window)
        throw adapterError(u"google_presentation_missing", u"Google sign-in needs an active window");
    m_google->configure(configuration->nativeClientID, configuration->webClientID);
    // This copy keeps the client alive through the await. Nothing after it uses a member, so the
    // adapter may be destroyed meanwhile.
    const std::shared_ptr<GoogleSignInClient> google = m_google;
    std::optional<GoogleSignInUser> user;
    std::exception_ptr failure;
    try {
        user = co_await google->signIn(window, token);
    } catch (const GoogleSignInError &error) {
        // Code -5 becomes CancelledError; other failures are kept as they are and rethrown after
        // the handlers.
        failure = error.errorCode() == GoogleSignInError::cancelledCode ? std::make_exception_ptr(CancelledError())
                                                                        : std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    if (!user)
        throw adapterError(u"google_sign_in_missing_result", u"Google sign-in did not return an account");
    if (!user->idToken)
        throw adapterError(u"google_id_token_missing", u"Google did not return an ID token");
    QuorvaneAccountIDToken identity;
    identity.token = *user->idToken;
    identity.accessToken = user->accessToken;
    identity.profile = googleProfile(*user);
    logProviderProfile("google", identity.profile);
    co_return identity;
}

QWindow *NativeSignInIdentityTokenAdapter::presentationAnchor()
{
    assertMainThread();
    QWindow *window = m_presentingWindow();
    if (!window) {
        // The fallback is made once and reused. The adapter owns it, so the returned pointer must
        // not be used after the adapter is gone.
        if (!m_fallbackWindow)
            m_fallbackWindow = std::make_unique<QWindow>();
        window = m_fallbackWindow.get();
    }
    m_presentationWindow = window;
    return window;
}

QWindow *NativeSignInIdentityTokenAdapter::applicationPresentingWindow()
{
    // Without a QGuiApplication, as in a console process, there are no windows to ask for.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible())
            return window;
    }
    // The last resort may be a hidden window, since no visible one was found.
    return windows.isEmpty() ? nullptr : windows.front();
}

} // namespace quorvane
