#pragma once

#include "foundation/json-forward.h"

namespace quorvane {

/// The data of a partner code check.
struct QuorvanePartnerCodeValidationData {
    /// The server accepted the code.
    bool validated = false;

    friend bool operator==(const QuorvanePartnerCodeValidationData &, const QuorvanePartnerCodeValidationData &)
        = default;
};

void to_json(Json &json, const QuorvanePartnerCodeValidationData &data);
void from_json(const Json &json, QuorvanePartnerCodeValidationData &data);

} // namespace quorvane
