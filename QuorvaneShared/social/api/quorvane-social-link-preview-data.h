#pragma once

#include "social/records/quorvane-social-link-preview.h"

namespace quorvane {

/// The data of the invite link preview answer.
struct QuorvaneSocialLinkPreviewData {
    QuorvaneSocialLinkPreview preview {};

    friend bool operator==(const QuorvaneSocialLinkPreviewData &, const QuorvaneSocialLinkPreviewData &) = default;
};

void to_json(Json &json, const QuorvaneSocialLinkPreviewData &data);
void from_json(const Json &json, QuorvaneSocialLinkPreviewData &data);

} // namespace quorvane
