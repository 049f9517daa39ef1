/*
 * Answers the account requests of the web API: browser sign-in, sign-out, account data, published
 * progress and push devices. A handler that takes a body decodes it first, then does its database
 * work in one transaction and builds the answer from what that gives. Handlers that act for a
 * signed-in user take the account id from the session, not from the body. Refusals leave as
 * exceptions, so a handler that returns has succeeded. The two steps of a browser sign-in are tied
 * together by the state text: the start hands it out and the redemption brings it back for a
 * session token.
 */
#include "account-endpoints.h"

#include "account/desktop-sign-ins.h"
#include "account/progress-records.h"
#include "account/sign-in-page.h"
#include "account/web-accounts.h"
#include "web-api/web-service-logging.h"

#include "foundation/logging.h"
#include "web-api/client/empty-body.h"
#include "web-api/models/acquisition-acknowledgement.h"
#include "web-api/models/quorvane-acquisition-request.h"
#include "web-api/models/quorvane-delete-account-request.h"
#include "web-api/models/quorvane-desktop-auth-redeem-request.h"
#include "web-api/models/quorvane-desktop-auth-start-data.h"
#include "web-api/models/quorvane-desktop-auth-start-request.h"
#include "web-api/models/quorvane-register-push-notification-device-request.h"
#include "web-api/models/quorvane-sign-out-request.h"
#include "web-api/models/quorvane-social-link-request.h"
#include "web-api/models/quorvane-social-sign-in-request.h"
#include "web-api/session/quorvane-desktop-auth-redeem-data.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// Longest push device token kept.
constexpr qsizetype maximumDeviceTokenLength = 512;

// Matches on the account as well as the device, so an account can remove only a row it still
// holds. If A registered token "t" and B registered it afterwards, the row is B's and a removal by
// A matches nothing. Removing a device that has no row is not an error.
void removePushDevice(
    WebServiceDatabase &database, const QString &accountID, const QuorvaneRegisterPushNotificationDeviceRequest &device)
{
    database
        .query("DELETE FROM push_devices WHERE platform = ?1 AND environment = ?2 AND token = ?3 AND account_id = ?4",
            rawValue(device.platform), rawValue(device.environment), device.token, accountID)
        .run();
}

// Throws unless the token has 1 to 512 UTF-16 units: 512 passes, while 0 and 513 are refused. The
// number in the message is written out by hand and has to follow `maximumDeviceTokenLength` when
// that changes.
void requireDeviceToken(const QuorvaneRegisterPushNotificationDeviceRequest &device)
{
    if (device.token.isEmpty() || device.token.size() > maximumDeviceTokenLength)
        throw WebServiceRefusal::invalidRequest(u"token must be 1 to 512 characters"_s);
}

// Throws the 429 refusal when the limit does not admit a call at `now`. The limit is given the
// time and nothing about the caller, so all callers of a route draw on the same one. Starting and
// redeeming have a limit each, so using up one does not block the other.
void requireWithin(WebRateLimit &limit, Date now)
{
    if (!limit.admit(now))
        throw WebServiceRefusal(429, u"rate_limited"_s, u"too many sign-in attempts; try again in a minute"_s);
}

} // namespace

AccountEndpoints::AccountEndpoints(WebServiceContext &context)
    : m_context(context)
{
}

// The handlers capture `this`, so this object must outlive every use of the routes. Two pairs of
// routes share a handler and differ only in the flag passed: sign-in and link, and registering and
// removing a push device.
void AccountEndpoints::install(WebServiceRoutes &routes)
{
    routes.post(R"(/api/v1/account/sign-in/social)",
        [this](const WebServiceRequest &request) { return refuseIdentityToken(request, false); });
    routes.post(R"(/api/v1/account/link/social)",
        [this](const WebServiceRequest &request) { return refuseIdentityToken(request, true); });
    routes.post(R"(/api/v1/account/desktop-auth/start)",
        [this](const WebServiceRequest &request) { return startDesktopSignIn(request); });
    routes.post(R"(/api/v1/account/desktop-auth/redeem)",
        [this](const WebServiceRequest &request) { return redeemDesktopSignIn(request); });
    routes.post(R"(/api/v1/account/sign-out)", [this](const WebServiceRequest &request) { return signOut(request); });
    routes.post(R"(/api/v1/account/acquisition)",
        [this](const WebServiceRequest &request) { return recordAcquisition(request); });
    routes.remove(R"(/api/v1/account)", [this](const WebServiceRequest &request) { return deleteAccount(request); });
    routes.get(R"(/api/v1/account/me)", [this](const WebServiceRequest &request) { return currentAccount(request); });
    routes.put(
        R"(/api/v1/account/streak)", [this](const WebServiceRequest &request) { return publishStreak(request); });
    routes.put(
        R"(/api/v1/account/xp)", [this](const WebServiceRequest &request) { return publishXPProjection(request); });
    routes.put(R"(/api/v1/account/push-notification-device)",
        [this](const WebServiceRequest &request) { return registerPushDevice(request, true); });
    routes.remove(R"(/api/v1/account/push-notification-device)",
        [this](const WebServiceRequest &request) { return registerPushDevice(request, false); });
}

