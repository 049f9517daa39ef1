/*
 * Runs the account operations against the web API and keeps the stored session in step with the
 * answers. Operations that sign in or out share one path: build a request, send it, decode the
 * answer where its data is needed, then replace the stored snapshot only while it still equals the
 * session that the answer belongs to. A session that changed meanwhile is left alone and the save
 * is refused with `account_session_changed`. Streak, XP, push device, partner-code and acquisition
 * calls use the same client but store no session here.
 */
#include "quorvane-account-service.h"

#include "account/account-logging.h"
#include "account/acquisition/quorvane-acquisition-observation.h"
#include "defaults/user-defaults.h"
#include "foundation/logging.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"
#include "web-api/models/quorvane-desktop-auth-redeem-request.h"
#include "web-api/models/quorvane-desktop-auth-start-request.h"
#include "web-api/models/quorvane-social-link-request.h"
#include "web-api/models/quorvane-social-sign-in-request.h"
#include "web-api/session/quorvane-desktop-auth-redeem-data.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Thrown when the conditional save did not store, which means that another flow replaced the
// session while this one waited for its answer.
QuorvaneAPIError completionRefused()
{
    return {u"account_session_changed"_s, u"the user session changed before completion"_s};
}

/// The answer of a partner-code check.
struct PartnerCodeValidation {
    bool validated = false;
};

void from_json(const Json &json, PartnerCodeValidation &validation)
{
    requireObject(json);
    validation.validated = decode<bool>(json, "validated");
}

// Registering and unregistering both build their device here, so the same token, platform and
// environment describe the same device in both calls.
QuorvaneRegisterPushNotificationDeviceRequest pushDevice(
    QString deviceToken, QuorvaneAccountAPIPlatform platform, QuorvanePushNotificationEnvironment environment)
{
    QuorvaneRegisterPushNotificationDeviceRequest device;
    device.platform = platform;
    device.environment = environment;
    device.token = std::move(deviceToken);
    return device;
}

} // namespace

// The store and the token service are shared pointers, so the copies of the service that the
// coroutines hold all work on the same two objects.
QuorvaneAccountService::QuorvaneAccountService(QuorvaneAccountAPIClient apiClient,
    std::shared_ptr<QuorvaneAccountSessionStore> sessionStore,
    std::shared_ptr<QuorvaneAccountProviderTokenService> tokenService)
    : m_apiClient(std::move(apiClient))
    , m_sessionStore(std::move(sessionStore))
    , m_tokenService(std::move(tokenService))
{
}

// Starts from an empty snapshot, so nothing of an earlier account is carried over. The cookie and
// installation id come from the session that answered, and the account id and cached account are
// set from the same data, which `runCachedAccount` later checks for agreement.
QuorvaneAccountSessionSnapshot QuorvaneAccountService::signedInSnapshot(
    const QuorvaneAccountMeData &account, const QuorvaneAccountSessionSnapshot &answeringSession)
{
    QuorvaneAccountSessionSnapshot snapshot;
    snapshot.cookieHeader = answeringSession.cookieHeader;
    snapshot.installationID = answeringSession.installationID;
    snapshot.accountID = account.user.id;
    snapshot.cachedAccount = account;
    return snapshot;
}

// Only the installation id survives a sign-out. The cookie, account id and cached account stay at
// their empty defaults.
QuorvaneAccountSessionSnapshot QuorvaneAccountService::signedOutSnapshot(
    const QuorvaneAccountSessionSnapshot &answeringSession)
{
    QuorvaneAccountSessionSnapshot snapshot;
    snapshot.installationID = answeringSession.installationID;
    return snapshot;
}

// Entry points: each hands a copy of the service to its coroutine, so the caller's value may go away meanwhile.

QCoro::Task<QuorvaneAccountMeData> QuorvaneAccountService::signIn(
    QuorvaneAccountProvider provider, CancellationToken token) const
{
    return runSignIn(*this, provider, std::move(token));
}

QCoro::Task<QuorvaneAccountMeData> QuorvaneAccountService::link(QuorvaneAccountProvider provider,
    std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token) const
{
    return runLink(*this, provider, std::move(expectedSession), std::move(token));
}

