/*
 * Turns the steps of the unlock flow into events for the telemetry hub. The kind of a request
 * sorts it into an override or a friction attempt, and that picks the event, surface or token to
 * send. Failed browser hand-offs go out as exceptions instead, with the browser and the attempt
 * number. Nothing here changes the runtime's state.
 */
#include "focus-runtime-unlock-requests.h"

#include "browser-monitoring/automation/browser-automation-error.h"
#include "browser-monitoring/unlock/unlock-telemetry-properties.h"

#include "telemetry/hub/quorvane-telemetry.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Key = QuorvaneTelemetryPropertyKey;
using Value = QuorvaneTelemetryPropertyValue;

bool isOverLimit(const FocusAllowedSessionRequest &request)
{
    return request.kind == QuorvaneInterruptionFlowKind::OverLimit;
}

/// The browser's case name as a token; the raw values are bundle identifiers, which telemetry does not carry.
QString browserToken(SupportedBrowser browser)
{
    switch (browser) {
    case SupportedBrowser::GoogleChrome:
        return u"google_chrome"_s;
    case SupportedBrowser::Safari:
        return u"safari"_s;
    case SupportedBrowser::MicrosoftEdge:
        return u"microsoft_edge"_s;
    case SupportedBrowser::Brave:
        return u"brave"_s;
    case SupportedBrowser::Opera:
        return u"opera"_s;
    }
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added browser. Reaching this line is undefined behaviour, so a new case needs its token
    // above.
    Q_UNREACHABLE();
}

} // namespace

void FocusRuntimeUnlockRequests::recordUnlockRequestedTelemetry(const FocusAllowedSessionRequest &request)
{
    // Both kinds of request go out on the friction surface; only the action token tells an
    // override from friction here.
    m_host.telemetry().capture(QuorvaneTelemetryEventName::ControlActionDispatched, QuorvaneTelemetrySurface::Friction,
        {{Key::Action, Value::token(isOverLimit(request) ? u"override_requested"_s : u"friction_requested"_s)},
            {Key::Handoff, Value::token(u"macos_app_to_website"_s)}});
}

void FocusRuntimeUnlockRequests::recordUnlockActionReceivedTelemetry(
    QuorvaneInterruptionActionKind actionKind, const FocusAllowedSessionRequest &request)
{
    m_host.telemetry().capture(QuorvaneTelemetryEventName::ControlActionReceived,
        isOverLimit(request) ? QuorvaneTelemetrySurface::Override : QuorvaneTelemetrySurface::Friction,
        {{Key::Action, Value::token(telemetrySnakeCase(rawValue(actionKind)))},
            {Key::Handoff, Value::token(u"website_to_macos_app"_s)}});
}

void FocusRuntimeUnlockRequests::recordAllowedSessionStartedTelemetry(const FocusAllowedSessionRequest &request)
{
    // An over-limit start sends two events, the completed override and then the started session,
    // while a friction start sends only the second.
    if (isOverLimit(request)) {
        QuorvaneTelemetryProperties properties = unlockAttemptTelemetryProperties(request);
        // The outcome replaces one that the shared attempt properties may already hold; a plain
        // insert would keep the old value.
        properties.values.insert_or_assign(Key::Outcome, Value::token(u"completed"_s));
        m_host.telemetry().capture(
            QuorvaneTelemetryEventName::OverrideCompleted, QuorvaneTelemetrySurface::Override, properties);
    }
    m_host.telemetry().capture(QuorvaneTelemetryEventName::AllowedSessionStarted,
        QuorvaneTelemetrySurface::AllowedSession,
        {{Key::AccessPath, Value::token(isOverLimit(request) ? u"override"_s : u"friction"_s)}});
}

void FocusRuntimeUnlockRequests::recordUnlockFailedTelemetry(
    const FocusAllowedSessionRequest &request, const QString &outcome)
{
    QuorvaneTelemetryProperties properties = unlockAttemptTelemetryProperties(request);
    properties.values.insert_or_assign(Key::Outcome, Value::token(outcome));
    if (isOverLimit(request))
        m_host.telemetry().capture(
            QuorvaneTelemetryEventName::OverrideFailed, QuorvaneTelemetrySurface::Override, properties);
    else
        m_host.telemetry().capture(
            QuorvaneTelemetryEventName::FrictionFailed, QuorvaneTelemetrySurface::Friction, properties);
}

void FocusRuntimeUnlockRequests::recordHandoffFailureTelemetry(
    const std::exception &error, SupportedBrowser browser, int attempt)
{
    // The cast gives null for an exception of another type, so the closed-tab test applies to
    // automation errors only and everything else goes on to be reported.
    const auto *automationError = dynamic_cast<const BrowserAutomationError *>(&error);
    // A tab the user closed meanwhile is no failure of the app.
    if (automationError && automationError->errorCase() == BrowserAutomationError::Case::TabNotFound)
        return;
    const QuorvaneTelemetryProperties properties {
        {Key::Browser, Value::token(browserToken(browser))}, {Key::Attempt, Value::integer(attempt)}};
    const QString operation = u"redirect_browser"_s;
    // Other exceptions carry no automation details, so they share one fixed code and leave message
    // and number empty.
    if (!automationError) {
        m_host.telemetry().captureException(error, u"browser_handoff_failed"_s, operation,
            QuorvaneTelemetrySurface::Friction, std::nullopt, std::nullopt, properties);
        return;
    }
    const BrowserAutomationError::TelemetryDetails details = automationError->telemetryDetails();
    // The automation code becomes the suffix of the reported code, which keeps different failures
    // apart. A missing number stays missing instead of turning into 0.
    m_host.telemetry().captureException(error, u"browser_handoff_"_s + details.code, operation,
        QuorvaneTelemetrySurface::Friction, details.message,
        details.number ? std::optional<std::int64_t>(*details.number) : std::nullopt, properties);
}

} // namespace quorvane
