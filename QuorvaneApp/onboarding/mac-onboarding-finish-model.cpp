/*
 * Backs the finish page by deriving from the live runtime whether the user may go on and which
 * message explains why not. The login item and browser states are read afresh on each call, and
 * the runtime's change signals are passed on as stateChanged so that QML rereads them. The
 * analytics choice and the last login-item error are kept here instead, and their private setters
 * emit only on a real change.
 */
#include "onboarding/mac-onboarding-finish-model.h"

#include "onboarding/mac-onboarding-store.h"
#include "onboarding/onboarding-logging.h"

#include "focus-runtime/runtime/focus-runtime.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"

#include "defaults/user-defaults-error.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

// The first matching case wins, so one obstacle shows at a time: with no browser ready and the
// login item off, the browser text comes first and the login text follows once a browser is ready.
MacOnboardingFinishMessage MacOnboardingFinishMessage::make(
    bool browserIsReady, bool launchesAtLogin, const std::optional<QString> &loginItemError)
{
    if (loginItemError)
        return {.text = *loginItemError, .isError = true};
    if (!browserIsReady)
        return {.text = u"Turn on a browser on the previous page to continue."_s, .isError = false};
    if (!launchesAtLogin)
        return {.text = u"Turn on Start at login to continue."_s, .isError = false};
    return {};
}

MacOnboardingFinishModel::MacOnboardingFinishModel(FocusRuntime &model, UserDefaults &standardDefaults,
    QuorvaneTelemetry &telemetry, std::function<void()> onBack, std::function<void()> onComplete, QObject *parent)
    : QObject(parent)
    , m_model(&model)
    , m_defaults(standardDefaults)
    , m_telemetry(telemetry)
    , m_onBack(std::move(onBack))
    , m_onComplete(std::move(onComplete))
    , m_sharesAnalytics(QuorvaneAnalyticsSharing::isEnabled(standardDefaults))
{
    // The message and the permission to continue both depend on these two runtime states, so
    // either change has to refresh them.
    connect(&model, &FocusRuntime::launchesAtLoginChanged, this, &MacOnboardingFinishModel::stateChanged);
    connect(&model, &FocusRuntime::browserSurfacesChanged, this, &MacOnboardingFinishModel::stateChanged);
}

bool MacOnboardingFinishModel::launchesAtLogin() const
{
    // The guarded pointer turns null when the runtime is destroyed; the state then reads as off,
    // which also blocks continuing.
    return m_model && m_model->launchesAtLogin();
}

bool MacOnboardingFinishModel::browserIsReady() const
{
    return m_model && MacOnboardingStore::hasAuthorizedBrowser(m_model->browserSurfaces());
}

QString MacOnboardingFinishModel::analyticsTitle() const
{
    return QuorvaneAnalyticsSharing::title();
}

MacOnboardingFinishMessage MacOnboardingFinishModel::message() const
{
    return MacOnboardingFinishMessage::make(browserIsReady(), launchesAtLogin(), m_loginItemError);
}

void MacOnboardingFinishModel::setLaunchesAtLogin(bool isEnabled)
{
    assertMainThread();
    if (!m_model)
        return;
    m_model->setLaunchesAtLogin(isEnabled);
    // Success is judged by reading the state back after the request. A match also clears the error
    // left by an earlier failed attempt.
    if (m_model->launchesAtLogin() == isEnabled) {
        setLoginItemError(std::nullopt);
        return;
    }
    // The service may accept the change yet report another status (awaiting approval, no executable to start).
    const std::optional<QString> reason = m_model->lastErrorMessage();
    const QString fallback = isEnabled
        ? u"Quorvane couldn’t be set to start at login. Try again."_s
        : u"Quorvane couldn’t be removed from the apps that start at login. Try again."_s;
    logWarning(lcOnboarding(), "login_item_change_failed", {{"wanted", isEnabled}});
    // The runtime's own reason is preferred; the general text stands in only when there is none.
    setLoginItemError(reason.value_or(fallback));
}

void MacOnboardingFinishModel::setSharesAnalytics(bool isEnabled)
{
    assertMainThread();
    if (isEnabled == m_sharesAnalytics)
        return;
    // The shown value changes before the choice is stored, so it is already in place if storing
    // throws.
    setSharesAnalyticsValue(isEnabled);
    try {
        QuorvaneAnalyticsSharing::setEnabled(isEnabled, m_defaults, m_telemetry);
    } catch (const UserDefaultsError &error) {
        // The choice still holds for this run.
        logWarning(lcOnboarding(), "analytics_choice_not_stored", {{"code", error.code()}});
    }
}

void MacOnboardingFinishModel::appear()
{
    assertMainThread();
    // Goes through the private setter, so rereading the stored choice neither writes it back nor
    // touches telemetry.
    setSharesAnalyticsValue(QuorvaneAnalyticsSharing::isEnabled(m_defaults));
}

void MacOnboardingFinishModel::back()
{
    assertMainThread();
    if (m_onBack)
        m_onBack();
}

void MacOnboardingFinishModel::complete()
{
    assertMainThread();
    // Checked again at the moment of the press, whatever state the view last read.
    if (canContinue() && m_onComplete)
        m_onComplete();
}

void MacOnboardingFinishModel::setLoginItemError(std::optional<QString> error)
{
    if (error == m_loginItemError)
        return;
    m_loginItemError = std::move(error);
    Q_EMIT stateChanged();
}

void MacOnboardingFinishModel::setSharesAnalyticsValue(bool sharesAnalytics)
{
    if (sharesAnalytics == m_sharesAnalytics)
        return;
    m_sharesAnalytics = sharesAnalytics;
    Q_EMIT sharesAnalyticsChanged();
}

} // namespace quorvane
