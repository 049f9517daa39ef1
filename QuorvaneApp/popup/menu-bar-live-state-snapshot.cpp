/*
 * Builds the popup card for a running allowed session, as plain values that can be compared with
 * those of the previous card.
 */
#include "popup/menu-bar-live-state-snapshot.h"

#include "focus-runtime/unlock/allowed-session-countdown.h"
#include "popup-chrome/popup-palette.h"

using namespace Qt::StringLiterals;

namespace quorvane {

std::optional<MenuBarLiveStateSnapshot> MenuBarLiveStateSnapshot::make(
    const std::optional<FocusAllowedSession> &session, bool isSessionLive, Date now)
{
    // The flag and the session arrive separately, so both are tested. An empty result is what
    // makes the view model hide the card.
    if (!isSessionLive || !session)
        return std::nullopt;
    return MenuBarLiveStateSnapshot {
        .id = u"active-session"_s,
        .symbolName = u"timer"_s,
        .tint = PopupPalette::accentAmber(),
        .title = u"Session ends in..."_s,
        .subtitle = std::nullopt,
        .valueText = AllowedSessionCountdown::label(session, now),
        .detail = std::nullopt,
        .countsDown = true,
        .actions = {MenuBarPopupAction {u"Stop this session early"_s, true, false}},
        .showsOpenControlsHint = false,
    };
}

} // namespace quorvane