QCoro::Task<QuorvaneDesktopAuthStartData> QuorvaneAccountService::startDesktopAuth(QuorvaneAccountProvider provider,
    QuorvaneDesktopAuthOperation operation, std::optional<QuorvaneAccountSessionSnapshot> expectedSession,
    CancellationToken token) const
{
    return runStartDesktopAuth(*this, provider, operation, std::move(expectedSession), std::move(token));
}

QCoro::Task<QuorvaneAccountMeData> QuorvaneAccountService::redeemDesktopAuth(
    QString state, std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token) const
{
    return runRedeemDesktopAuth(*this, std::move(state), std::move(expectedSession), std::move(token));
}

QCoro::Task<QuorvaneAccountMeData> QuorvaneAccountService::fetchCurrentAccount(CancellationToken token) const
{
    return runFetchCurrentAccount(*this, std::move(token));
}

QCoro::Task<> QuorvaneAccountService::signOut(QuorvaneSignOutRequest request, CancellationToken token) const
{
    return runSignOut(*this, std::move(request), std::move(token));
}

QCoro::Task<QuorvaneAccountDeletionResult> QuorvaneAccountService::deleteAccount(QuorvaneDeleteAccountRequest request,
    std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token) const
{
    return runDeleteAccount(*this, std::move(request), std::move(expectedSession), std::move(token));
}

QCoro::Task<QuorvaneAccountDeletionResult> QuorvaneAccountService::deleteCurrentAccount(CancellationToken token) const
{
    return runDeleteCurrentAccount(*this, std::move(token));
}

QCoro::Task<bool> QuorvaneAccountService::clearLocalSessionIfAccount(std::optional<QString> accountID) const
{
    return runClearLocalSessionIfAccount(*this, std::move(accountID));
}

QCoro::Task<> QuorvaneAccountService::clearLocalSession() const
{
    return runClearLocalSession(*this);
}

QCoro::Task<std::optional<QuorvaneAccountMeData>> QuorvaneAccountService::cachedAccount() const
{
    return runCachedAccount(*this);
}

QCoro::Task<QuorvaneAccountSessionSnapshot> QuorvaneAccountService::loadSession() const
{
    // Passes on the store's own task instead of starting a coroutine with a copy of the service.
    return m_sessionStore->load();
}

QCoro::Task<std::optional<QString>> QuorvaneAccountService::storedAccountID() const
{
    return runStoredAccountID(*this);
}

QCoro::Task<> QuorvaneAccountService::clearStoredSession() const
{
    // Goes further than `clearLocalSession`: the store becomes empty, so the installation id is
    // lost too, and no comparison with an earlier snapshot is made.
    return m_sessionStore->clear();
}

QCoro::Task<bool> QuorvaneAccountService::reconcileInstallation(std::reference_wrapper<UserDefaults> defaults,
    QString versionKey, QString fingerprintKey, std::optional<QString> expectedUpdateVersionKey, QString version,
    QString fingerprint) const
{
    return m_sessionStore->reconcileInstallation(defaults, std::move(versionKey), std::move(fingerprintKey),
        std::move(expectedUpdateVersionKey), std::move(version), std::move(fingerprint));
}

// The operations.

QCoro::Task<bool> QuorvaneAccountService::publishStreak(QuorvaneRuntimeSummary summary,
    QuorvaneAccountAPIPlatform platform, Date updatedAt, QString expectedAccountID, CancellationToken token) const
{
    return runPublishStreak(
        *this, std::move(summary), platform, updatedAt, std::move(expectedAccountID), std::move(token));
}

QCoro::Task<> QuorvaneAccountService::publishXPProjection(
    QuorvaneXPProjection projection, Date updatedAt, QString expectedAccountID, CancellationToken token) const
{
    return runPublishXPProjection(
        *this, std::move(projection), updatedAt, std::move(expectedAccountID), std::move(token));
}

QCoro::Task<> QuorvaneAccountService::registerPushNotificationDevice(QString deviceToken,
    QuorvaneAccountAPIPlatform platform, QuorvanePushNotificationEnvironment environment, CancellationToken token) const
{
    // The token is copied into both places. Arguments are evaluated in no fixed order, so moving
    // it into one could leave the other with a moved-from token.
    return sendIgnoringAnswer(m_apiClient,
        m_apiClient.makeRegisterPushNotificationDeviceRequest(
            pushDevice(std::move(deviceToken), platform, environment), token),
        std::nullopt, token);
}

