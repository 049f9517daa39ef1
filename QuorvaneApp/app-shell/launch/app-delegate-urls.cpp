#include "app-shell/launch/app-delegate.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/deep-links/control-challenge-deep-link.h"
#include "app-shell/deep-links/control-challenge-importing.h"
#include "app-shell/status-item/menu-bar-controller.h"

#include "account/desktop-account-auth-service.h"
#include "account/user-session-model-support.h"
#include "account/user-session-model.h"
#include "control-model/draft/mac-control-challenge-import-failure.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "telemetry/hub/quorvane-telemetry.h"
#include "web-api/client/quorvane-api-error.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

void removePendingChallenge(UserDefaults &defaults)
{
    try {
        defaults.remove(pendingControlChallengeDefaultsKey.toString());
    } catch (const UserDefaultsError &error) {
        logWarning(lcAppShell(), "pending_challenge_not_removed", {{"code", error.code()}});
    }
}

} // namespace

void AppDelegate::openURLs(const QList<QUrl> &urls)
{
    assertMainThread();
    for (const QUrl &url : urls)
        openURL(url);
}

void AppDelegate::openURL(const QUrl &url)
{
    assertMainThread();
    if (const std::optional<QString> code = QuorvaneControlChallengeDeepLink::slug(url)) {
        logInfo(lcAppShell(), "app_url_opened", {{"kind", "challenge"}});
        QuorvaneTelemetry::shared().capture(
            QuorvaneTelemetryEventName::ChallengeOpenedInApp, QuorvaneTelemetrySurface::Social);
        try {
            m_standardDefaults.set(pendingControlChallengeDefaultsKey.toString(), DefaultsValue::string(*code));
        } catch (const UserDefaultsError &error) {
            logWarning(lcAppShell(), "pending_challenge_not_stored", {{"code", error.code()}});
        }
        // Runs on a later turn, so that every link of one delivery is stored before any import reads the code.
        QMetaObject::invokeMethod(
            this, [this] { keepTask(importPendingControlChallenge()); }, Qt::QueuedConnection);
        return;
    }
    // The browser sign-in comes back as "quorvane://auth/account"; the waiting attempt checks its state itself.
    if (url.scheme().compare(u"quorvane"_s, Qt::CaseInsensitive) == 0
        && url.host().compare(u"auth"_s, Qt::CaseInsensitive) == 0) {
        logInfo(lcAppShell(), "app_url_opened", {{"kind", "sign_in_callback"}});
        if (DesktopAccountAuthService *auth = m_accountModel->desktopAuthService())
            (void)auth->handleCallbackURL(url.toString(QUrl::FullyEncoded));
        return;
    }
    forwardInterruptionActionURL(url);
}

void AppDelegate::forwardInterruptionActionURL(const QUrl &url)
{
    logInfo(lcAppShell(), "app_url_opened", {{"kind", "interruption_action"}, {"origin", logOrigin(url)}});
    // The runtime acts on interruption actions and ignores every other URL.
    m_model->handleInterruptionActionURL(url);
}

QCoro::Task<> AppDelegate::importPendingControlChallenge()
{
    return runImportPendingControlChallenge(m_lifetime);
}

QCoro::Task<> AppDelegate::runImportPendingControlChallenge(CancellationToken token)
{
    assertMainThread();
    QPointer self {this};
    if (!hasCompletedSetup() || !m_accountModel->isSignedIn())
        co_return;

    const QString key = pendingControlChallengeDefaultsKey.toString();
    std::optional<QString> code;
    try {
        code = m_standardDefaults.string(key);
    } catch (const UserDefaultsError &error) {
        logWarning(lcAppShell(), "pending_challenge_unreadable", {{"code", error.code()}});
        co_return;
    }
    const std::shared_ptr<ControlChallengeImporting> importer = m_challengeImporter;
    if (!importer) {
        logInfo(lcAppShell(), "challenge_import_unavailable", {{"has_code", code.has_value()}});
        co_return;
    }

    std::shared_ptr<const QuorvaneControlChallengePreview> claimed;
    std::exception_ptr failure;
    try {
        if (code)
            co_await importer->acceptChallenge(*code, token);
        token.throwIfCancelled();
        claimed = co_await importer->claimPendingChallenge(token);
    } catch (const CancelledError &) {
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || token.isCancelled())
        co_return;

    if (!failure) {
        if (!claimed)
            co_return;
        removePendingChallenge(m_standardDefaults);
        m_menuBarController->openImportedChallenge(std::move(claimed));
        co_return;
    }

    try {
        std::rethrow_exception(failure);
    } catch (const QuorvaneAPIError &error) {
        // An expired session keeps the code for the import after the next sign-in.
        if (error.code() == u"unauthenticated"_s)
            co_return;
        if (code) {
            const MacControlChallengeImportFailure importFailure
                = MacControlChallengeImportFailure::initFromError(error);
            logWarning(lcAppShell(), "challenge_import_failed",
                {{"code", error.code()}, {"can_retry", importFailure.canRetry}});
            if (!importFailure.canRetry)
                removePendingChallenge(m_standardDefaults);
            m_menuBarController->openChallengeImportFailure(importFailure.message, importFailure.canRetry);
        }
    } catch (const std::exception &error) {
        if (code) {
            const MacControlChallengeImportFailure importFailure
                = MacControlChallengeImportFailure::initFromError(error);
            logWarning(lcAppShell(), "challenge_import_failed", {{"code", "unexpected"}});
            m_menuBarController->openChallengeImportFailure(importFailure.message, importFailure.canRetry);
        }
    }
}

} // namespace quorvane
