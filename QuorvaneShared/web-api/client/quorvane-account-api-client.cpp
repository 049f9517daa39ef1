/*
 * Prepares the requests of the account API, sends them and keeps the stored session in step with
 * the answers. An endpoint builder fills an `Endpoint` and passes it through `makeRequest` to
 * `runPreparation`, which checks the stored session and sets the headers. `runSend` performs the
 * exchange, checks the session again, merges the answer's cookies into it and returns the body
 * with a decoded error, if there is one; `runSuccessData` turns that error into a throw. The
 * session store is the state both halves share, and it may change between them, which is why each
 * half loads it afresh.
 */
#include "quorvane-account-api-client.h"

#include "foundation/logging.h"
#include "foundation/system-clock.h"
#include "web-api/client/quorvane-account-deletion-event-center.h"
#include "web-api/client/quorvane-account-session-headers.h"
#include "web-api/quorvane-uri-components.h"
#include "web-api/web-api-logging.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QByteArrayView consentHeaderName = "X-Quorvane-Analytics-Consent";

QuorvaneAPIError invalidRequest(QString message)
{
    return {u"invalid_request"_s, std::move(message)};
}

QuorvaneAPIError sessionChanged(QString message)
{
    return {u"account_session_changed"_s, std::move(message)};
}

// Encodes each name and value on its own before the "=" and "&" are put in, and keeps the list's
// order. One item that cannot be encoded fails the whole query with the caller's message.
QString encodedQuery(const QList<std::pair<QString, QString>> &items, const QString &failureMessage)
{
    QStringList pairs;
    for (const auto &[name, value] : items) {
        const auto encodedName = percentEncoded(name, isQueryItemCharacter);
        const auto encodedValue = percentEncoded(value, isQueryItemCharacter);
        if (!encodedName || !encodedValue)
            throw invalidRequest(failureMessage);
        pairs.append(*encodedName + u'=' + *encodedValue);
    }
    return pairs.join(u'&');
}

// Both ends count, 200 and 299; a redirect status such as 304 that reaches this point is treated
// as an error.
bool isSuccessStatus(int statusCode)
{
    return statusCode >= 200 && statusCode <= 299;
}

} // namespace

// A null clock is replaced by the system clock. The transport, the session store and the consent
// function are later used without a check, so they must be set.
QuorvaneAccountAPIClient::QuorvaneAccountAPIClient(QUrl apiOrigin,
    std::shared_ptr<QuorvaneAccountAPITransport> transport, std::shared_ptr<QuorvaneAccountSessionStore> sessionStore,
    std::function<bool()> analyticsSharingEnabled, std::shared_ptr<const Clock> clock,
    QuorvaneAccountDeletionEventCenter deletionEvents)
    : m_apiOrigin(std::move(apiOrigin))
    , m_transport(std::move(transport))
    , m_sessionStore(std::move(sessionStore))
    , m_analyticsSharingEnabled(std::move(analyticsSharingEnabled))
    , m_clock(clock ? std::move(clock) : std::make_shared<SystemClock>())
    , m_deletionEvents(std::move(deletionEvents))
{
}

// The origin's own path is kept as a prefix without its outer slashes: an origin path of "/base/"
// and the path "/api/v1/account" give "/base/api/v1/account", while an origin path of "/" gives
// "/api/v1/account" alone.
QUrl QuorvaneAccountAPIClient::endpointURL(const QString &path) const
{
    // The path is joined straight onto the prefix, so its leading slash is the separator between
    // the two.
    if (!path.startsWith(u'/') || !m_apiOrigin.isValid())
        throw invalidRequest(u"request path is invalid"_s);
    QString prefix = m_apiOrigin.path(QUrl::FullyEncoded);
    while (prefix.startsWith(u'/'))
        prefix.remove(0, 1);
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    QUrl url = m_apiOrigin;
    // The path is expected in percent-encoded form. Strict mode makes QUrl reject a malformed one
    // instead of repairing it, and the validity check below turns that into an error.
    url.setPath(prefix.isEmpty() ? path : u'/' + prefix + path, QUrl::StrictMode);
    if (!url.isValid())
        throw invalidRequest(u"request url is invalid"_s);
    return url;
}

QString QuorvaneAccountAPIClient::encodePathSegment(const QString &segment)
{
    // Dot segments are removed by URL normalisation on the way to the server, so "." or ".." would address
    // another endpoint than the one being built.
    if (segment.isEmpty() || segment == u"."_s || segment == u".."_s)
        throw invalidRequest(u"path component is invalid"_s);
    const auto encoded = percentEncoded(segment, isPathSegmentCharacter);
    if (!encoded || encoded->isEmpty())
        throw invalidRequest(u"path component is invalid"_s);
    return *encoded;
}

