#pragma once

#include "account/service/quorvane-account-provider-token-service.h"
#include "account/session/quorvane-account-session-store.h"
#include "foundation/cancellation-token.h"
#include "web-api/client/quorvane-account-api-client.h"
#include "web-api/models/quorvane-account-me-data.h"
#include "web-api/models/quorvane-delete-account-request.h"
#include "web-api/models/quorvane-desktop-auth-operation.h"
#include "web-api/models/quorvane-desktop-auth-start-data.h"
#include "web-api/models/quorvane-sign-out-request.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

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

    QuorvaneAccountAPIClient m_apiClient;
    std::shared_ptr<QuorvaneAccountSessionStore> m_sessionStore;
    std::shared_ptr<QuorvaneAccountProviderTokenService> m_tokenService;
};

} // namespace quorvane