QCoro::Task<> QuorvaneAccountService::unregisterPushNotificationDevice(QString deviceToken,
    QuorvaneAccountAPIPlatform platform, QuorvanePushNotificationEnvironment environment, CancellationToken token) const
{
    // The empty account id tells `sendIgnoringAnswer` that the caller names no particular account
    // for this call.
    return sendIgnoringAnswer(m_apiClient,
        m_apiClient.makeUnregisterPushNotificationDeviceRequest(
            pushDevice(std::move(deviceToken), platform, environment), token),
        std::nullopt, token);
}

QCoro::Task<> QuorvaneAccountService::validatePartnerCode(QString code, CancellationToken token) const
{
    return runValidatePartnerCode(*this, std::move(code), std::move(token));
}

std::optional<QuorvanePublishStreakRequest> QuorvaneAccountService::makePublishStreakRequest(
    const QuorvaneRuntimeSummary &summary, QuorvaneAccountAPIPlatform platform, Date updatedAt)
{
    return QuorvanePublishStreakRequest::fromRuntimeSummary(summary, platform, updatedAt);
}

QCoro::Task<> QuorvaneAccountService::recordAcquisition(QString accountID, QuorvanePlatform platform,
    std::optional<Date> firstObservedLaunch, bool analyticsEnabled, std::reference_wrapper<UserDefaults> defaults,
    CancellationToken token) const
{
    // The defaults travel as a reference, not a copy, and are read inside the coroutine, so they
    // must outlive the returned task.
    return runRecordAcquisition(
        *this, std::move(accountID), platform, firstObservedLaunch, analyticsEnabled, defaults, std::move(token));
}

QCoro::Task<> QuorvaneAccountService::syncAcquisition(std::optional<QString> accountID, QuorvanePlatform platform,
    std::reference_wrapper<UserDefaults> defaults, CancellationToken token) const
{
    return runSyncAcquisition(*this, std::move(accountID), platform, defaults, std::move(token));
}

Json QuorvaneAccountService::accountabilityPartnerBody(const std::optional<QString> &partnerUserID)
{
    // The key is always sent: null is how the web API is told to clear the partner.
    Json body = Json::object();
    body["partnerUserId"] = partnerUserID ? Json(partnerUserID->toStdString()) : Json(nullptr);
    return body;
}

QCoro::Task<QuorvaneAccountMeData> QuorvaneAccountService::runSignIn(
    Service service, QuorvaneAccountProvider provider, CancellationToken token)
{
    const QuorvaneAccountSessionSnapshot loaded = co_await service.m_sessionStore->load();
    // A cancellation noticed here ends the flow before the provider's sign-in is opened.
    token.throwIfCancelled();
    QuorvaneSocialSignInRequest body;
    body.provider = provider;
    body.idToken = co_await service.m_tokenService->identityToken(provider, token);
    token.throwIfCancelled();
    body.platform = QuorvanePlatform::Macos;
    // The session read before the token request is expected, so a sign-out while the user was busy with the
    // provider stops the call before it reaches the server.
    QuorvaneAccountAPIRequest request = co_await service.m_apiClient.makeSocialSignInRequest(body, loaded, token);
    const QuorvaneOwnedAccountResponse response = co_await sendExpectingSuccess(service, std::move(request), token);
    // Decoding comes before storing: if the answer's data cannot be decoded and this throws, the
    // stored session is still the old one.
    QuorvaneAccountMeData account = QuorvaneAccountAPIClient::decodeData<QuorvaneAccountMeData>(response.data);
    // The last cancellation check was in `sendExpectingSuccess`. From here the flow finishes its
    // write, so a late cancellation does not separate the accepted answer from the stored session.
    co_await storeSignedInAccount(service, account, response.session);
    co_return account;
}

