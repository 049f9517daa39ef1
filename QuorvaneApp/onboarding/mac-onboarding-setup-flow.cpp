/*
 * Moves onboarding between its pages and reports the moves as telemetry. Requests from outside and
 * changes of the signed-in state both pass through goTo(), which captures its events before
 * setPage() stores the page and signals. The opening events are sent once per object, guarded by a
 * flag.
 */
#include "onboarding/mac-onboarding-setup-flow.h"

#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr double pageEntryDistance = 22;

QuorvaneTelemetryProperties setupFlowProperties()
{
    return {{QuorvaneTelemetryPropertyKey::Flow, QuorvaneTelemetryPropertyValue::token(u"macos_setup"_s)}};
}

} // namespace

MacOnboardingSetupFlow::MacOnboardingSetupFlow(MacOnboardingSetupPage initialPage, bool isSignedIn,
    QuorvaneTelemetry &telemetry, std::function<void()> refresh, QObject *parent)
    : QObject(parent)
    , m_telemetry(telemetry)
    , m_refresh(std::move(refresh))
    , m_page(initialPage)
    , m_isSignedIn(isSignedIn)
{
}

void MacOnboardingSetupFlow::goTo(MacOnboardingSetupPage target)
{
    assertMainThread();
    // The enum values give the order: Welcome (0) to Finish (2) is forward and completes only the
    // welcome step, while Finish to Welcome completes nothing.
    const bool isForward = static_cast<int>(m_page) < static_cast<int>(target);
    if (isForward)
        captureStep(QuorvaneTelemetryEventName::OnboardingStepCompleted, m_page);
    captureStep(QuorvaneTelemetryEventName::OnboardingStepViewed, target);
    // For the page already showing this passes Forward, but setPage() then returns early and the
    // stored direction stays as it was.
    setPage(target, isForward || m_page == target ? PopupNavigationDirection::Forward : PopupNavigationDirection::Back);
}

void MacOnboardingSetupFlow::appear()
{
    assertMainThread();
    if (!m_hasTrackedTelemetryPresentation) {
        m_hasTrackedTelemetryPresentation = true;
        m_telemetry.capture(
            QuorvaneTelemetryEventName::OnboardingStarted, QuorvaneTelemetrySurface::Onboarding, setupFlowProperties());
        m_telemetry.surfaceViewed(QuorvaneTelemetrySurface::Onboarding);
        captureStep(QuorvaneTelemetryEventName::OnboardingStepViewed, m_page);
    }
    // An empty function is accepted; calling one would throw std::bad_function_call.
    if (m_refresh)
        m_refresh();
}

void MacOnboardingSetupFlow::setSignedIn(bool isSignedIn)
{
    assertMainThread();
    if (isSignedIn == m_isSignedIn)
        return;
    // Stored before the move, so a pageChanged handler that passes the same value again stops at
    // the check above.
    m_isSignedIn = isSignedIn;
    if (!isSignedIn)
        goTo(MacOnboardingSetupPage::Welcome);
    else if (m_page == MacOnboardingSetupPage::Welcome)
        goTo(MacOnboardingSetupPage::BrowserAccess);
}

void MacOnboardingSetupFlow::captureStep(QuorvaneTelemetryEventName eventName, MacOnboardingSetupPage page)
{
    QuorvaneTelemetryProperties properties = setupFlowProperties();
    properties.values.insert_or_assign(
        QuorvaneTelemetryPropertyKey::Step, QuorvaneTelemetryPropertyValue::token(macOnboardingStepName(page)));
    m_telemetry.capture(eventName, QuorvaneTelemetrySurface::Onboarding, properties);
}

double MacOnboardingSetupFlow::pageEntryOffset() const
{
    // Back gives -22 and Forward 22.
    return m_direction == PopupNavigationDirection::Back ? -pageEntryDistance : pageEntryDistance;
}

void MacOnboardingSetupFlow::setPage(MacOnboardingSetupPage page, PopupNavigationDirection direction)
{
    if (page == m_page)
        return;
    // Both fields are set before the signal because page, direction and pageEntryOffset share it,
    // and a binding may read them as soon as it fires.
    m_page = page;
    m_direction = direction;
    Q_EMIT pageChanged();
}

} // namespace quorvane