// For callers that bring their own path. No segment or query is set, so the path is used as given
// and any variable part must already have gone through `encodePathSegment`.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::prepareRequest(QByteArray method, QString path,
    std::optional<Json> body, std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot,
    std::optional<QString> expectedAccountID, CancellationToken token) const
{
    Endpoint endpoint;
    endpoint.method = std::move(method);
    endpoint.path = std::move(path);
    endpoint.body = std::move(body);
    endpoint.expectedSnapshot = std::move(expectedSnapshot);
    endpoint.expectedAccountID = std::move(expectedAccountID);
    return makeRequest(std::move(endpoint), std::move(token));
}

// An ordinary function that copies the client into a static coroutine's arguments, where the
// coroutine frame owns it. A member coroutine would hold just `this`, which would dangle if the
// client were destroyed while the work is suspended.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeRequest(
    Endpoint endpoint, CancellationToken token) const
{
    return runPreparation(*this, std::move(endpoint), std::move(token));
}

// Checks run in a fixed order: path and URL first, then the stored session, then the query. A bad
// path therefore fails before the store is read, and a changed session is reported ahead of a bad
// query.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::runPreparation(
    QuorvaneAccountAPIClient client, Endpoint endpoint, CancellationToken token)
{
    token.throwIfCancelled();
    QString path = endpoint.path;
    // Only the segment is encoded, because the slashes in the path and the suffix must survive.
    // "/api/v1/social/links/", the segment "abc" and "/preview" give
    // "/api/v1/social/links/abc/preview". Without a segment the suffix is ignored.
    if (endpoint.pathSegment)
        path += encodePathSegment(*endpoint.pathSegment) + endpoint.pathSuffix;

    QuorvaneAccountAPIRequest request;
    request.url = client.endpointURL(path);
    request.method = endpoint.method;
    request.timeout = QuorvaneAccountAPIRequest::defaultTimeout;
    request.setHeader("Accept", "application/json");
    // Consent is fixed at this moment; a setting changed later does not alter a request that is
    // already prepared.
    request.setHeader(consentHeaderName.toByteArray(), client.m_analyticsSharingEnabled() ? "true" : "false");

    // The checks and the Cookie header below all use this one snapshot, so the cookie that goes
    // out belongs to the session that passed the checks.
    const QuorvaneAccountSessionSnapshot current = co_await client.m_sessionStore->load();
    // Cancellation may have arrived while the load was suspended, so it is tested again after the
    // wait.
    token.throwIfCancelled();
    if (endpoint.expectedSnapshot && current != *endpoint.expectedSnapshot)
        throw sessionChanged(u"the User session changed before the operation could start"_s);
    // The account IDs are compared as optionals, so a stored session without an ID also fails
    // here. A matching ID with a missing or empty cookie is refused too, as the request could not
    // prove whose it is.
    if (endpoint.expectedAccountID
        && (current.accountID != endpoint.expectedAccountID || !current.cookieHeader
            || current.cookieHeader->isEmpty()))
        throw QuorvaneAPIError(
            u"account_session_mismatch"_s, u"the authenticated session does not belong to the expected account"_s);
    QuorvaneAccountSessionHeaders::applyCookieHeader(current, request);

    // Content-Type goes out only with a body. An empty JSON object is still a body and is sent as
    // "{}".
    if (endpoint.body) {
        request.setHeader("Content-Type", "application/json");
        request.body = QByteArray::fromStdString(dumpJson(*endpoint.body));
    }

    if (endpoint.queryItems) {
        QUrl url = request.url;
        if (!url.isValid())
            throw invalidRequest(endpoint.queryFailureMessage);
        // The query text is already encoded, so strict mode is used here as well, and an invalid
        // result is reported with the endpoint's own message.
        url.setQuery(encodedQuery(*endpoint.queryItems, endpoint.queryFailureMessage), QUrl::StrictMode);
        if (!url.isValid())
            throw invalidRequest(endpoint.queryFailureMessage);
        request.url = url;
    }
    co_return request;
}

// Hands a copy of the client to the static coroutine for the same lifetime reason as
// `makeRequest`.
QCoro::Task<QuorvaneOwnedAccountResponse> QuorvaneAccountAPIClient::send(
    QuorvaneAccountAPIRequest request, std::optional<QString> expectedAccountID, CancellationToken token) const
{
    return runSend(*this, std::move(request), std::move(expectedAccountID), std::move(token));
}