// Ends in an exception on every path, in spite of its return type. The order decides which one the
// caller sees: an unreadable body first, then for a link a missing session, and the 422 only when
// those checks have passed.
WebServiceAnswer AccountEndpoints::refuseIdentityToken(const WebServiceRequest &request, bool isLink)
{
    // Read like any other request, so that malformed input is told apart from the refusal.
    if (isLink) {
        (void)request.body<QuorvaneSocialLinkRequest>();
        // A link is made from within an account, so a caller without a session is told that and
        // not that the token cannot be verified. The session itself is not used further.
        m_context.database.transaction([&](WebServiceDatabase &database) {
            (void)WebAccounts::requireSession(database, request, m_context.clock.now());
        });
    } else {
        (void)request.body<QuorvaneSocialSignInRequest>();
    }
    // Accepting a token nobody can verify would let anyone sign in as anyone.
    throw WebServiceRefusal(422, u"identity_token_unverifiable"_s,
        u"this service cannot verify Apple or Google identity tokens; sign in through the browser"_s);
}

WebServiceAnswer AccountEndpoints::startDesktopSignIn(const WebServiceRequest &request)
{
    const auto body = request.body<QuorvaneDesktopAuthStartRequest>();
    const Date now = m_context.clock.now();
    // Comes after the decoding, so a body that cannot be read does not reach the limit, and before
    // the transaction, so a refused call does no database work.
    requireWithin(m_signInStarts, now);
    const QString state = m_context.database.transaction([&](WebServiceDatabase &database) {
        // Stays empty unless the operation is a link. A link needs a session, and its account id
        // is stored with the started sign-in; any other operation can be started by a caller who
        // is not signed in.
        std::optional<QString> requester;
        if (body.operation == QuorvaneDesktopAuthOperation::Link)
            requester = WebAccounts::requireSession(database, request, now).accountID;
        return DesktopSignIns::start(database, body.provider, body.operation, requester, now);
    });
    logInfo(lcWebService(), "desktop_sign_in_started",
        {{"provider", rawValue(body.provider)}, {"operation", rawValue(body.operation)}});
    // The address is origin, page path and state joined: with the state "abc" it ends in
    // "?state=abc". The expiry is counted from the same `now` that `start` was given, so a second
    // reading of the clock cannot make the two disagree.
    return WebServiceAnswer::success(QuorvaneDesktopAuthStartData {.state = state,
        .authorizationURL = m_context.origin + QLatin1StringView(SignInPage::path) + u"?state="_s + state,
        .expiresAt = now.addingSeconds(DesktopSignIns::lifetime)});
}

// Turns a sign-in begun by `startDesktopSignIn` into a session. No session is required here, since
// the state in the body is what identifies the sign-in.
WebServiceAnswer AccountEndpoints::redeemDesktopSignIn(const WebServiceRequest &request)
{
    const auto body = request.body<QuorvaneDesktopAuthRedeemRequest>();
    const Date now = m_context.clock.now();
    requireWithin(m_redemptions, now);
    // Declared outside the transaction because the Set-Cookie header below needs the token after
    // the lambda has returned.
    QString token;
    QuorvaneDesktopAuthRedeemData data = m_context.database.transaction([&](WebServiceDatabase &database) {
        // Redeeming, opening the session and reading the account share one transaction, so a
        // failure in a later step does not use up the sign-in. The lines below dereference
        // `accountID` and `chosenProvider` unchecked and so rely on `redeem` returning only
        // sign-ins that have both.
        const DesktopSignIn signIn = DesktopSignIns::redeem(database, body.state, now);
        token = WebAccounts::startSession(database, *signIn.accountID, *signIn.chosenProvider, now);
        QuorvaneDesktopAuthRedeemData redeemed;
        redeemed.account = WebAccounts::meData(database, *signIn.accountID, signIn.chosenProvider, signIn.isNewAccount);
        // This is the value of a Cookie request header, just name=token, whereas the Set-Cookie
        // value comes from `sessionCookie`. The app gets the token from the body and a
        // cookie-keeping client from the header. `installationID` and `cachedAccount` stay absent
        // in this snapshot.
        redeemed.session.cookieHeader = QLatin1StringView(WebServiceRequest::sessionCookieName) + u'=' + token;
        redeemed.session.accountID = signIn.accountID;
        return redeemed;
    });
    // Logged once the transaction has returned, so a failed redemption leaves no such line. The
    // line names the account and leaves out the token, which would open the session to whoever
    // reads the log.
    logInfo(lcWebService(), "desktop_sign_in_redeemed", {{"account", data.account.user.id}});
    WebServiceAnswer answer = WebServiceAnswer::success(data);
    answer.addHeader("Set-Cookie", WebAccounts::sessionCookie(token));
    return answer;
}

