#pragma once

#include <QString>

namespace quorvane {

/// The label of a protection wait's button while the wait runs.
namespace QuorvaneControlProtectionCountdownText {

/// "Continue" once nothing remains. A wait shorter than an hour counts down as "Locked for 9:05"; a longer one
/// never shows seconds: "Locked for 59m", "Locked for 1h 1m". `remainingSeconds` counts any started second as
/// whole; `totalSeconds` is the wait's whole length.
[[nodiscard]] QString text(qint64 remainingSeconds, double totalSeconds);

} // namespace QuorvaneControlProtectionCountdownText

} // namespace quorvane