// The stored session is compared with the cookie the request really carried, so nothing but the
// request has to be passed on from preparation. This happens before the status is looked at: if
// the session changed meanwhile, even a success answer ends in "account_session_changed".
QCoro::Task<QuorvaneOwnedAccountResponse> QuorvaneAccountAPIClient::runSend(QuorvaneAccountAPIClient client,
    QuorvaneAccountAPIRequest request, std::optional<QString> expectedAccountID, CancellationToken token)
{
    // The request is not moved away, because its Cookie header and URL are read again below.
    const QuorvaneAccountAPITransportResponse response = co_await client.m_transport->perform(request, token);
    token.throwIfCancelled();
    const QuorvaneAccountSessionSnapshot current = co_await client.m_sessionStore->load();
    token.throwIfCancelled();

    // An empty stored cookie header goes out as no Cookie field at all, so the two count as the same session.
    const bool cookieChanged = request.header(QuorvaneAccountSessionHeaders::cookieHeaderName)
        != QuorvaneAccountSessionHeaders::cookieHeaderValue(current);
    // Without an expected account ID, the cookie alone decides. With one, the stored ID must match
    // as well, which catches an account change that left the cookie as it was.
    if (cookieChanged || (expectedAccountID && current.accountID != expectedAccountID))
        throw sessionChanged(u"the account session changed while the request was in flight"_s);

    // Every answer's cookies count, error answers included: a server that ends a session says so in Set-Cookie.
    const QuorvaneAccountSessionSnapshot merged
        = QuorvaneAccountSessionHeaders::merge(current, response.headerFields, client.m_clock->now());
    // When the merge changes nothing, there is nothing to write and the store is left alone.
    if (merged != current) {
        // The save is conditional on the snapshot the merge started from, so a session stored in
        // the meantime is not overwritten. The server has already answered by now, so this failure
        // does not mean that the request had no effect.
        const bool isSaved = co_await client.m_sessionStore->saveIfCurrent(merged, current);
        if (!isSaved)
            throw sessionChanged(u"the account session changed while the response was being applied"_s);
    }

    std::optional<QuorvaneAPIError> error;
    // A body that cannot be decoded is replaced by a general "invalid_response" error, so the
    // failure still reaches the caller as an error in the result and not as a decoding exception.
    if (!isSuccessStatus(response.statusCode)) {
        try {
            error = decoder().decode<QuorvaneAPIErrorResponse>(response.body).error;
        } catch (const DecodingError &) {
            error = QuorvaneAPIError(u"invalid_response"_s, u"request failed with an unreadable error response"_s);
        }
    }
    // Reached only after the cookies are merged and saved; a session change found above throws
    // first, and then no event is published. The ID comes from the session before the merge, the
    // one that the request was sent for.
    if (error && error->code() == u"account_deleted"_s) {
        logInfo(lcWebApi(), "account_deletion_reported", {{"origin", logOrigin(request.url)}});
        client.m_deletionEvents.publish(current.accountID);
    }
    // The snapshot returned is the session after this answer's cookies, which can differ from the
    // one the request was sent with.
    co_return QuorvaneOwnedAccountResponse {response.body, merged, error};
}

QCoro::Task<QByteArray> QuorvaneAccountAPIClient::successData(
    QuorvaneAccountAPIRequest request, std::optional<QString> expectedAccountID, CancellationToken token) const
{
    return runSuccessData(*this, std::move(request), std::move(expectedAccountID), std::move(token));
}

// Calls `runSend` directly and moves the client into it, since this coroutine already owns a copy
// and does not need it afterwards.
QCoro::Task<QByteArray> QuorvaneAccountAPIClient::runSuccessData(QuorvaneAccountAPIClient client,
    QuorvaneAccountAPIRequest request, std::optional<QString> expectedAccountID, CancellationToken token)
{
    QuorvaneOwnedAccountResponse response
        = co_await runSend(std::move(client), std::move(request), std::move(expectedAccountID), std::move(token));
    // Thrown after `runSend` has stored the answer's cookies, so a session that the server ended
    // is recorded even though the caller sees an exception.
    if (response.error)
        throw *response.error;
    co_return std::move(response.data);
}

// The common start of the endpoint builders. Fields left unset switch off the matching step in
// `runPreparation`: no expectation means no check, and no query items leave the URL as it is.
QuorvaneAccountAPIClient::Endpoint QuorvaneAccountAPIClient::endpoint(
    QByteArray method, QString path, std::optional<Json> body)
{
    Endpoint endpoint;
    endpoint.method = std::move(method);
    endpoint.path = std::move(path);
    endpoint.body = std::move(body);
    return endpoint;
}