WebServiceAnswer AccountEndpoints::signOut(const WebServiceRequest &request)
{
    const auto body = request.body<QuorvaneSignOutRequest>();
    m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        // The device is optional; without one its registration stays. Removal and the end of the
        // session share the transaction, so a failure cannot leave the user signed out with the
        // device still registered.
        if (body.pushNotificationDevice)
            removePushDevice(database, session.accountID, *body.pushNotificationDevice);
        WebAccounts::endSession(database, session.tokenDigest);
    });
    WebServiceAnswer answer = WebServiceAnswer::success(EmptyBody {});
    answer.addHeader("Set-Cookie", WebAccounts::clearedSessionCookie());
    return answer;
}

// Keeps one acquisition per account: a second report replaces the body and time of the first. The
// upsert needs a unique key on `account_id`.
WebServiceAnswer AccountEndpoints::recordAcquisition(const WebServiceRequest &request)
{
    const auto body = request.body<QuorvaneAcquisitionRequest>();
    const Date now = m_context.clock.now();
    m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, now);
        // Encodes the decoded request again, so the stored text has the form of the app client's
        // encoder and not the bytes that arrived.
        const QString text = QString::fromStdString(dumpJson(QuorvaneAccountAPIClient::encoder().encodeToJson(body)));
        database
            .query("INSERT INTO acquisitions (account_id, body, recorded_at) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (account_id) DO UPDATE SET body = excluded.body, recorded_at = excluded.recorded_at",
                session.accountID, text, now)
            .run();
    });
    return WebServiceAnswer::success(AcquisitionAcknowledgement {.recorded = true});
}

// The body is decoded only so that a malformed request is refused before anything is deleted; its
// content is not used.
WebServiceAnswer AccountEndpoints::deleteAccount(const WebServiceRequest &request)
{
    // Apple's re-authentication is the provider's business; this service never asks for it.
    (void)request.body<QuorvaneDeleteAccountRequest>();
    const Date now = m_context.clock.now();
    // The account and the session that asked for its deletion go in one transaction. The id is
    // handed out because the log line needs it after the session is gone.
    const QString accountID = m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, now);
        WebAccounts::deleteAccount(database, session.accountID, now);
        WebAccounts::endSession(database, session.tokenDigest);
        return session.accountID;
    });
    logInfo(lcWebService(), "account_deleted", {{"account", accountID}});
    WebServiceAnswer answer = WebServiceAnswer::success(EmptyBody {});
    answer.addHeader("Set-Cookie", WebAccounts::clearedSessionCookie());
    return answer;
}

WebServiceAnswer AccountEndpoints::currentAccount(const WebServiceRequest &request)
{
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        // The provider is the one this session was opened with. The last argument is the
        // new-account flag, which only a redemption can set; reading the account later reports
        // false.
        return WebAccounts::meData(database, session.accountID, session.provider, false);
    }));
}

WebServiceAnswer AccountEndpoints::publishStreak(const WebServiceRequest &request)
{
    const auto body = request.body<QuorvanePublishStreakRequest>();
    // Runs before the session is looked up, so values out of range are refused without database
    // work, and a signed-out caller who sends them hears about the values first.
    ProgressRecords::validate(body);
    m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        (void)ProgressRecords::publishStreak(database, session.accountID, body);
    });
    // The result of publishing is discarded above, so the caller gets the same empty success
    // whatever it was.
    return WebServiceAnswer::success(EmptyBody {});
}

WebServiceAnswer AccountEndpoints::publishXPProjection(const WebServiceRequest &request)
{
    const auto body = request.body<QuorvanePublishXPProjectionRequest>();
    // Same order as `publishStreak`: the values are checked first, then the session, then the
    // record is written.
    ProgressRecords::validate(body);
    m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        (void)ProgressRecords::publishXPProjection(database, session.accountID, body);
    });
    return WebServiceAnswer::success(EmptyBody {});
}

// Serves both the PUT and the DELETE route, which take the same body; `isRegistering` picks
// between them. The token length is checked for a removal too.
WebServiceAnswer AccountEndpoints::registerPushDevice(const WebServiceRequest &request, bool isRegistering)
{
    const auto body = request.body<QuorvaneRegisterPushNotificationDeviceRequest>();
    requireDeviceToken(body);
    const Date now = m_context.clock.now();
    m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, now);
        if (!isRegistering) {
            removePushDevice(database, session.accountID, body);
            // Leaves only the lambda, so the removal is still committed and answered with success,
            // also when no row matched.
            return;
        }
        // A device belongs to the account that registered it last.
        database
            .query("INSERT INTO push_devices (platform, environment, token, account_id, registered_at) "
                   "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (platform, environment, token) DO UPDATE SET "
                   "account_id = excluded.account_id, registered_at = excluded.registered_at",
                rawValue(body.platform), rawValue(body.environment), body.token, session.accountID, now)
            .run();
    });
    return WebServiceAnswer::success(EmptyBody {});
}

} // namespace quorvane