QCoro::Task<QuorvaneAccountMeData> QuorvaneAccountService::runLink(Service service, QuorvaneAccountProvider provider,
    std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token)
{
    // A session given by the caller is used as it is. Without one, the stored session is read now,
    // before the provider's sign-in, so the link stays tied to the session that was there when the
    // user started.
    if (!expectedSession) {
        expectedSession = co_await service.m_sessionStore->load();
        token.throwIfCancelled();
    }
    QuorvaneSocialLinkRequest body;
    body.provider = provider;
    body.idToken = co_await service.m_tokenService->identityToken(provider, token);
    token.throwIfCancelled();
    QuorvaneAccountAPIRequest request
        = co_await service.m_apiClient.makeSocialLinkRequest(body, std::move(expectedSession), token);
    const QuorvaneOwnedAccountResponse response = co_await sendExpectingSuccess(service, std::move(request), token);
    QuorvaneAccountMeData account = QuorvaneAccountAPIClient::decodeData<QuorvaneAccountMeData>(response.data);
    // Linking stores the account like a sign-in does, so the cached copy holds the account data
    // from this answer.
    co_await storeSignedInAccount(service, account, response.session);
    co_return account;
}

QCoro::Task<QuorvaneDesktopAuthStartData> QuorvaneAccountService::runStartDesktopAuth(Service service,
    QuorvaneAccountProvider provider, QuorvaneDesktopAuthOperation operation,
    std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token)
{
    QuorvaneDesktopAuthStartRequest body;
    body.provider = provider;
    body.operation = operation;
    QuorvaneAccountAPIRequest request
        = co_await service.m_apiClient.makeDesktopAuthStartRequest(body, std::move(expectedSession), token);
    // The answer's data goes back to the caller and nothing is stored. In the desktop flow,
    // `runRedeemDesktopAuth` is the step that writes the session.
    const QuorvaneOwnedAccountResponse response = co_await sendExpectingSuccess(service, std::move(request), token);
    co_return QuorvaneAccountAPIClient::decodeData<QuorvaneDesktopAuthStartData>(response.data);
}

QCoro::Task<QuorvaneAccountMeData> QuorvaneAccountService::runRedeemDesktopAuth(Service service, QString state,
    std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token)
{
    QuorvaneDesktopAuthRedeemRequest body;
    body.state = std::move(state);
    QuorvaneAccountAPIRequest request
        = co_await service.m_apiClient.makeDesktopAuthRedeemRequest(body, std::move(expectedSession), token);
    const QuorvaneOwnedAccountResponse response = co_await sendExpectingSuccess(service, std::move(request), token);
    const auto redeemed = QuorvaneAccountAPIClient::decodeData<QuorvaneDesktopAuthRedeemData>(response.data);
    // Only the redeemed cookie is taken over; this installation keeps its own id.
    QuorvaneAccountSessionSnapshot signedIn = signedInSnapshot(redeemed.account, response.session);
    signedIn.cookieHeader = redeemed.session.cookieHeader;
    co_await saveOverAnsweringSession(service, std::move(signedIn), response.session);
    co_return redeemed.account;
}

QCoro::Task<QuorvaneAccountMeData> QuorvaneAccountService::runFetchCurrentAccount(
    Service service, CancellationToken token)
{
    QuorvaneAccountAPIRequest request = co_await service.m_apiClient.makeAccountMeRequest(token);
    const QuorvaneOwnedAccountResponse response = co_await sendExpectingSuccess(service, std::move(request), token);
    QuorvaneAccountMeData account = QuorvaneAccountAPIClient::decodeData<QuorvaneAccountMeData>(response.data);
    // Fetching is also a write: the fresh account replaces the cached one, and the save is refused
    // if the session changed during the request.
    co_await storeSignedInAccount(service, account, response.session);
    co_return account;
}

QCoro::Task<> QuorvaneAccountService::runSignOut(
    Service service, QuorvaneSignOutRequest request, CancellationToken token)
{
    QuorvaneAccountAPIRequest prepared = co_await service.m_apiClient.makeSignOutRequest(std::move(request), token);
    // Sent directly and not through `sendExpectingSuccess`, which would throw on the one error
    // code that is acceptable here.
    const QuorvaneOwnedAccountResponse response
        = co_await service.m_apiClient.send(std::move(prepared), std::nullopt, token);
    // `unauthenticated` means that the server no longer accepts this session, so there is nothing
    // left to sign out of and the local part goes ahead. Another code, such as `rate_limited`, is
    // thrown and leaves the stored session as it was.
    if (response.error && response.error->code() != u"unauthenticated"_s)
        throw *response.error;
    token.throwIfCancelled();
    co_await storeSignedOut(service, response.session);
}