// The body is encoded here, outside the coroutine, so an encoding failure is thrown by the call
// itself and not through the returned task. The same holds for the other builders that take a
// body.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeSocialSignInRequest(
    QuorvaneSocialSignInRequest body, std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot,
    CancellationToken token) const
{
    Endpoint request = endpoint("POST", u"/api/v1/account/sign-in/social"_s, encoder().encodeToJson(body));
    request.expectedSnapshot = std::move(expectedSnapshot);
    return makeRequest(std::move(request), std::move(token));
}

QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeSocialLinkRequest(QuorvaneSocialLinkRequest body,
    std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot, CancellationToken token) const
{
    Endpoint request = endpoint("POST", u"/api/v1/account/link/social"_s, encoder().encodeToJson(body));
    request.expectedSnapshot = std::move(expectedSnapshot);
    return makeRequest(std::move(request), std::move(token));
}

QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeDesktopAuthStartRequest(
    QuorvaneDesktopAuthStartRequest body, std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot,
    CancellationToken token) const
{
    Endpoint request = endpoint("POST", u"/api/v1/account/desktop-auth/start"_s, encoder().encodeToJson(body));
    request.expectedSnapshot = std::move(expectedSnapshot);
    return makeRequest(std::move(request), std::move(token));
}

// Passing the snapshot that was used for the start request makes this step fail if the stored
// session changed between the two.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeDesktopAuthRedeemRequest(
    QuorvaneDesktopAuthRedeemRequest body, std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot,
    CancellationToken token) const
{
    Endpoint request = endpoint("POST", u"/api/v1/account/desktop-auth/redeem"_s, encoder().encodeToJson(body));
    request.expectedSnapshot = std::move(expectedSnapshot);
    return makeRequest(std::move(request), std::move(token));
}

// Sets no expectation, so the request is prepared for whichever session is stored when preparation
// runs.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeSignOutRequest(
    QuorvaneSignOutRequest body, CancellationToken token) const
{
    return makeRequest(endpoint("POST", u"/api/v1/account/sign-out"_s, encoder().encodeToJson(body)), std::move(token));
}

// The account ID is required here, so preparation insists on a stored session with that ID and a
// non-empty cookie.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeAcquisitionRequest(
    QuorvaneAcquisitionRequest body, QString expectedAccountID, CancellationToken token) const
{
    Endpoint request = endpoint("POST", u"/api/v1/account/acquisition"_s, encoder().encodeToJson(body));
    request.expectedAccountID = std::move(expectedAccountID);
    return makeRequest(std::move(request), std::move(token));
}

// A given snapshot ties the deletion to the session the caller had in view; without one, the
// request goes out for the session stored at that moment.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeDeleteAccountRequest(
    QuorvaneDeleteAccountRequest body, std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot,
    CancellationToken token) const
{
    Endpoint request = endpoint("DELETE", u"/api/v1/account"_s, encoder().encodeToJson(body));
    request.expectedSnapshot = std::move(expectedSnapshot);
    return makeRequest(std::move(request), std::move(token));
}

QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeAccountMeRequest(CancellationToken token) const
{
    return makeRequest(endpoint("GET", u"/api/v1/account/me"_s), std::move(token));
}

// When both expectations are given, the snapshot is tested first: a session that changed to
// another account is reported as "account_session_changed", not as "account_session_mismatch".
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makePublishStreakRequest(
    QuorvanePublishStreakRequest body, std::optional<QString> expectedAccountID,
    std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot, CancellationToken token) const
{
    Endpoint request = endpoint("PUT", u"/api/v1/account/streak"_s, encoder().encodeToJson(body));
    request.expectedSnapshot = std::move(expectedSnapshot);
    request.expectedAccountID = std::move(expectedAccountID);
    return makeRequest(std::move(request), std::move(token));
}

QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makePublishXPProjectionRequest(
    QuorvanePublishXPProjectionRequest body, std::optional<QString> expectedAccountID,
    std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot, CancellationToken token) const
{
    Endpoint request = endpoint("PUT", u"/api/v1/account/xp"_s, encoder().encodeToJson(body));
    request.expectedSnapshot = std::move(expectedSnapshot);
    request.expectedAccountID = std::move(expectedAccountID);
    return makeRequest(std::move(request), std::move(token));
}

QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeRegisterPushNotificationDeviceRequest(
    QuorvaneRegisterPushNotificationDeviceRequest body, CancellationToken token) const
{
    return makeRequest(
        endpoint("PUT", u"/api/v1/account/push-notification-device"_s, encoder().encodeToJson(body)), std::move(token));
}

