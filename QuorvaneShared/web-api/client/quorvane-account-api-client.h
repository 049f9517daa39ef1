#pragma once

#include "foundation/cancellation-token.h"
#include "foundation/clock.h"
#include "foundation/quorvane-json-date-coding.h"
#include "web-api/client/empty-body.h"
#include "web-api/client/quorvane-account-api-request.h"
#include "web-api/client/quorvane-account-api-transport.h"
#include "web-api/client/quorvane-account-deletion-event-center.h"
#include "web-api/client/quorvane-api-envelopes.h"
#include "web-api/client/quorvane-owned-account-response.h"
#include "web-api/models/acquisition-acknowledgement.h"
#include "web-api/models/quorvane-account-api-platform.h"
#include "web-api/models/quorvane-acquisition-request.h"
#include "web-api/models/quorvane-delete-account-request.h"
#include "web-api/models/quorvane-desktop-auth-redeem-request.h"
#include "web-api/models/quorvane-desktop-auth-start-request.h"
#include "web-api/models/quorvane-publish-streak-request.h"
#include "web-api/models/quorvane-publish-xp-projection-request.h"
#include "web-api/models/quorvane-register-push-notification-device-request.h"
#include "web-api/models/quorvane-sign-out-request.h"
#include "web-api/models/quorvane-social-link-request.h"
#include "web-api/models/quorvane-social-sign-in-request.h"
#include "web-api/session/quorvane-account-session-store.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quorvane {

/// A value the client's encoder can write as a request body.
template <class Body>
concept QuorvaneAPIRequestBody = DateCodedJson<Body> || requires(const Body &body)
{
    Json(body);
};

/// The only way to the product's web API. Each operation takes an endpoint's prepared request, sends it for the
/// stored session and writes the answer's cookies back onto that same session only: a session that changed before,
/// during or after the exchange fails the operation with "account_session_changed" instead of being overwritten.
///
/// A cheap value: copies share the transport, the session store and the clock. Operations keep their own copy of
/// the client, so a client may be destroyed while its requests run.
class QuorvaneAccountAPIClient {
public:
    /// `analyticsSharingEnabled` is asked once per prepared request, from any thread. An answer that the account
    /// was deleted is published to `deletionEvents`; by default to a centre of the client's own that nobody hears.
    QuorvaneAccountAPIClient(QUrl apiOrigin, std::shared_ptr<QuorvaneAccountAPITransport> transport,
        std::shared_ptr<QuorvaneAccountSessionStore> sessionStore, std::function<bool()> analyticsSharingEnabled,
        std::shared_ptr<const Clock> clock = nullptr, QuorvaneAccountDeletionEventCenter deletionEvents = {});

    [[nodiscard]] const QUrl &apiOrigin() const { return m_apiOrigin; }
    [[nodiscard]] const std::shared_ptr<QuorvaneAccountSessionStore> &sessionStore() const { return m_sessionStore; }
    /// Writes dates as ISO 8601 text in UTC without fractional seconds.
    [[nodiscard]] static constexpr QuorvaneJSONCoder encoder() { return QuorvaneJSONCoder(DateEncoding::Iso8601); }
    /// Reads dates by the API date rule.
    [[nodiscard]] static constexpr QuorvaneJSONCoder decoder() { return QuorvaneJSONCoder(DateEncoding::Iso8601); }

    /// The API origin with `path` appended to its own path. Throws "invalid_request".
    [[nodiscard]] QUrl endpointURL(const QString &path) const;
    /// One percent-encoded path segment. Throws "invalid_request" for an empty segment, and for "." and "..",
    /// which would step out of the endpoint's path.
    [[nodiscard]] static QString encodePathSegment(const QString &segment);

    /// The preparation every endpoint shares: URL, method, deadline, Accept, consent and Cookie headers, and the
    /// JSON body. An expected snapshot must still be the stored one; an expected account must own the stored
    /// session, which must carry a cookie.
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> prepareRequest(QByteArray method, QString path,
        std::optional<Json> body, std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot,
        std::optional<QString> expectedAccountID, CancellationToken token) const;

    /// Sends a prepared request. Error answers of the server arrive in the result; the client's own refusals, the
    /// transport's failures and the store's errors are thrown.
    [[nodiscard]] QCoro::Task<QuorvaneOwnedAccountResponse> send(
        QuorvaneAccountAPIRequest request, std::optional<QString> expectedAccountID, CancellationToken token) const;
    /// `send`, throwing the answer's error; the body of a success answer.
    [[nodiscard]] QCoro::Task<QByteArray> successData(
        QuorvaneAccountAPIRequest request, std::optional<QString> expectedAccountID, CancellationToken token) const;

    /// The `data` of a success envelope.
    template <class Data> [[nodiscard]] static Data decodeData(const QByteArray &body)
    {
        return decoder().decode<QuorvaneAPISuccessResponse<Data>>(body).data;
    }

