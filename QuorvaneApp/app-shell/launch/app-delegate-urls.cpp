/*
 * Sorts the links handed to the application into three kinds: challenge links, sign-in callbacks
 * and the rest, which go to the runtime. A challenge code is first stored in the defaults and
 * imported on a later turn, so it can outlast a moment when setup or sign-in is still open. Only a
 * failed store makes a link count as not opened.
 */
#include "app-shell/launch/app-delegate.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "challenges/control-challenge-deep-link.h"

#include "account/desktop-account-auth-service.h"
#include "account/user-session-model-support.h"
#include "account/user-session-model.h"
#include "challenges/control-challenge-import.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

bool AppDelegate::openURLs(const QList<QUrl> &urls)
{
    assertMainThread();
    // Stops at the first failure: if the second of three links cannot be stored, the first has
    // been handled and the third is not looked at.
    for (const QUrl &url : urls) {
        if (!openURL(url))
            return false;
    }
    return true;
}

bool AppDelegate::openURL(const QUrl &url)
{
    assertMainThread();
    if (const std::optional<QString> code = QuorvaneControlChallengeDeepLink::slug(url)) {
        logInfo(lcAppShell(), "app_url_opened", {{"kind", "challenge"}});
        m_services.telemetry.get().capture(
            QuorvaneTelemetryEventName::ChallengeOpenedInApp, QuorvaneTelemetrySurface::Social);
        try {
            // There is one key for all challenge links, so with two in one delivery the second
            // code replaces the first before the queued imports run.
            m_standardDefaults.set(pendingControlChallengeDefaultsKey.toString(), DefaultsValue::string(*code));
        } catch (const UserDefaultsError &error) {
            logWarning(lcAppShell(), "pending_challenge_not_stored", {{"code", error.code()}});
            return false;
        }
        // Runs on a later turn, so that every link of one delivery is stored before any import reads the code.
        QMetaObject::invokeMethod(
            this, [this] { keepTask(importPendingControlChallenge()); }, Qt::QueuedConnection);
        return true;
    }
    // The browser sign-in comes back as "quorvane://auth/account"; the waiting attempt checks its state itself.
    if (url.scheme().compare(u"quorvane"_s, Qt::CaseInsensitive) == 0
        && url.host().compare(u"auth"_s, Qt::CaseInsensitive) == 0) {
        logInfo(lcAppShell(), "app_url_opened", {{"kind", "sign_in_callback"}});
        // A session model without a sign-in service drops the callback, yet the link still counts
        // as opened.
        if (DesktopAccountAuthService *auth = m_accountModel->desktopAuthService())
            (void)auth->handleCallbackURL(url.toString(QUrl::FullyEncoded));
        return true;
    }
    forwardInterruptionActionURL(url);
    return true;
}

void AppDelegate::forwardInterruptionActionURL(const QUrl &url)
{
    logInfo(lcAppShell(), "app_url_opened", {{"kind", "interruption_action"}, {"origin", logOrigin(url)}});
    // The runtime acts on interruption actions and ignores every other URL.
    m_model->unlockRequests().handleInterruptionActionURL(url);
}

QCoro::Task<> AppDelegate::importPendingControlChallenge()
{
    return runImportPendingControlChallenge(m_lifetime);
}

QCoro::Task<> AppDelegate::runImportPendingControlChallenge(CancellationToken)
{
    assertMainThread();
    // Without completed setup and a signed-in account nothing is imported here, and the stored
    // code stays under its key for a later call.
    if (hasCompletedSetup() && m_accountModel->isSignedIn())
        m_challengeImport->importPending();
    co_return;
}

} // namespace quorvane
