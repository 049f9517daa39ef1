/*
 * Pairs an override method with its settings as a plain value that can be compared and stored.
 */
#pragma once

#include "quorvane-override-settings.h"

namespace quorvane {

/// An override method with its settings.
struct QuorvaneOverrideConfiguration {
    QuorvaneOverrideMethod option = QuorvaneOverrideMethod::PartnerCode;
    // Spelled out because default-constructed settings are a timed session, which would not match
    // the partner-code option above.
    QuorvaneOverrideSettings settings = QuorvaneOverrideSettings::partnerCode();

    friend bool operator==(const QuorvaneOverrideConfiguration &, const QuorvaneOverrideConfiguration &) = default;
};

void to_json(Json &json, const QuorvaneOverrideConfiguration &configuration);
void from_json(const Json &json, QuorvaneOverrideConfiguration &configuration);

} // namespace quorvane
