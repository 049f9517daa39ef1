#pragma once

#include "focus-runtime/runtime/store/focus-runtime-store-load-outcome.h"

#include "foundation/calendar.h"

#include <QString>

#include <optional>

namespace quorvane {

/// The allowed session of a freshly loaded snapshot that may keep running once the account's data becomes live:
/// only a session of the current key's snapshot owned by exactly this account, running at `now`, whose controls
/// are all stored, selected and in force, whose domains and source are those controls' sites, and whose evidence
/// records match it to the second. Anything else gives none.
[[nodiscard]] std::optional<FocusAllowedSession> restorableActiveSession(
    const FocusRuntimeStoreLoadOutcome &outcome, const QString &accountID, Date now, const Calendar &calendar);

} // namespace quorvane
