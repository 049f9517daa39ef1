#pragma once

#include "web-api/client/quorvane-json-date-coding.h"

namespace quorvane {

/// Body of creating a challenge: the control to share, in its shareable form.
template <class Preset> struct QuorvaneCreateControlChallengeRequest {
    Preset preset {};

    friend bool operator==(const QuorvaneCreateControlChallengeRequest &, const QuorvaneCreateControlChallengeRequest &)
        = default;
};

template <class Preset>
void encodeJson(Json &json, const QuorvaneCreateControlChallengeRequest<Preset> &request, DateEncoding coding)
{
    json = Json::object();
    encode(json, "preset", request.preset, coding);
}

template <class Preset>
void decodeJson(const Json &json, QuorvaneCreateControlChallengeRequest<Preset> &request, DateEncoding coding)
{
    requireObject(json);
    request.preset = decode<Preset>(json, "preset", coding);
}

} // namespace quorvane
