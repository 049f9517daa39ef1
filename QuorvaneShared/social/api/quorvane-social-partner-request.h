#pragma once

#include "foundation/json-forward.h"

#include <QString>

#include <optional>

namespace quorvane {

/// Body of the accountability partner update: the new partner's profile id, none to clear the partner.
struct QuorvaneSocialPartnerRequest {
    std::optional<QString> partnerUserId {};

    friend bool operator==(const QuorvaneSocialPartnerRequest &, const QuorvaneSocialPartnerRequest &) = default;
};

/// The one key is always written, as null when there is no partner; missing or null reads as none.
void to_json(Json &json, const QuorvaneSocialPartnerRequest &request);
void from_json(const Json &json, QuorvaneSocialPartnerRequest &request);

} // namespace quorvane
