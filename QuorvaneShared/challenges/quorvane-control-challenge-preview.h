#pragma once

#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "challenges/quorvane-control-challenge-link.h"
#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "challenges/quorvane-control-challenge-summary.h"
#include "foundation/quorvane-json-date-coding.h"

namespace quorvane {

/// A shared challenge as the web API describes it. `Preset` is the shareable form of the control; its own decoding
/// decides how strictly it is read, and a preset that fails fails the whole preview.
template <class Preset> struct QuorvaneControlChallengePreviewOf {
    QuorvaneControlChallengeLink link {};
    /// The user who created the challenge.
    QuorvaneSocialProfile challenger {};
    Preset preset {};
    QuorvaneControlChallengeSummary summary {};

    friend bool operator==(const QuorvaneControlChallengePreviewOf &, const QuorvaneControlChallengePreviewOf &) = default;
};

template <class Preset>
void encodeJson(Json &json, const QuorvaneControlChallengePreviewOf<Preset> &preview, DateEncoding coding)
{
    json = Json::object();
    encode(json, "link", preview.link);
    encode(json, "challenger", preview.challenger);
    encode(json, "preset", preview.preset, coding);
    encode(json, "summary", preview.summary);
}

/// Reads "link", "challenger", "preset" and "summary" in that order; the first failure ends the decoding.
template <class Preset>
void decodeJson(const Json &json, QuorvaneControlChallengePreviewOf<Preset> &preview, DateEncoding coding)
{
    requireObject(json);
    QuorvaneControlChallengePreviewOf<Preset> decoded;
    decoded.link = decode<QuorvaneControlChallengeLink>(json, "link");
    decoded.challenger = decode<QuorvaneSocialProfile>(json, "challenger");
    decoded.preset = decode<Preset>(json, "preset", coding);
    decoded.summary = decode<QuorvaneControlChallengeSummary>(json, "summary");
    preview = std::move(decoded);
}

/// The records as this application reads them, with the strictly read version-1 preset.
using QuorvaneControlChallengePreview = QuorvaneControlChallengePreviewOf<QuorvaneControlChallengePresetV1>;

} // namespace quorvane
