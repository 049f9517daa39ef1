#pragma once

#include "foundation/json-forward.h"

namespace quorvane {

/// The success data of the acquisition report.
struct AcquisitionAcknowledgement {
    bool recorded = false;

    friend bool operator==(const AcquisitionAcknowledgement &, const AcquisitionAcknowledgement &) = default;
};

void to_json(Json &json, const AcquisitionAcknowledgement &acknowledgement);
void from_json(const Json &json, AcquisitionAcknowledgement &acknowledgement);

} // namespace quorvane
