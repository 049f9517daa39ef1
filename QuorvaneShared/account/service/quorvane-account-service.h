#pragma once

#include "account/service/quorvane-account-provider-token-service.h"
#include "control-model/quorvane-platform-availability.h"
#include "foundation/cancellation-token.h"
#include "ledger/runtime/quorvane-runtime-summary.h"
#include "ledger/xp/quorvane-xp-projection.h"
#include "web-api/client/quorvane-account-api-client.h"
#include "web-api/models/quorvane-account-me-data.h"
#include "web-api/models/quorvane-delete-account-request.h"
#include "web-api/models/quorvane-desktop-auth-operation.h"
#include "web-api/models/quorvane-desktop-auth-start-data.h"
#include "web-api/models/quorvane-publish-streak-request.h"
#include "web-api/models/quorvane-push-notification-environment.h"
#include "web-api/models/quorvane-sign-out-request.h"
#include "web-api/session/quorvane-account-session-store.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quorvane {

/// What an account deletion did locally once the server confirmed it.
struct QuorvaneAccountDeletionResult {
    /// False when the server deleted the account but the local sign-out could not be written; the caller clears.
    bool localSessionCleared = false;

    friend bool operator==(const QuorvaneAccountDeletionResult &, const QuorvaneAccountDeletionResult &) = default;
};

/// The one way from the app's models to the web API for the signed-in account. Every answer is written back only
/// onto the session that made the request: each write of the service is a conditional save against the session
/// the client returned with the answer, and a session that changed meanwhile (a sign-out, another sign-in, a
/// deletion elsewhere) fails the operation with "account_session_changed" instead of being overwritten.
///
/// A cheap value without state of its own: copies share the store, the client's transport and the token service,
/// and every operation keeps its own copy, so a service may be destroyed while its operations run. Failures are
/// thrown: `QuorvaneAPIError` from the server and the client, and the errors of the store, the token service, the
/// transport and decoding unchanged. Nothing is retried or logged here, apart from the one Apple
/// re-authentication of `deleteCurrentAccount`.
class QuorvaneAccountService {
public:
    /// `sessionStore` must be the store the client reads.
    QuorvaneAccountService(QuorvaneAccountAPIClient apiClient,
        std::shared_ptr<QuorvaneAccountSessionStore> sessionStore,
        std::shared_ptr<QuorvaneAccountProviderTokenService> tokenService);

    [[nodiscard]] const QuorvaneAccountAPIClient &apiClient() const { return m_apiClient; }
    [[nodiscard]] const std::shared_ptr<QuorvaneAccountSessionStore> &sessionStore() const { return m_sessionStore; }
    [[nodiscard]] const std::shared_ptr<QuorvaneAccountProviderTokenService> &tokenService() const
    {
        return m_tokenService;
    }

