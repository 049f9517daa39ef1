#pragma once

#include "telemetry/vocabulary/quorvane-telemetry-platform.h"
#include "web-api/models/quorvane-account-me-data.h"

#include <optional>

namespace quorvane {

class QuorvaneTelemetry;

/// Formats moments in UTC with the Gregorian calendar and fixed English digits, whatever the user's settings, so a
/// sign-up day is the same everywhere.
class UTCDateFormatter {
public:
    /// A Qt date format such as "yyyy-MM-dd".
    explicit UTCDateFormatter(QString format);
    [[nodiscard]] QString string(Date date) const;

private:
    QString m_format;
};

[[nodiscard]] UTCDateFormatter makeUTCDateFormatter(QString format);

/// Telemetry of an account that became signed in: identifies it, records that it was seen on `platform` now,
/// captures "user_signed_in" for a returning account that signed in with `provider` (none for a restored session),
/// and sends the sign-up properties of a new one.
void recordAccountSignInTelemetry(const QuorvaneAccountMeData &account, std::optional<QuorvaneAccountProvider> provider,
    QuorvaneTelemetryPlatform platform, QuorvaneTelemetry &telemetry, Date now);

} // namespace quorvane
