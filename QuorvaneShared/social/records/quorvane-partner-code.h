#pragma once

#include "foundation/quorvane-json-date-coding.h"

#include <QString>

namespace quorvane {

/// The code the user gives to the people who chose them as accountability partner, with the server's timing. A
/// countdown runs from `serverNow`, not from the local clock.
struct QuorvanePartnerCode {
    QString code {};
    Date generatedAt {};
    Date expiresAt {};
    /// The server's clock when it sent the record.
    Date serverNow {};

    /// Seconds of validity left at `now`, for a code the screen received at the local moment `localStartedAt`: the
    /// local time since then is added to `serverNow`, so an offset between the two clocks does not shift the
    /// countdown, and a local clock set back stops it rather than extending it. Never negative.
    [[nodiscard]] double remainingSeconds(Date now, Date localStartedAt) const;
    /// `remainingSeconds` as a fraction of the code's lifetime, in 0...1; 0 for an empty or reversed lifetime.
    [[nodiscard]] double remainingFraction(Date now, Date localStartedAt) const;

    friend bool operator==(const QuorvanePartnerCode &, const QuorvanePartnerCode &) = default;
};

void encodeJson(Json &json, const QuorvanePartnerCode &partnerCode, DateEncoding coding);
void decodeJson(const Json &json, QuorvanePartnerCode &partnerCode, DateEncoding coding);

} // namespace quorvane
