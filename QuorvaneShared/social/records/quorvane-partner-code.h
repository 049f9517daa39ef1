#pragma once

#include "web-api/client/quorvane-json-date-coding.h"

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

    friend bool operator==(const QuorvanePartnerCode &, const QuorvanePartnerCode &) = default;
};

void encodeJson(Json &json, const QuorvanePartnerCode &partnerCode, DateEncoding coding);
void decodeJson(const Json &json, QuorvanePartnerCode &partnerCode, DateEncoding coding);

} // namespace quorvane
