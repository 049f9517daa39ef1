/*
 * Runs a browser sign-in as a chain: start the attempt on the server, check the page address, wait
 * for the callback text, check it, then redeem the state. The waiting coroutine and the callback
 * meet in a shared Attempt, to which the coroutine and m_attempt each hold a reference. Whatever
 * ends the wait early cancels the attempt's wake token. Once the browser has opened or the sleep
 * has ended, the service may be gone or hold a newer attempt, so the coroutine compares m_attempt
 * with its own before touching it.
 */
#include "desktop-account-auth-service.h"

#include "account/account-logging.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "web-api/hosts/quorvane-origin.h"
#include "web-api/models/quorvane-desktop-auth-callback.h"
#include "web-api/quorvane-uri-components.h"

#include <QPointer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QuorvaneAPIError signInFailure(QString code)
{
    return {std::move(code), u"Sign-in didn’t finish. Try again."_s};
}

/// The page the server names must be a web page: anything else would hand the desktop an arbitrary program to
/// start. Plain http is allowed only on loopback, where development servers run.
std::optional<QUrl> authorizationPage(const QString &text)
{
    // Strict parsing rejects malformed text instead of repairing it. QUrl lower-cases the scheme,
    // so the comparisons below also accept "HTTPS".
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() == u"https"_s || (url.scheme() == u"http"_s && QuorvaneOrigin::isLoopbackHost(url.host())))
        return url;
    return std::nullopt;
}

/// Scheme, host and path exactly as the website writes them, before the callback's own reading.
bool isExactCallbackAddress(const QString &text)
{
    const auto components = QuorvaneURIComponents::parse(text);
    return components && components->scheme == u"quorvane"_s && components->host == u"auth"_s
        && components->path == u"/account"_s;
}

} // namespace

struct DesktopAccountAuthService::Attempt {
    // Names this attempt; a callback whose "state" differs is not taken for it.
    QString state;
    /// Cancelled when the attempt ends early: callback, the user giving up, the caller's token, a newer attempt.
    CancellationToken wake;
    // Set only by handleCallbackURL. If it is still empty when the sleep ends, the attempt timed
    // out or was cancelled.
    std::optional<QString> callbackURL;
};

DesktopAccountAuthService::DesktopAccountAuthService(std::shared_ptr<WebBrowserLauncher> browser,
    std::shared_ptr<Scheduler> scheduler, std::shared_ptr<DesktopAccountAuthCallbackRunner> callbackRunner,
    QObject *parent)
    : QObject(parent)
    , m_browser(std::move(browser))
    , m_scheduler(std::move(scheduler))
    , m_callbackRunner(std::move(callbackRunner))
{
}

DesktopAccountAuthService::~DesktopAccountAuthService()
{
    // Ends the sleep, so a waiting sign-in throws CancelledError instead of lasting until the
    // timeout.
    if (m_attempt)
        m_attempt->wake.cancel();
}

bool DesktopAccountAuthService::isWaitingForCallback() const
{
    return m_attempt != nullptr;
}

QCoro::Task<QuorvaneAccountMeData> DesktopAccountAuthService::authenticate(QuorvaneAccountProvider provider,
    QuorvaneDesktopAuthOperation operation, QuorvaneAccountService service,
    std::optional<QuorvaneAccountSessionSnapshot> snapshot, CancellationToken token)
{
    assertMainThread();
    QPointer self {this};
    // The snapshot is settled once here, so the start and the redeem call use the same one even if
    // the stored session changes while the browser is open.
    if (!snapshot) {
        snapshot = co_await service.sessionStore()->load();
        token.throwIfCancelled();
    }
    const QuorvaneDesktopAuthStartData start = co_await service.startDesktopAuth(provider, operation, snapshot, token);
    token.throwIfCancelled();
    const std::optional<QUrl> page = authorizationPage(start.authorizationURL);
    if (!page)
        throw signInFailure(u"invalid_response"_s);
    // The next step is a member call, which must not run on a service destroyed during the awaits
    // above.
    if (!self)
        throw CancelledError {};

    logInfo(lcAccount(), "desktop_auth_started",
        {{"provider", rawValue(provider)}, {"operation", rawValue(operation)}, {"origin", logOrigin(*page)}});
    const QString callbackURL = co_await runAuthenticationSession(*page, start.state, token);
    token.throwIfCancelled();

    const std::optional<QuorvaneDesktopAuthCallback> callback
        = isExactCallbackAddress(callbackURL) ? QuorvaneDesktopAuthCallback::parse(callbackURL) : std::nullopt;
    if (!callback)
        throw signInFailure(u"invalid_response"_s);
    switch (callback->result) {
    case QuorvaneDesktopAuthCallback::Result::Success:
        // With a callback runner no state has been compared before this point, so the redeem call
        // below relies on this match.
        if (!callback->state || *callback->state != start.state)
            throw signInFailure(u"desktop_auth_state_mismatch"_s);
        break;
    case QuorvaneDesktopAuthCallback::Result::AuthError:
    case QuorvaneDesktopAuthCallback::Result::Unavailable:
        logInfo(lcAccount(), "desktop_auth_declined", {{"result", rawValue(callback->result)}});
        throw signInFailure(u"desktop_auth_failed"_s);
    }
    co_return co_await service.redeemDesktopAuth(start.state, snapshot, token);
}

