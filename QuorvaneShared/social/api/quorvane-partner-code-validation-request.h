#pragma once

#include "foundation/json-forward.h"

#include <QString>

namespace quorvane {

/// Body of the partner code check: the code as the user entered it.
struct QuorvanePartnerCodeValidationRequest {
    QString code {};

    friend bool operator==(const QuorvanePartnerCodeValidationRequest &, const QuorvanePartnerCodeValidationRequest &)
        = default;
};

void to_json(Json &json, const QuorvanePartnerCodeValidationRequest &request);
void from_json(const Json &json, QuorvanePartnerCodeValidationRequest &request);

} // namespace quorvane