QCoro::Task<QuorvaneAccountDeletionResult> QuorvaneAccountService::runDeleteAccount(Service service,
    QuorvaneDeleteAccountRequest request, std::optional<QuorvaneAccountSessionSnapshot> expectedSession,
    CancellationToken token)
{
    QuorvaneAccountAPIRequest prepared
        = co_await service.m_apiClient.makeDeleteAccountRequest(std::move(request), std::move(expectedSession), token);
    const QuorvaneOwnedAccountResponse response = co_await sendExpectingSuccess(service, std::move(prepared), token);
    // The account is gone on the server from here on; a failed local write is reported, not thrown, and the
    // caller decides how to clear locally.
    bool isCleared = true;
    // A refused save counts as a failed clear as well: the `account_session_changed` error from
    // `storeSignedOut` is caught here and becomes a false result.
    try {
        co_await storeSignedOut(service, response.session);
    } catch (const Error &error) {
        isCleared = false;
        logWarning(lcAccount(), "account_deletion_local_clear_failed", {{"code", error.code()}});
    } catch (const std::exception &error) {
        isCleared = false;
        logWarning(lcAccount(), "account_deletion_local_clear_failed", {{"reason", error.what()}});
    }
    co_return QuorvaneAccountDeletionResult {isCleared};
}

QCoro::Task<QuorvaneAccountDeletionResult> QuorvaneAccountService::runDeleteCurrentAccount(
    Service service, CancellationToken token)
{
    // Both attempts below expect this one snapshot, so a deletion resumed after the Apple sign-in
    // is still tied to the session it began with.
    const QuorvaneAccountSessionSnapshot loaded = co_await service.m_sessionStore->load();
    token.throwIfCancelled();
    // C++ does not allow `co_await` inside a catch handler, so the handler only sets this flag and
    // the second attempt runs after the try block.
    bool needsAppleAuthorization = false;
    try {
        // The first attempt sends an empty request, so the user sees the Apple sign-in only if the
        // server asks for it.
        co_return co_await runDeleteAccount(service, QuorvaneDeleteAccountRequest {}, loaded, token);
    } catch (const QuorvaneAPIError &error) {
        if (error.code() != u"apple_reauthentication_required"_s)
            throw;
        needsAppleAuthorization = true;
    }
    // The try block has either returned, rethrown or set the flag, so no other way leads here.
    Q_ASSERT(needsAppleAuthorization);
    QuorvaneDeleteAccountRequest request;
    request.appleAuthorization = co_await service.m_tokenService->identityToken(QuorvaneAccountProvider::Apple, token);
    token.throwIfCancelled();
    // This attempt is outside the try block: if the server asks for authorization again, the error
    // goes to the caller and no second prompt follows.
    co_return co_await runDeleteAccount(service, std::move(request), loaded, token);
}

QCoro::Task<bool> QuorvaneAccountService::runClearLocalSessionIfAccount(
    Service service, std::optional<QString> accountID)
{
    const QuorvaneAccountSessionSnapshot loaded = co_await service.m_sessionStore->load();
    // Two empty optionals compare equal, so passing no account id matches a stored session that
    // has none, and the flow goes on to the save.
    if (loaded.accountID != accountID)
        co_return false;
    // A session that changed between the load and this save gives false, the same result as an
    // account mismatch, and not an exception.
    co_return co_await service.m_sessionStore->saveIfCurrent(signedOutSnapshot(loaded), loaded);
}

QCoro::Task<> QuorvaneAccountService::runClearLocalSession(Service service)
{
    const QuorvaneAccountSessionSnapshot loaded = co_await service.m_sessionStore->load();
    // Unlike `runClearLocalSessionIfAccount`, this throws `account_session_changed` when the
    // session was replaced after the load.
    co_await storeSignedOut(service, loaded);
}

QCoro::Task<std::optional<QuorvaneAccountMeData>> QuorvaneAccountService::runCachedAccount(Service service)
{
    const QuorvaneAccountSessionSnapshot loaded = co_await service.m_sessionStore->load();
    const bool hasCookie = loaded.cookieHeader && !loaded.cookieHeader->isEmpty();
    // The cached account is given out only with a cookie and a matching owner: an account id of
    // "a" beside a cached user "b" gives none. The presence tests stand before the dereferences
    // and must stay there.
    if (!hasCookie || !loaded.cachedAccount || !loaded.accountID || *loaded.accountID != loaded.cachedAccount->user.id)
        co_return std::nullopt;
    co_return loaded.cachedAccount;
}

