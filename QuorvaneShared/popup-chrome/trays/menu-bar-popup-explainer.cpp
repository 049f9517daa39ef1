/*
 * Reports the start of an invite link share to the telemetry object the caller passes in.
 */
#include "menu-bar-popup-explainer.h"

#include "telemetry/hub/quorvane-telemetry.h"

namespace quorvane {

void MenuBarPopupExplainer::recordInviteShareStarted(QuorvaneTelemetry &telemetry)
{
    telemetry.capture(QuorvaneTelemetryEventName::SocialLinkShareStarted, QuorvaneTelemetrySurface::Social);
}

} // namespace quorvane
