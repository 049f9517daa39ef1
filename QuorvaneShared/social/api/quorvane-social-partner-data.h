#pragma once

#include "browser-monitoring/interruption/quorvane-social-profile.h"

#include <optional>

namespace quorvane {

/// The data of the accountability partner update: the partner now in force, none after clearing.
struct QuorvaneSocialPartnerData {
    std::optional<QuorvaneSocialProfile> accountabilityPartner {};

    friend bool operator==(const QuorvaneSocialPartnerData &, const QuorvaneSocialPartnerData &) = default;
};

void to_json(Json &json, const QuorvaneSocialPartnerData &data);
void from_json(const Json &json, QuorvaneSocialPartnerData &data);

} // namespace quorvane
