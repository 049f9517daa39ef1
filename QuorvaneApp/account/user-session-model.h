#pragma once

#include "account-launch-mode.h"
#include "account-xp-projection-sync-state.h"
#include "account/presentation/quorvane-account-provider-preference-store.h"
#include "account/service/quorvane-account-service.h"
#include "desktop-account-auth-service.h"
#include "foundation/cancellation-token.h"
#include "foundation/clock.h"
#include "foundation/main-thread.h"
#include "installation-identity.h"
#include "user-session-status.h"
#include "web-api/client/quorvane-account-deletion-event-center.h"
#include "web-api/client/quorvane-api-error.h"
#include "web-api/hosts/quorvane-hosts.h"
#include "web-api/models/quorvane-push-notification-environment.h"

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvane {

class QuorvaneTelemetry;
class QuorvaneUserSessionLifecycle;
class UserDefaults;

/// What a session model uses besides its account service. An absent telemetry hub or deletion centre is the
/// model's own, which nothing else reaches: the app shell passes the process's.
struct UserSessionModelDependencies {
    std::shared_ptr<const Clock> clock {};
    QuorvaneTelemetry *telemetry = nullptr;
    QuorvaneAccountDeletionEventCenter *deletionEvents = nullptr;
    std::optional<InstallationIdentity> installation {};
    /// What the shell decided about this launch: a scripted scenario's, a preview's transport.
    AccountLaunchMode launchMode {};
    /// Where a preview model's account service sends what its transport lets through: the API origin the shell
    /// resolved for this launch.
    QuorvaneOrigin previewAPIOrigin = QuorvaneHosts::productionAPIOrigin();
};

/// The app's one owner of who is signed in. Every screen renders its `status`; sign-in, linking, sign-out, deletion,
/// the launch restore and the background uploads of the signed-in account run through it.
///
/// Which result may still change the state: every operation that can change who is signed in takes a generation of
/// its lifecycle when it starts and, after each suspension, drops its result unless that generation is still the
/// newest and its token is not cancelled; so the latest started operation wins. Uploads apply a result only while
/// the account they were made for is still current (`canSync`). An operation called in a status it does not accept
/// returns at once and changes nothing.
///
/// Main thread only. Destroying the model cancels whatever it runs; results that arrive later are dropped.
class UserSessionModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY statusChanged FINAL)
    /// Empty while there is nothing to show.
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(QString streakSyncStatusText READ streakSyncStatusText NOTIFY streakSyncStatusTextChanged FINAL)
    /// The launch could not check the stored session (a locked or missing keyring, as a rule) and may try again.
    Q_PROPERTY(bool canRetryLaunch READ canRetryLaunch NOTIFY canRetryLaunchChanged FINAL)