    /// Signs in with a provider identity token. A session change while the token is being obtained (which may
    /// take as long as the user needs) stops the call before anything is sent.
    [[nodiscard]] QCoro::Task<QuorvaneAccountMeData> signIn(
        QuorvaneAccountProvider provider, CancellationToken token) const;
    /// Links a further provider; without an expected session, the stored one at the start is expected.
    [[nodiscard]] QCoro::Task<QuorvaneAccountMeData> link(QuorvaneAccountProvider provider,
        std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token) const;
    /// Starts a browser sign-in attempt on the server; writes nothing.
    [[nodiscard]] QCoro::Task<QuorvaneDesktopAuthStartData> startDesktopAuth(QuorvaneAccountProvider provider,
        QuorvaneDesktopAuthOperation operation, std::optional<QuorvaneAccountSessionSnapshot> expectedSession,
        CancellationToken token) const;
    /// Redeems a finished browser sign-in and stores the session it yields, keeping the local installation id.
    [[nodiscard]] QCoro::Task<QuorvaneAccountMeData> redeemDesktopAuth(
        QString state, std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountMeData> fetchCurrentAccount(CancellationToken token) const;
    /// An "unauthenticated" answer counts as signed out: the server no longer knows the session.
    [[nodiscard]] QCoro::Task<> signOut(QuorvaneSignOutRequest request, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountDeletionResult> deleteAccount(QuorvaneDeleteAccountRequest request,
        std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token) const;
    /// Deletes the stored session's account, asking once for an Apple token when the server requires it.
    [[nodiscard]] QCoro::Task<QuorvaneAccountDeletionResult> deleteCurrentAccount(CancellationToken token) const;

    // Local operations: they reach only the store and, once started, run to their end.

    /// Signs out locally only while the stored session belongs to `accountID` (two absent ids are equal); true
    /// when it wrote.
    [[nodiscard]] QCoro::Task<bool> clearLocalSessionIfAccount(std::optional<QString> accountID) const;
    [[nodiscard]] QCoro::Task<> clearLocalSession() const;
    /// The account the app may show while offline: the stored one, only while it owns a stored cookie.
    [[nodiscard]] QCoro::Task<std::optional<QuorvaneAccountMeData>> cachedAccount() const;
    [[nodiscard]] QCoro::Task<QuorvaneAccountSessionSnapshot> loadSession() const;
    [[nodiscard]] QCoro::Task<std::optional<QString>> storedAccountID() const;
    [[nodiscard]] QCoro::Task<> clearStoredSession() const;
    /// The store's installation reconciliation, unchanged.
    [[nodiscard]] QCoro::Task<bool> reconcileInstallation(std::reference_wrapper<UserDefaults> defaults,
        QString versionKey, QString fingerprintKey, std::optional<QString> expectedUpdateVersionKey, QString version,
        QString fingerprint) const;

    // Progress, push device, social and challenge operations. None of them writes the session: the client's cookie
    // merges are their only writes. The records of the social and challenge answers belong to the social and
    // challenge code, which names them as template arguments; they are decoded as they come and passed on unchanged.

    /// Publishes the streak for `expectedAccountID`, which must own the stored session. A summary without a
    /// finalized day sends nothing and gives false; true once the server has taken the streak.
    [[nodiscard]] QCoro::Task<bool> publishStreak(QuorvaneRuntimeSummary summary, QuorvaneAccountAPIPlatform platform,
        Date updatedAt, QString expectedAccountID, CancellationToken token) const;
    /// Always sent, also before the first finalized day; `updatedAt`, not the projection's own moment, is sent.
    [[nodiscard]] QCoro::Task<> publishXPProjection(
        QuorvaneXPProjection projection, Date updatedAt, QString expectedAccountID, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<> registerPushNotificationDevice(QString deviceToken, QuorvaneAccountAPIPlatform platform,
        QuorvanePushNotificationEnvironment environment, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<> unregisterPushNotificationDevice(QString deviceToken,
        QuorvaneAccountAPIPlatform platform, QuorvanePushNotificationEnvironment environment,
        CancellationToken token) const;

    /// `request` carries `platform`, `currentWeekKey` and `currentDayKey`; the answer's `dashboard`.
    template <class DashboardData, class DashboardRequest>
    [[nodiscard]] QCoro::Task<decltype(DashboardData::dashboard)> loadSocialDashboard(
        DashboardRequest request, CancellationToken token) const
    {
        return answerField<&DashboardData::dashboard>(m_apiClient,
            m_apiClient.makeSocialDashboardRequest(
                request.platform, std::move(request.currentWeekKey), std::move(request.currentDayKey), token),
            token);
    }
    template <class PageData>
    [[nodiscard]] QCoro::Task<decltype(PageData::page)> loadLeaderboardPage(
        QString cursor, CancellationToken token) const
    {
        return answerField<&PageData::page>(
            m_apiClient, m_apiClient.makeSocialLeaderboardPageRequest(std::move(cursor), token), token);
    }
    template <class PreviewData>
    [[nodiscard]] QCoro::Task<decltype(PreviewData::preview)> previewSocialLink(
        QString slug, CancellationToken token) const
    {
        return answerField<&PreviewData::preview>(
            m_apiClient, m_apiClient.makeSocialLinkPreviewRequest(std::move(slug), token), token);
    }
    /// The whole answer.
    template <class AcceptResult>
    [[nodiscard]] QCoro::Task<AcceptResult> acceptSocialLink(QString slug, CancellationToken token) const
    {
        return decodedAnswer<AcceptResult>(
            m_apiClient, m_apiClient.makeAcceptSocialLinkRequest(std::move(slug), token), token);
    }
    /// Without a partner the partner is cleared; the partner the server reports, if any.
    template <class PartnerData>
    [[nodiscard]] QCoro::Task<decltype(PartnerData::accountabilityPartner)> setAccountabilityPartner(
        std::optional<QString> partnerUserID, CancellationToken token) const
    {
        return answerField<&PartnerData::accountabilityPartner>(m_apiClient,
            m_apiClient.makeSetAccountabilityPartnerRequest(accountabilityPartnerBody(partnerUserID), token), token);
    }
    template <class HideData>
    [[nodiscard]] QCoro::Task<decltype(HideData::connection)> hideConnection(
        QString connectionID, CancellationToken token) const
    {
        return answerField<&HideData::connection>(
            m_apiClient, m_apiClient.makeHideSocialConnectionRequest(std::move(connectionID), token), token);
    }
    template <class PartnerCodeData>
    [[nodiscard]] QCoro::Task<decltype(PartnerCodeData::partnerCode)> loadPartnerCode(CancellationToken token) const
    {
        return answerField<&PartnerCodeData::partnerCode>(
            m_apiClient, m_apiClient.makePartnerCodeRequest(token), token);
    }
    /// Succeeds only when the server says the code is valid; a refused code throws `QuorvaneAPIError` with the
    /// reason "partner_code_invalid_or_expired".
    [[nodiscard]] QCoro::Task<> validatePartnerCode(QString code, CancellationToken token) const;
    template <class ChallengeData, class Preset>
    [[nodiscard]] QCoro::Task<decltype(ChallengeData::challenge)> createControlChallenge(
        Preset preset, CancellationToken token) const
    {
        Json body = Json::object();
        encode(body, "preset", preset, QuorvaneAccountAPIClient::encoder().dateCoding());
        return answerField<&ChallengeData::challenge>(
            m_apiClient, m_apiClient.makeCreateControlChallengeRequest(body, token), token);
    }
    template <class ChallengeData>
    [[nodiscard]] QCoro::Task<decltype(ChallengeData::challenge)> previewControlChallenge(
        QString slug, CancellationToken token) const
    {
        return answerField<&ChallengeData::challenge>(
            m_apiClient, m_apiClient.makeControlChallengePreviewRequest(std::move(slug), token), token);
    }
    /// The whole answer.
    template <class AcceptData>
    [[nodiscard]] QCoro::Task<AcceptData> acceptControlChallenge(QString slug, CancellationToken token) const
    {
        return decodedAnswer<AcceptData>(
            m_apiClient, m_apiClient.makeAcceptControlChallengeRequest(std::move(slug), token), token);
    }
    /// None when no challenge waits for the account.
    template <class PendingData>
    [[nodiscard]] QCoro::Task<decltype(PendingData::challenge)> claimPendingControlChallenge(
        CancellationToken token) const
    {
        return answerField<&PendingData::challenge>(
            m_apiClient, m_apiClient.makeClaimPendingControlChallengeRequest(token), token);
    }

    /// The streak body, or none while the summary has no finalized day.
    [[nodiscard]] static std::optional<QuorvanePublishStreakRequest> makePublishStreakRequest(
        const QuorvaneRuntimeSummary &summary, QuorvaneAccountAPIPlatform platform, Date updatedAt);

    // The acquisition report.

    /// Reports the account's platform, analytics choice and, without `firstObservedLaunch`, the first observed
    /// launch when the account is the first one observed in `defaults` (which must outlive the call). Succeeds only
    /// when the server says it recorded the report.
    [[nodiscard]] QCoro::Task<> recordAcquisition(QString accountID, QuorvanePlatform platform,
        std::optional<Date> firstObservedLaunch, bool analyticsEnabled, std::reference_wrapper<UserDefaults> defaults,
        CancellationToken token) const;
    /// The best-effort report: without an account nothing is sent; a failure prints "acquisition_sync_unavailable"
    /// on standard output and is otherwise dropped. Never throws.
    [[nodiscard]] QCoro::Task<> syncAcquisition(std::optional<QString> accountID, QuorvanePlatform platform,
        std::reference_wrapper<UserDefaults> defaults, CancellationToken token) const;

    /// The two shapes the service writes, built from the answering session.
    [[nodiscard]] static QuorvaneAccountSessionSnapshot signedInSnapshot(
        const QuorvaneAccountMeData &account, const QuorvaneAccountSessionSnapshot &answeringSession);
    [[nodiscard]] static QuorvaneAccountSessionSnapshot signedOutSnapshot(
        const QuorvaneAccountSessionSnapshot &answeringSession);

private:
    using Service = QuorvaneAccountService;

    [[nodiscard]] static QCoro::Task<QuorvaneAccountMeData> runSignIn(
        Service service, QuorvaneAccountProvider provider, CancellationToken token);
    [[nodiscard]] static QCoro::Task<QuorvaneAccountMeData> runLink(Service service, QuorvaneAccountProvider provider,
        std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token);
    [[nodiscard]] static QCoro::Task<QuorvaneDesktopAuthStartData> runStartDesktopAuth(Service service,
        QuorvaneAccountProvider provider, QuorvaneDesktopAuthOperation operation,
        std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token);
    [[nodiscard]] static QCoro::Task<QuorvaneAccountMeData> runRedeemDesktopAuth(Service service, QString state,
        std::optional<QuorvaneAccountSessionSnapshot> expectedSession, CancellationToken token);
    [[nodiscard]] static QCoro::Task<QuorvaneAccountMeData> runFetchCurrentAccount(
        Service service, CancellationToken token);
    [[nodiscard]] static QCoro::Task<> runSignOut(
        Service service, QuorvaneSignOutRequest request, CancellationToken token);
    [[nodiscard]] static QCoro::Task<QuorvaneAccountDeletionResult> runDeleteAccount(Service service,
        QuorvaneDeleteAccountRequest request, std::optional<QuorvaneAccountSessionSnapshot> expectedSession,
        CancellationToken token);
    [[nodiscard]] static QCoro::Task<QuorvaneAccountDeletionResult> runDeleteCurrentAccount(
        Service service, CancellationToken token);
    [[nodiscard]] static QCoro::Task<bool> runClearLocalSessionIfAccount(
        Service service, std::optional<QString> accountID);
    [[nodiscard]] static QCoro::Task<> runClearLocalSession(Service service);
    [[nodiscard]] static QCoro::Task<std::optional<QuorvaneAccountMeData>> runCachedAccount(Service service);
    [[nodiscard]] static QCoro::Task<std::optional<QString>> runStoredAccountID(Service service);

    /// Sends a prepared request; an error answer is thrown as it came.
    [[nodiscard]] static QCoro::Task<QuorvaneOwnedAccountResponse> sendExpectingSuccess(
        Service service, QuorvaneAccountAPIRequest request, CancellationToken token);
    [[nodiscard]] static QCoro::Task<> storeSignedInAccount(
        Service service, QuorvaneAccountMeData account, QuorvaneAccountSessionSnapshot answeringSession);
    [[nodiscard]] static QCoro::Task<> storeSignedOut(Service service, QuorvaneAccountSessionSnapshot answeringSession);
    /// Saves `replacement` only over the answering session; a refusal is the completion error.
    [[nodiscard]] static QCoro::Task<> saveOverAnsweringSession(
        Service service, QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot answeringSession);

    [[nodiscard]] static QCoro::Task<bool> runPublishStreak(Service service, QuorvaneRuntimeSummary summary,
        QuorvaneAccountAPIPlatform platform, Date updatedAt, QString expectedAccountID, CancellationToken token);
    [[nodiscard]] static QCoro::Task<> runPublishXPProjection(Service service, QuorvaneXPProjection projection,
        Date updatedAt, QString expectedAccountID, CancellationToken token);
    /// Sends a prepared request whose success answer is not read.
    [[nodiscard]] static QCoro::Task<> sendIgnoringAnswer(QuorvaneAccountAPIClient client,
        QCoro::Task<QuorvaneAccountAPIRequest> preparation, std::optional<QString> expectedAccountID,
        CancellationToken token);
    [[nodiscard]] static QCoro::Task<> runValidatePartnerCode(Service service, QString code, CancellationToken token);
    [[nodiscard]] static QCoro::Task<> runRecordAcquisition(Service service, QString accountID,
        QuorvanePlatform platform, std::optional<Date> firstObservedLaunch, bool analyticsEnabled,
        std::reference_wrapper<UserDefaults> defaults, CancellationToken token);
    [[nodiscard]] static QCoro::Task<> runSyncAcquisition(Service service, std::optional<QString> accountID,
        QuorvanePlatform platform, std::reference_wrapper<UserDefaults> defaults, CancellationToken token);

    [[nodiscard]] static Json accountabilityPartnerBody(const std::optional<QString> &partnerUserID);

    /// The `data` of a prepared request's success answer; an error answer is thrown as it came.
    template <class Data>
    [[nodiscard]] static QCoro::Task<Data> decodedAnswer(
        QuorvaneAccountAPIClient client, QCoro::Task<QuorvaneAccountAPIRequest> preparation, CancellationToken token)
    {
        QuorvaneAccountAPIRequest request = co_await std::move(preparation);
        token.throwIfCancelled();
        const QByteArray body = co_await client.successData(std::move(request), std::nullopt, token);
        token.throwIfCancelled();
        co_return QuorvaneAccountAPIClient::decodeData<Data>(body);
    }

    template <class Member> struct MemberPointer;
    template <class Data, class Field> struct MemberPointer<Field Data::*> {
        using DataType = Data;
        using FieldType = Field;
    };

    /// One field of the `data` of a prepared request's success answer.
    template <auto field>
    [[nodiscard]] static QCoro::Task<typename MemberPointer<decltype(field)>::FieldType> answerField(
        QuorvaneAccountAPIClient client, QCoro::Task<QuorvaneAccountAPIRequest> preparation, CancellationToken token)
    {
        using Data = typename MemberPointer<decltype(field)>::DataType;
        Data data = co_await decodedAnswer<Data>(std::move(client), std::move(preparation), std::move(token));
        co_return std::move(data.*field);
    }

    QuorvaneAccountAPIClient m_apiClient;
    std::shared_ptr<QuorvaneAccountSessionStore> m_sessionStore;
    std::shared_ptr<QuorvaneAccountProviderTokenService> m_tokenService;
};

} // namespace quorvane
