#pragma once

#include "browser-monitoring/blocked-page/blocked-page-url-sources.h"
#include "browser-monitoring/blocked-page/interruption-action-url-source.h"

#include "browser-monitoring/interruption/quorvane-interruption-action-request.h"
#include "browser-monitoring/interruption/quorvane-interruption-payload.h"
#include "browser-monitoring/unlock/focus-allowed-session-request.h"
#include "control-model/quorvane-control-friction-preset.h"

#include "foundation/clock.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace quorvane {

/// What the blocked page shows besides the pending request itself.
struct BlockedPagePresentation {
    std::optional<QString> partnerName {};
    /// Days; none below 1.
    std::optional<qint64> currentStreakDays {};
    std::optional<QuorvaneInterruptionOverrideReason> overrideReason {};
    bool sharesAnalytics = true;
    /// Sent to the page only while analytics are shared and only when it is 1 to 128 of A-Z, a-z, 0-9, "_" and "-".
    std::optional<QString> telemetryUserID {};

    friend bool operator==(const BlockedPagePresentation &, const BlockedPagePresentation &) = default;
};

/// The one place that builds and reads the blocked page's addresses and the app's interruption action URL. Every
/// function answers none rather than failing; a malformed override never falls back to a later source, so it
/// disables the blocked page until it is fixed.
namespace BlockedPageURLs {

/// The first source present, used as written when it is an http or https URL with a host and without user or
/// password; none otherwise.
[[nodiscard]] std::optional<QUrl> baseURL(const BlockedPageURLSources &sources);
/// "/shield/v1" under the base URL's path, slashes around that path ignored.
[[nodiscard]] QString pagePath(const QUrl &baseURL);

/// The payload of one pending request at `now`. A normal request shows its wait; an over-limit long wait also
/// shows its timed wait (started once the request has a `timedWaitID`); any other over-limit request shows the
/// whole seconds left until `readyAt` instead of its wait.
[[nodiscard]] QuorvaneInterruptionPayload payload(const FocusAllowedSessionRequest &request,
    const QUrl &interruptionActionURL, const BlockedPagePresentation &presentation, Date now);
/// Standard Base64 of the payload's JSON, with padding and without line breaks.
[[nodiscard]] QString encodedPayload(const QuorvaneInterruptionPayload &payload);

/// The page for a pending request: "payload" holds the encoded payload, unescaped; "telemetry=disabled" follows
/// while analytics are not shared; while they are, a valid telemetry user id becomes the fragment
/// "telemetry_user_id=<id>". None without a base URL or without the endpoint's action URL.
[[nodiscard]] std::optional<QUrl> pageURL(const BlockedPageURLSources &sources,
    InterruptionActionURLSource &actionURLSource, const Clock &clock, const FocusAllowedSessionRequest &request,
    const BlockedPagePresentation &presentation);
/// The page path with "/success"; its only query item is "telemetry=disabled" while analytics are not shared.
[[nodiscard]] std::optional<QUrl> successURL(const BlockedPageURLSources &sources, bool sharesAnalytics);
/// The page previewing a friction option: "preview=friction", "friction" ("breath", "reflection", "minigame" or
/// "wait") and, for the minigame, "challenge" drawn between "paint" and "puzzle" on every call.
[[nodiscard]] std::optional<QUrl> frictionPreviewURL(
    const BlockedPageURLSources &sources, QuorvaneControlFrictionPreset option);
/// The base URL's scheme, host and port only, as the loopback endpoint trusts it in an "Origin" header.
[[nodiscard]] std::optional<QString> websiteOrigin(const BlockedPageURLSources &sources);

/// The payload of a blocked-page URL read back from a tab: same scheme, host and port as the base URL, the page
/// path (a trailing "/" allowed), the first "payload" item in strict Base64. A payload whose return URL is not
/// http or https is refused, since the app would send the tab there.
[[nodiscard]] std::optional<QuorvaneInterruptionPayload> decodePayload(
    const BlockedPageURLSources &sources, const QUrl &url);
/// "quorvane://interruption/action" (scheme and host in any letter case, the path exactly) with exactly one valued
/// "requestID" (a UUID) and "kind" (a raw value, exact case), "partnerCode" exactly for
/// "startSessionWithPartnerCode", and no other item.
[[nodiscard]] std::optional<QuorvaneInterruptionActionRequest> parseActionURL(const QUrl &url);
/// The request id of an action URL, else of a blocked-page URL's payload.
[[nodiscard]] std::optional<QUuid> requestID(const BlockedPageURLSources &sources, const QUrl &url);

/// Whether the app may point a browser tab at the URL: http and https only.
[[nodiscard]] bool isReturnableURL(const QUrl &url);

} // namespace BlockedPageURLs

} // namespace quorvane