QCoro::Task<std::optional<QString>> QuorvaneAccountService::runStoredAccountID(Service service)
{
    const QuorvaneAccountSessionSnapshot loaded = co_await service.m_sessionStore->load();
    // No cookie or cached account is required, so this can give an id where `runCachedAccount`
    // gives none.
    co_return loaded.accountID;
}

QCoro::Task<bool> QuorvaneAccountService::runPublishStreak(Service service, QuorvaneRuntimeSummary summary,
    QuorvaneAccountAPIPlatform platform, Date updatedAt, QString expectedAccountID, CancellationToken token)
{
    // A summary that yields no request gives false without contacting the server. True therefore
    // means that a request was sent and answered without an error.
    std::optional<QuorvanePublishStreakRequest> body = makePublishStreakRequest(summary, platform, updatedAt);
    if (!body)
        co_return false;
    // The builder refuses unless the stored session belongs to the account, so one account's progress never travels
    // under another account's cookie.
    QuorvaneAccountAPIRequest request = co_await service.m_apiClient.makePublishStreakRequest(
        std::move(*body), expectedAccountID, std::nullopt, token);
    // The account is named a second time for the send, so the builder above gets a copy of the id
    // and not the moved value.
    const QuorvaneOwnedAccountResponse response
        = co_await service.m_apiClient.send(std::move(request), expectedAccountID, token);
    if (response.error)
        throw *response.error;
    token.throwIfCancelled();
    co_return true;
}

QCoro::Task<> QuorvaneAccountService::runPublishXPProjection(Service service, QuorvaneXPProjection projection,
    Date updatedAt, QString expectedAccountID, CancellationToken token)
{
    QuorvaneAccountAPIRequest request = co_await service.m_apiClient.makePublishXPProjectionRequest(
        QuorvanePublishXPProjectionRequest::fromProjection(projection, updatedAt), expectedAccountID, std::nullopt,
        token);
    const QuorvaneOwnedAccountResponse response
        = co_await service.m_apiClient.send(std::move(request), expectedAccountID, token);
    // An error from the server is thrown before the cancellation check, so it wins when both
    // apply.
    if (response.error)
        throw *response.error;
    token.throwIfCancelled();
}

// Takes the client by value, so the coroutine keeps its own copy across its suspensions. Only the
// answer's data is ignored: a failed preparation or an error in the response still reaches the
// caller.
QCoro::Task<> QuorvaneAccountService::sendIgnoringAnswer(QuorvaneAccountAPIClient client,
    QCoro::Task<QuorvaneAccountAPIRequest> preparation, std::optional<QString> expectedAccountID,
    CancellationToken token)
{
    QuorvaneAccountAPIRequest request = co_await std::move(preparation);
    token.throwIfCancelled();
    const QuorvaneOwnedAccountResponse response
        = co_await client.send(std::move(request), std::move(expectedAccountID), token);
    if (response.error)
        throw *response.error;
    token.throwIfCancelled();
}

QCoro::Task<> QuorvaneAccountService::runValidatePartnerCode(Service service, QString code, CancellationToken token)
{
    Json body = Json::object();
    body["code"] = code.toStdString();
    const auto validation = co_await decodedAnswer<PartnerCodeValidation>(
        service.m_apiClient, service.m_apiClient.makeValidatePartnerCodeRequest(body, token), token);
    // A request can succeed and still report the code as not validated. That becomes an error
    // whose reason, `partner_code_invalid_or_expired`, selects the matching sentence for
    // `ValidatePartnerCode`.
    if (!validation.validated) {
        throw QuorvaneAPIError(u"partner_code_invalid"_s, u"the partner code is invalid or expired"_s,
            u"partner_code_invalid_or_expired"_s);
    }
}

