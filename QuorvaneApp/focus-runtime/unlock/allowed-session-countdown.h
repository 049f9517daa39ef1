#pragma once

#include "focus-runtime/unlock/focus-allowed-session.h"

#include <QString>

#include <optional>

namespace quorvane {

/// How much of the running allowed session is left at a moment, for the status title, the status item and the
/// popup's live card. Only the session's end is read.
namespace AllowedSessionCountdown {

/// "No unlock running" without a session; else minutes and seconds as "%02d:%02d" (minutes not capped), rounded up
/// to at least one second before the end and "00:00" from the end on.
[[nodiscard]] QString label(const std::optional<FocusAllowedSession> &session, Date date);
/// "%d:%02d", rounded down; none without a session or from its end on.
[[nodiscard]] std::optional<QString> text(const std::optional<FocusAllowedSession> &session, Date date);
/// Rounded up to at least 1; none without a session or from its end on.
[[nodiscard]] std::optional<qint64> remainingSeconds(const std::optional<FocusAllowedSession> &session, Date date);

} // namespace AllowedSessionCountdown

} // namespace quorvane
