#pragma once

#include "control-model/quorvane-platform-availability.h"
#include "foundation/quorvane-json-date-coding.h"

#include <optional>

namespace quorvane {

/// Body of the acquisition report for the signed-in account.
struct QuorvaneAcquisitionRequest {
    QuorvanePlatform platform = QuorvanePlatform::Macos;
    /// Only the first account observed on this computer is told the first observed launch.
    std::optional<Date> firstObservedLaunchAt {};
    bool analyticsEnabled = true;

    friend bool operator==(const QuorvaneAcquisitionRequest &, const QuorvaneAcquisitionRequest &) = default;
};

void encodeJson(Json &json, const QuorvaneAcquisitionRequest &request, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneAcquisitionRequest &request, DateEncoding coding);

} // namespace quorvane