QCoro::Task<> QuorvaneAccountService::runRecordAcquisition(Service service, QString accountID,
    QuorvanePlatform platform, std::optional<Date> firstObservedLaunch, bool analyticsEnabled,
    std::reference_wrapper<UserDefaults> defaults, CancellationToken token)
{
    // A date from the caller wins; otherwise the one observed for this account is looked up.
    // `runSyncAcquisition` passes none, so it takes the lookup.
    if (!firstObservedLaunch)
        firstObservedLaunch = QuorvaneAcquisitionObservation::firstObservedLaunchForUser(accountID, defaults.get());
    QuorvaneAcquisitionRequest body;
    body.platform = platform;
    body.firstObservedLaunchAt = firstObservedLaunch;
    body.analyticsEnabled = analyticsEnabled;
    QuorvaneAccountAPIRequest request
        = co_await service.m_apiClient.makeAcquisitionRequest(std::move(body), accountID, token);
    const QuorvaneOwnedAccountResponse response
        = co_await service.m_apiClient.send(std::move(request), accountID, token);
    if (response.error)
        throw *response.error;
    token.throwIfCancelled();
    const auto acknowledgement = QuorvaneAccountAPIClient::decodeData<AcquisitionAcknowledgement>(response.data);
    // An answer without an error is not enough: the server must also confirm the recording, or the
    // call fails as an invalid response.
    if (!acknowledgement.recorded)
        throw QuorvaneAPIError(u"invalid_response"_s, u"Acquisition was not recorded"_s);
}

QCoro::Task<> QuorvaneAccountService::runSyncAcquisition(Service service, std::optional<QString> accountID,
    QuorvanePlatform platform, std::reference_wrapper<UserDefaults> defaults, CancellationToken token)
{
    // Without an account there is nobody to report for, so nothing is sent or printed.
    if (!accountID)
        co_return;
    const bool isAnalyticsEnabled = QuorvaneAnalyticsSharing::isEnabled(defaults.get());
    bool isUnavailable = false;
    try {
        co_await runRecordAcquisition(
            service, *accountID, platform, std::nullopt, isAnalyticsEnabled, defaults, std::move(token));
    } catch (const CancelledError &) {
        // Nobody waits for a cancelled report; it is not a failure of the service.
    } catch (const std::exception &) {
        // The error stops here, so a failed report never disturbs the caller. Only the fact that
        // it failed is kept.
        isUnavailable = true;
    }
    if (isUnavailable) {
        std::fputs("acquisition_sync_unavailable\n", stdout);
        // Flushed at once, because output to a pipe or file is usually buffered and the line could
        // otherwise appear much later.
        std::fflush(stdout);
    }
}

// Names no expected account for the send. The response it returns still carries the session that
// was answered, which callers hand on as the expected value for their save.
QCoro::Task<QuorvaneOwnedAccountResponse> QuorvaneAccountService::sendExpectingSuccess(
    Service service, QuorvaneAccountAPIRequest request, CancellationToken token)
{
    QuorvaneOwnedAccountResponse response = co_await service.m_apiClient.send(std::move(request), std::nullopt, token);
    if (response.error)
        throw *response.error;
    token.throwIfCancelled();
    co_return response;
}

QCoro::Task<> QuorvaneAccountService::storeSignedInAccount(
    Service service, QuorvaneAccountMeData account, QuorvaneAccountSessionSnapshot answeringSession)
{
    // Built before the answering session is moved into the call below, since the snapshot copies
    // its cookie and installation id.
    QuorvaneAccountSessionSnapshot signedIn = signedInSnapshot(account, answeringSession);
    co_await saveOverAnsweringSession(std::move(service), std::move(signedIn), std::move(answeringSession));
}

QCoro::Task<> QuorvaneAccountService::storeSignedOut(Service service, QuorvaneAccountSessionSnapshot answeringSession)
{
    QuorvaneAccountSessionSnapshot signedOut = signedOutSnapshot(answeringSession);
    co_await saveOverAnsweringSession(std::move(service), std::move(signedOut), std::move(answeringSession));
}

// The guard shared by sign-in, linking, redeeming, fetching, sign-out and deletion. If a request
// was answered for session S1 and another flow has stored S2 meanwhile, S1 no longer matches, the
// replacement is dropped and the caller gets the error.
QCoro::Task<> QuorvaneAccountService::saveOverAnsweringSession(
    Service service, QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot answeringSession)
{
    // Awaited into a variable: g++ 12 mishandles a `co_await` inside a condition.
    const bool isSaved
        = co_await service.m_sessionStore->saveIfCurrent(std::move(replacement), std::move(answeringSession));
    if (!isSaved)
        throw completionRefused();
}

} // namespace quorvane
