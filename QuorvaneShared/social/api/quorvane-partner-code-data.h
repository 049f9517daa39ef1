#pragma once

#include "social/records/quorvane-partner-code.h"

namespace quorvane {

/// The data of the partner code answer.
struct QuorvanePartnerCodeData {
    QuorvanePartnerCode partnerCode {};

    friend bool operator==(const QuorvanePartnerCodeData &, const QuorvanePartnerCodeData &) = default;
};

void encodeJson(Json &json, const QuorvanePartnerCodeData &data, DateEncoding coding);
void decodeJson(const Json &json, QuorvanePartnerCodeData &data, DateEncoding coding);

} // namespace quorvane