public:
    static constexpr QStringView installationVersionKey = u"quorvane.macos.installation.version.v1";
    static constexpr QStringView installationFingerprintKey = u"quorvane.macos.installation.fingerprint.v1";
    static constexpr QStringView expectedUpdateVersionKey = u"quorvane.macos.installation.expected-update-version.v1";

    /// `launchDefaults` (the standard defaults) must outlive the model. The model takes ownership of
    /// `desktopAuthService`; without one, sign-in and linking go through the service's identity-token path.
    UserSessionModel(UserSessionStatus status, QuorvaneAccountService service, UserDefaults &launchDefaults,
        DesktopAccountAuthService *desktopAuthService, bool skipsSessionRestore,
        UserSessionModelDependencies dependencies = {}, QObject *parent = nullptr);
    ~UserSessionModel() override;

    /// Signed in with `previewAccount()` over an empty in-memory session; never restores.
    [[nodiscard]] static std::unique_ptr<UserSessionModel> previewInit(
        UserDefaults &defaults, UserSessionModelDependencies dependencies);
    // Overloads rather than default arguments: GCC's optimized builds warn about the default's temporary in callers.
    [[nodiscard]] static std::unique_ptr<UserSessionModel> previewInit(UserDefaults &defaults);
    /// Signed out over an empty in-memory session; never restores.
    [[nodiscard]] static std::unique_ptr<UserSessionModel> signedOutPreviewInit(
        UserDefaults &defaults, UserSessionModelDependencies dependencies);
    [[nodiscard]] static std::unique_ptr<UserSessionModel> signedOutPreviewInit(UserDefaults &defaults);
    [[nodiscard]] static QuorvaneAccountMeData previewAccount();

    [[nodiscard]] const UserSessionStatus &status() const;
    [[nodiscard]] const std::optional<QString> &errorMessage() const;
    [[nodiscard]] QString errorMessageText() const;
    [[nodiscard]] QString streakSyncStatusText() const;
    [[nodiscard]] AccountXPProjectionSyncState xpProjectionSyncState() const;
    /// The account the status carries.
    [[nodiscard]] std::optional<QuorvaneAccountMeData> currentAccount() const;
    /// Also true while signing out, deleting or linking.
    [[nodiscard]] bool isSignedIn() const;
    [[nodiscard]] std::optional<QuorvaneAccountUser> currentUser() const;
    [[nodiscard]] const QuorvaneAccountService &service() const;
    [[nodiscard]] DesktopAccountAuthService *desktopAuthService() const;
    [[nodiscard]] const QuorvaneAccountProviderPreferenceStore &accountProviderPreferenceStore() const;
    [[nodiscard]] bool skipsSessionRestore() const;
    [[nodiscard]] bool canRetryLaunch() const;
    [[nodiscard]] QString bundleVersion() const;
    [[nodiscard]] QString installationFingerprint() const;

    // Flags of the launch sequence and of the shell's reaction to signing out.

    [[nodiscard]] bool didAttemptRestore() const;
    /// Set by the launch sequence once it has run, or skipped, the restore.
    void markRestoreAttempted();
    [[nodiscard]] bool didPrepareLaunch() const;
    /// True once a sign-out the user asked for has completed, until the shell resets it.
    [[nodiscard]] bool completedExplicitSignOut() const;
    void resetCompletedExplicitSignOut();
    /// The account whose deletion completed last, until the shell has handed it over and resets it.
    [[nodiscard]] const std::optional<QString> &deletedAccountID() const;
    void resetDeletedAccountID();

    // Launch.

    /// Makes sure the stored session belongs to this installation; true once that is done in this process. A
    /// failure signs out with its error text and may be retried.
    [[nodiscard]] QCoro::Task<bool> prepareLaunch(CancellationToken token = {});
    /// Asks the server whether the stored session is still valid, applying the outcome only while still checking.
    [[nodiscard]] QCoro::Task<> restoreSession(CancellationToken token = {});
    /// Runs the launch preparation again after it failed, and then the restore the launch had to skip.
    Q_INVOKABLE void retryLaunch();
    /// Reacts to a session the server no longer accepts; without an id, the current account's.
    [[nodiscard]] QCoro::Task<> handleExpiredSession(std::optional<QString> userID, CancellationToken token = {});

    // User actions: none throws apart from deletion; the outcome is `status` and `errorMessage`.

    [[nodiscard]] QCoro::Task<> signIn(QuorvaneAccountProvider provider, CancellationToken token = {});
    [[nodiscard]] QCoro::Task<> linkIdentity(QuorvaneAccountProvider provider, CancellationToken token = {});
    [[nodiscard]] QCoro::Task<> signOut(CancellationToken token = {});
    /// Throws the failure, while the deletion is still the newest operation, after returning to signed in.
    [[nodiscard]] QCoro::Task<> deleteAccount(CancellationToken token = {});
    /// Ends the signed-in state of an account the server reported deleted; one report is handled once, however
    /// often it arrives.
    [[nodiscard]] QCoro::Task<> handleServerAccountDeletion(std::optional<QString> userID);

    // Background traffic of the signed-in account.

    /// Uploads the streak and then the XP projection for the current account (which must be `expectedUserID` when
    /// given); true when the XP projection was uploaded for the still-current account.
    [[nodiscard]] QCoro::Task<bool> syncProgress(QuorvaneRuntimeSummary summary, QuorvaneXPProjection xpProjection,
        std::optional<QString> expectedUserID, CancellationToken token = {});
    [[nodiscard]] QCoro::Task<> publishStreak(
        QuorvaneRuntimeSummary summary, std::optional<QString> expectedUserID, CancellationToken token = {});
    [[nodiscard]] QCoro::Task<bool> syncXPProjection(
        QuorvaneXPProjection xpProjection, std::optional<QString> expectedUserID, CancellationToken token = {});
    [[nodiscard]] QCoro::Task<> registerPushNotificationDevice(
        QString deviceToken, QuorvanePushNotificationEnvironment environment, CancellationToken token = {});
    /// Sends the best-effort acquisition report for `user` when it is the current account.
    [[nodiscard]] QCoro::Task<> syncAccountIdentity(
        std::optional<QuorvaneAccountUser> user, CancellationToken token = {});

    /// The challenge calls rethrow every failure; an "account_deleted" answer first ends the signed-in state. The
    /// records are the challenge code's, named as template arguments.
    template <class AcceptData>
    [[nodiscard]] QCoro::Task<decltype(AcceptData::challenge)> acceptChallenge(
        QString slug, CancellationToken token = {})
    {
        assertMainThread();
        QPointer self {this};
        const std::optional<QString> userID = currentUserID();
        const QuorvaneAccountService service = m_service;
        std::optional<AcceptData> accepted;
        std::exception_ptr failure;
        try {
            accepted = co_await service.acceptControlChallenge<AcceptData>(std::move(slug), token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (accepted)
            co_return std::move(accepted->challenge);
        if (self)
            co_await self->handOverChallengeFailure(userID, failure);
        std::rethrow_exception(failure);
    }
    /// The challenge behind a code, as shown before the user agrees to accept it.
    template <class ChallengeData>
    [[nodiscard]] QCoro::Task<decltype(ChallengeData::challenge)> previewChallenge(
        QString slug, CancellationToken token = {})
    {
        assertMainThread();
        QPointer self {this};
        const std::optional<QString> userID = currentUserID();
        const QuorvaneAccountService service = m_service;
        std::optional<decltype(ChallengeData::challenge)> previewed;
        std::exception_ptr failure;
        try {
            previewed = co_await service.previewControlChallenge<ChallengeData>(std::move(slug), token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (previewed)
            co_return std::move(*previewed);
        if (self)
            co_await self->handOverChallengeFailure(userID, failure);
        std::rethrow_exception(failure);
    }
    template <class ChallengeData, class Preset>
    [[nodiscard]] QCoro::Task<decltype(ChallengeData::challenge)> createChallenge(
        Preset preset, CancellationToken token = {})
    {
        assertMainThread();
        QPointer self {this};
        const std::optional<QString> userID = currentUserID();
        const QuorvaneAccountService service = m_service;
        std::optional<decltype(ChallengeData::challenge)> created;
        std::exception_ptr failure;
        try {
            created = co_await service.createControlChallenge<ChallengeData>(std::move(preset), token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (created)
            co_return std::move(*created);
        if (self)
            co_await self->handOverChallengeFailure(userID, failure);
        std::rethrow_exception(failure);
    }
    /// None when no challenge waits.
    template <class PendingData>
    [[nodiscard]] QCoro::Task<decltype(PendingData::challenge)> claimPendingChallenge(CancellationToken token = {})
    {
        assertMainThread();
        QPointer self {this};
        const std::optional<QString> userID = currentUserID();
        const QuorvaneAccountService service = m_service;
        std::optional<decltype(PendingData::challenge)> claimed;
        std::exception_ptr failure;
        try {
            claimed = co_await service.claimPendingControlChallenge<PendingData>(token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (claimed)
            co_return std::move(*claimed);
        if (self)
            co_await self->handOverChallengeFailure(userID, failure);
        std::rethrow_exception(failure);
    }

    /// The account is current, not being signed out, and the caller's token is not cancelled.
    [[nodiscard]] bool canSync(const QString &userID, const CancellationToken &token) const;
    /// Rewrites the streak line for the current account at the current time.
    void refreshStreakSyncStatusText();

Q_SIGNALS:
    void statusChanged();
    void errorMessageChanged();
    void streakSyncStatusTextChanged();
    void xpProjectionSyncStateChanged();
    void canRetryLaunchChanged();

private:
    /// Lets every waiter of one server-reported deletion go on once its handling has ended.
    class DeletionHandlingCompletion {
    public:
        void finish();
        [[nodiscard]] bool isFinished() const { return m_isFinished; }

        /// The awaiting coroutine keeps the completion alive. Always awaited as a named local: g++ 12 destroys
        /// temporaries of a `co_await` expression twice.
        struct Awaiter {
            DeletionHandlingCompletion *completion;
            [[nodiscard]] bool await_ready() const noexcept { return completion->m_isFinished; }
            void await_suspend(std::coroutine_handle<> waiter) const { completion->m_waiters.push_back(waiter); }
            void await_resume() const noexcept { }
        };

    private:
        bool m_isFinished = false;
        std::vector<std::coroutine_handle<>> m_waiters;
    };

    struct PendingAccountDeletion {
        std::optional<QString> userID;
        quint64 operation = 0;
        std::shared_ptr<DeletionHandlingCompletion> completion;
        std::optional<QCoro::Task<>> task;
    };

    void setStatus(UserSessionStatus status);
    void setErrorMessage(std::optional<QString> message);
    void setStreakSyncStatusText(QString text);
    void setXPProjectionSyncState(AccountXPProjectionSyncState state);
    void setCanRetryLaunch(bool canRetry);

    [[nodiscard]] std::optional<QString> currentUserID() const;
    [[nodiscard]] Date now() const;
    [[nodiscard]] QuorvaneTelemetry &telemetry() const;
    /// A token cancelled by the caller's token or by the model's end.
    [[nodiscard]] CancellationToken operationToken(
        const CancellationToken &callerToken, std::vector<CancellationToken::Subscription> &links) const;

    [[nodiscard]] QCoro::Task<> runRetryLaunch(CancellationToken token);
    /// Signs in with the provider: through the browser when there is a browser sign-in, else with a native token.
    [[nodiscard]] QCoro::Task<QuorvaneAccountMeData> authenticate(QuorvaneAccountProvider provider,
        QuorvaneDesktopAuthOperation operation, std::optional<QuorvaneAccountSessionSnapshot> snapshot,
        CancellationToken token);
    /// After a failed sign-in that started while `previous` was signed in: back to it while the stored session is
    /// still its own, else signed out.
    [[nodiscard]] QCoro::Task<> returnAfterFailedSignIn(
        QuorvaneAccountMeData previous, std::exception_ptr failure, quint64 generation, CancellationToken token);
    [[nodiscard]] QCoro::Task<QuorvaneAccountDeletionResult> performAccountDeletion(
        QuorvaneAccountMeData account, CancellationToken token);
    [[nodiscard]] QCoro::Task<> runServerAccountDeletion(
        std::optional<QString> userID, quint64 generation, std::shared_ptr<DeletionHandlingCompletion> completion);
    [[nodiscard]] QCoro::Task<> handOverChallengeFailure(std::optional<QString> userID, std::exception_ptr failure);

    void startObservingAccountDeletion();
    void receiveAccountDeletionReport(const std::optional<QString> &accountID);
    [[nodiscard]] QCoro::Task<> drainAccountDeletionReports();
    [[nodiscard]] bool isIgnoredDeletionReport(const std::optional<QString> &accountID) const;

    QuorvaneAccountService m_service;
    std::reference_wrapper<UserDefaults> m_launchDefaults;
    std::shared_ptr<const Clock> m_clock;
    QuorvaneAccountProviderPreferenceStore m_accountProviderPreferenceStore;
    QPointer<DesktopAccountAuthService> m_desktopAuthService;
    bool m_skipsSessionRestore;
    QuorvaneUserSessionLifecycle *m_userSessionLifecycle;
    std::unique_ptr<QuorvaneTelemetry> m_ownTelemetry;
    QuorvaneAccountDeletionEventCenter m_ownDeletionEvents;
    QuorvaneTelemetry *m_telemetry;
    QuorvaneAccountDeletionEventCenter *m_deletionEvents;
    InstallationIdentity m_installation;
    AccountLaunchMode m_launchMode;
    /// Cancelled when the model ends, and with it every operation still running.
    CancellationToken m_lifetime;

    bool m_didAttemptRestore = false;
    bool m_didPrepareLaunch = false;
    bool m_completedExplicitSignOut = false;
    std::optional<QString> m_deletedAccountID;
    std::optional<PendingAccountDeletion> m_pendingAccountDeletion;

    QuorvaneAccountDeletionEventCenter::Subscription m_accountDeletionSubscription;
    QQueue<std::optional<QString>> m_accountDeletionReports;
    bool m_isDrainingAccountDeletionReports = false;
    QCoro::Task<> m_accountDeletionDrain;

    CancellationToken m_retryLaunchToken;
    QCoro::Task<> m_retryLaunch;

    UserSessionStatus m_status;
    std::optional<QString> m_errorMessage;
    /// What the last failed progress sync put in `m_errorMessage`, until a sync succeeds.
    std::optional<QString> m_syncFailureMessage;
    QString m_streakSyncStatusText;
    AccountXPProjectionSyncState m_xpProjectionSyncState;
    bool m_canRetryLaunch = false;
};

} // namespace quorvane
