/*
 * Writes the two transition counts to a JSON object and reads them back as 64-bit integers.
 * Reading builds a complete value before assigning it, so the target keeps its old counts if a
 * decode throws.
 */
#include "quorvane-back-to-back-evidence.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneBackToBackEvidence &evidence)
{
    json = Json::object();
    encode(json, "transitionCount", evidence.transitionCount);
    encode(json, "qualifyingTransitionCount", evidence.qualifyingTransitionCount);
}

void from_json(const Json &json, QuorvaneBackToBackEvidence &evidence)
{
    requireObject(json);
    evidence = QuorvaneBackToBackEvidence {.transitionCount = decode<std::int64_t>(json, "transitionCount"),
        .qualifyingTransitionCount = decode<std::int64_t>(json, "qualifyingTransitionCount")};
}

} // namespace quorvane