QCoro::Task<QString> DesktopAccountAuthService::runAuthenticationSession(
    QUrl authorizationURL, QString state, CancellationToken token)
{
    assertMainThread();
    // The runner replaces the whole wait: m_attempt stays empty, so cancel() has nothing to end
    // and attemptTimeout does not apply. Only the caller's token reaches it.
    if (const std::shared_ptr<DesktopAccountAuthCallbackRunner> runner = m_callbackRunner)
        co_return co_await runner->run(std::move(authorizationURL), std::move(token));

    QPointer self {this};
    // Local copies of the scheduler, and of the browser below, outlive the service if it is
    // destroyed while this coroutine is suspended.
    const std::shared_ptr<Scheduler> scheduler = m_scheduler;
    const auto attempt = std::make_shared<Attempt>();
    attempt->state = std::move(state);
    if (m_attempt) {
        // One browser sign-in at a time: the older attempt ends as if the user had given up on it.
        m_attempt->wake.cancel();
        m_attempt.reset();
    }
    m_attempt = attempt;
    Q_EMIT waitingForCallbackChanged();
    // Turns the caller's cancellation into the same wake that cancel() and the callback use. The
    // lambda captures the token, not the service.
    const auto forwardCancellation = token.onCancel([wake = attempt->wake] { wake.cancel(); });

    const std::shared_ptr<WebBrowserLauncher> browser = m_browser;
    const bool opened = co_await browser->open(authorizationURL);
    // A failed launch counts only while this attempt is current. If it has already ended, its wake
    // is cancelled and the code after the sleep decides the outcome.
    if (!opened && self && self->m_attempt == attempt) {
        logWarning(lcAccount(), "desktop_auth_browser_unavailable", {{"origin", logOrigin(authorizationURL)}});
        self->endAttempt();
        throw signInFailure(u"desktop_auth_session_unavailable"_s);
    }

    bool hasTimedOut = false;
    try {
        co_await scheduler->sleep(attemptTimeout, attempt->wake);
        hasTimedOut = true;
    } catch (const CancelledError &) {
    }
    // A timeout or the caller's token leaves the attempt in place, so it is removed here. After a
    // callback or cancel() it is already gone, and a newer one may stand in its place.
    if (self && self->m_attempt == attempt)
        self->endAttempt();

    // Checked before the timeout, so a callback stored just as the sleep runs out still wins.
    if (attempt->callbackURL)
        co_return std::move(*attempt->callbackURL);
    if (hasTimedOut) {
        logWarning(lcAccount(), "desktop_auth_timed_out");
        throw signInFailure(u"desktop_auth_timed_out"_s);
    }
    logInfo(lcAccount(), "desktop_auth_cancelled");
    throw CancelledError {};
}

bool DesktopAccountAuthService::handleCallbackURL(const QString &url)
{
    assertMainThread();
    if (!m_attempt) {
        logInfo(lcAccount(), "desktop_auth_callback_ignored", {{"reason", "no_attempt"}});
        return false;
    }
    // The query is split while still encoded and the value decoded afterwards, so an encoded "&"
    // inside a value does not cut it: "a%26b" is compared as "a&b".
    const QUrlQuery query(QUrl(url).query(QUrl::FullyEncoded));
    if (query.hasQueryItem(u"state"_s) && query.queryItemValue(u"state"_s, QUrl::FullyDecoded) != m_attempt->state) {
        logWarning(lcAccount(), "desktop_auth_callback_ignored", {{"reason", "other_attempt"}});
        return false;
    }
    const std::shared_ptr<Attempt> attempt = m_attempt;
    // The URL is stored and the attempt dropped before the wake, so the coroutine finds both done
    // whenever it resumes. The local reference keeps the attempt alive after endAttempt.
    attempt->callbackURL = url;
    endAttempt();
    attempt->wake.cancel();
    return true;
}

void DesktopAccountAuthService::cancel()
{
    assertMainThread();
    if (!m_attempt)
        return;
    const std::shared_ptr<Attempt> attempt = m_attempt;
    endAttempt();
    // No callback URL was stored, so the woken coroutine ends with CancelledError.
    attempt->wake.cancel();
}

void DesktopAccountAuthService::endAttempt()
{
    if (!m_attempt)
        return;
    m_attempt.reset();
    Q_EMIT waitingForCallbackChanged();
}

} // namespace quorvane