// Shares its path and body type with registration; the method alone tells the two apart.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeUnregisterPushNotificationDeviceRequest(
    QuorvaneRegisterPushNotificationDeviceRequest body, CancellationToken token) const
{
    return makeRequest(endpoint("DELETE", u"/api/v1/account/push-notification-device"_s, encoder().encodeToJson(body)),
        std::move(token));
}

QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeSocialDashboardRequest(
    QuorvaneAccountAPIPlatform platform, QString currentWeekKey, std::optional<QString> currentDayKey,
    CancellationToken token) const
{
    QList<std::pair<QString, QString>> items {{u"platform"_s, rawValue(platform)},
        {u"currentWeekKey"_s, std::move(currentWeekKey)}, {u"leaderboardPagination"_s, u"cursor-v1"_s}};
    // An absent day key is left out of the query altogether and not sent as an empty value.
    if (currentDayKey)
        items.append({u"currentDayKey"_s, std::move(*currentDayKey)});
    Endpoint request = endpoint("GET", u"/api/v1/social/dashboard"_s);
    request.queryItems = std::move(items);
    request.queryFailureMessage = u"dashboard url is invalid"_s;
    return makeRequest(std::move(request), std::move(token));
}

// The cursor is passed unencoded; `encodedQuery` encodes it during preparation.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeSocialLeaderboardPageRequest(
    QString cursor, CancellationToken token) const
{
    Endpoint request = endpoint("GET", u"/api/v1/social/leaderboard/page"_s);
    request.queryItems = QList<std::pair<QString, QString>> {{u"cursor"_s, std::move(cursor)}};
    request.queryFailureMessage = u"leaderboard url is invalid"_s;
    return makeRequest(std::move(request), std::move(token));
}

// The path ends in a slash because the encoded slug is appended directly. An empty slug throws
// "invalid_request" before the session is loaded.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeSocialLinkPreviewRequest(
    QString slug, CancellationToken token) const
{
    Endpoint request = endpoint("GET", u"/api/v1/social/links/"_s);
    request.pathSegment = std::move(slug);
    request.pathSuffix = u"/preview"_s;
    return makeRequest(std::move(request), std::move(token));
}

QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeAcceptSocialLinkRequest(
    QString slug, CancellationToken token) const
{
    Endpoint request = endpoint("POST", u"/api/v1/social/links/"_s, encoder().encodeToJson(EmptyBody {}));
    request.pathSegment = std::move(slug);
    request.pathSuffix = u"/accept"_s;
    return makeRequest(std::move(request), std::move(token));
}

QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeControlChallengePreviewRequest(
    QString slug, CancellationToken token) const
{
    Endpoint request = endpoint("GET", u"/api/v1/control-challenges/"_s);
    request.pathSegment = std::move(slug);
    request.pathSuffix = u"/preview"_s;
    return makeRequest(std::move(request), std::move(token));
}

QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeAcceptControlChallengeRequest(
    QString slug, CancellationToken token) const
{
    Endpoint request = endpoint("POST", u"/api/v1/control-challenges/"_s, encoder().encodeToJson(EmptyBody {}));
    request.pathSegment = std::move(slug);
    request.pathSuffix = u"/accept"_s;
    return makeRequest(std::move(request), std::move(token));
}

// The path is fixed and the body is empty, so nothing in the request names a challenge.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeClaimPendingControlChallengeRequest(
    CancellationToken token) const
{
    return makeRequest(
        endpoint("POST", u"/api/v1/control-challenges/pending/claim"_s, encoder().encodeToJson(EmptyBody {})),
        std::move(token));
}

// The ID takes the place of the path segment: connection "42" is hidden through
// "/api/v1/social/connections/42/hide".
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makeHideSocialConnectionRequest(
    QString connectionID, CancellationToken token) const
{
    Endpoint request = endpoint("POST", u"/api/v1/social/connections/"_s, encoder().encodeToJson(EmptyBody {}));
    request.pathSegment = std::move(connectionID);
    request.pathSuffix = u"/hide"_s;
    return makeRequest(std::move(request), std::move(token));
}

// No account is expected, so a store without a session does not stop the request; it then goes out
// without a Cookie header.
QCoro::Task<QuorvaneAccountAPIRequest> QuorvaneAccountAPIClient::makePartnerCodeRequest(CancellationToken token) const
{
    return makeRequest(endpoint("GET", u"/api/v1/social/partner-code"_s), std::move(token));
}

} // namespace quorvane
