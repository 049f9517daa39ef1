#pragma once

#include "browser-monitoring/unlock/focus-allowed-session-request.h"

#include <QUrl>

namespace quorvane {

/// The browser work that the unlock requests ask for once a request is answered: the tabs that show the request's
/// blocked page go on to a destination.
class FocusRuntimeBrowserHandoff {
public:
    /// The hand-off of the tabs that show the request's blocked page to `destination`: a supported browser and an
    /// http or https destination are required, and the hand-off is logged.
    virtual void scheduleBrowserHandoff(const FocusAllowedSessionRequest &request, const QUrl &destination) = 0;

protected:
    FocusRuntimeBrowserHandoff() = default;
    ~FocusRuntimeBrowserHandoff() = default;
    FocusRuntimeBrowserHandoff(const FocusRuntimeBrowserHandoff &) = delete;
    FocusRuntimeBrowserHandoff &operator=(const FocusRuntimeBrowserHandoff &) = delete;
};

} // namespace quorvane