    // The endpoints. Each builder prepares its request; send it with `send` and the same expected account ID.

    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeSocialSignInRequest(QuorvaneSocialSignInRequest body,
        std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeSocialLinkRequest(QuorvaneSocialLinkRequest body,
        std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeDesktopAuthStartRequest(
        QuorvaneDesktopAuthStartRequest body, std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot,
        CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeDesktopAuthRedeemRequest(
        QuorvaneDesktopAuthRedeemRequest body, std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot,
        CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeSignOutRequest(
        QuorvaneSignOutRequest body, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeAcquisitionRequest(
        QuorvaneAcquisitionRequest body, QString expectedAccountID, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeDeleteAccountRequest(QuorvaneDeleteAccountRequest body,
        std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeAccountMeRequest(CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makePublishStreakRequest(QuorvanePublishStreakRequest body,
        std::optional<QString> expectedAccountID, std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot,
        CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makePublishXPProjectionRequest(
        QuorvanePublishXPProjectionRequest body, std::optional<QString> expectedAccountID,
        std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeRegisterPushNotificationDeviceRequest(
        QuorvaneRegisterPushNotificationDeviceRequest body, CancellationToken token) const;
    /// Names the platform, environment and token of the device it removes, in a JSON body.
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeUnregisterPushNotificationDeviceRequest(
        QuorvaneRegisterPushNotificationDeviceRequest body, CancellationToken token) const;
    /// The dashboard's inputs travel as query items, "leaderboardPagination" always "cursor-v1".
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeSocialDashboardRequest(QuorvaneAccountAPIPlatform platform,
        QString currentWeekKey, std::optional<QString> currentDayKey, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeSocialLeaderboardPageRequest(
        QString cursor, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeSocialLinkPreviewRequest(
        QString slug, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeAcceptSocialLinkRequest(
        QString slug, CancellationToken token) const;
    /// `body` holds the challenge preset under "preset".
    template <QuorvaneAPIRequestBody Body>
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeCreateControlChallengeRequest(
        const Body &body, CancellationToken token) const
    {
        return makeRequest(endpoint("POST", QStringLiteral("/api/v1/control-challenges"), encoder().encodeToJson(body)),
            std::move(token));
    }
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeControlChallengePreviewRequest(
        QString slug, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeAcceptControlChallengeRequest(
        QString slug, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeClaimPendingControlChallengeRequest(
        CancellationToken token) const;
    /// `body` holds "partnerUserId", null to clear the partner.
    template <QuorvaneAPIRequestBody Body>
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeSetAccountabilityPartnerRequest(
        const Body &body, CancellationToken token) const
    {
        return makeRequest(
            endpoint("PUT", QStringLiteral("/api/v1/social/accountability-partner"), encoder().encodeToJson(body)),
            std::move(token));
    }
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeHideSocialConnectionRequest(
        QString connectionID, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makePartnerCodeRequest(CancellationToken token) const;
    /// `body` holds the "code" as entered.
    template <QuorvaneAPIRequestBody Body>
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeValidatePartnerCodeRequest(
        const Body &body, CancellationToken token) const
    {
        return makeRequest(
            endpoint("POST", QStringLiteral("/api/v1/social/partner-code/validate"), encoder().encodeToJson(body)),
            std::move(token));
    }

private:
    /// What one endpoint adds to the shared preparation.
    struct Endpoint {
        QByteArray method {};
        QString path {};
        /// Encoded and placed between `path` and `pathSuffix`.
        std::optional<QString> pathSegment {};
        QString pathSuffix {};
        std::optional<Json> body {};
        std::optional<QuorvaneAccountSessionSnapshot> expectedSnapshot {};
        std::optional<QString> expectedAccountID {};
        /// Replaces the URL's query; names and values unencoded.
        std::optional<QList<std::pair<QString, QString>>> queryItems {};
        /// The message when the URL with the query cannot be formed.
        QString queryFailureMessage {};
    };

    [[nodiscard]] static Endpoint endpoint(QByteArray method, QString path, std::optional<Json> body = std::nullopt);
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPIRequest> makeRequest(Endpoint endpoint, CancellationToken token) const;

    [[nodiscard]] static QCoro::Task<QuorvaneAccountAPIRequest> runPreparation(
        QuorvaneAccountAPIClient client, Endpoint endpoint, CancellationToken token);
    [[nodiscard]] static QCoro::Task<QuorvaneOwnedAccountResponse> runSend(QuorvaneAccountAPIClient client,
        QuorvaneAccountAPIRequest request, std::optional<QString> expectedAccountID, CancellationToken token);
    [[nodiscard]] static QCoro::Task<QByteArray> runSuccessData(QuorvaneAccountAPIClient client,
        QuorvaneAccountAPIRequest request, std::optional<QString> expectedAccountID, CancellationToken token);

    QUrl m_apiOrigin;
    std::shared_ptr<QuorvaneAccountAPITransport> m_transport;
    std::shared_ptr<QuorvaneAccountSessionStore> m_sessionStore;
    std::function<bool()> m_analyticsSharingEnabled;
    std::shared_ptr<const Clock> m_clock;
    QuorvaneAccountDeletionEventCenter m_deletionEvents;
};

} // namespace quorvane
