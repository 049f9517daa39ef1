#pragma once

#include "foundation/json-forward.h"

#include <QString>

namespace quorvane {

/// Where a challenge is found: its code, which app links carry and the endpoints take as a path segment, and its
/// web link, used exactly as received.
struct QuorvaneControlChallengeLink {
    QString slug {};
    QString url {};

    friend bool operator==(const QuorvaneControlChallengeLink &, const QuorvaneControlChallengeLink &) = default;
};

void to_json(Json &json, const QuorvaneControlChallengeLink &link);
void from_json(const Json &json, QuorvaneControlChallengeLink &link);

} // namespace quorvane
