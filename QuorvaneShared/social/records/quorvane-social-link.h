#pragma once

#include "foundation/json-forward.h"

#include <QString>

namespace quorvane {

/// The user's invite link: its code and the full address to share.
struct QuorvaneSocialLink {
    QString slug {};
    QString url {};

    friend bool operator==(const QuorvaneSocialLink &, const QuorvaneSocialLink &) = default;
};

void to_json(Json &json, const QuorvaneSocialLink &link);
void from_json(const Json &json, QuorvaneSocialLink &link);

} // namespace quorvane
