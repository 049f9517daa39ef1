#pragma once

#include "browser-monitoring/interruption/quorvane-social-profile.h"

#include <QString>

namespace quorvane {

/// What an invite link shows before it is accepted: its code and who invites.
struct QuorvaneSocialLinkPreview {
    QString slug {};
    QuorvaneSocialProfile inviter {};

    friend bool operator==(const QuorvaneSocialLinkPreview &, const QuorvaneSocialLinkPreview &) = default;
};

void to_json(Json &json, const QuorvaneSocialLinkPreview &preview);
void from_json(const Json &json, QuorvaneSocialLinkPreview &preview);

} // namespace quorvane
