/*
 * Answers which actions a control hardens, from three independent flags, and stores those flags as
 * JSON.
 */
#include "quorvane-hardcore-mode.h"

#include "foundation/json-coding.h"

namespace quorvane {

bool QuorvaneHardcoreMode::isAnyEnabled() const
{
    // Must name every flag; one added to the struct but not here would leave a mode with only that
    // flag looking disabled.
    return hardenEditing || hardenUninstall || hardenQuitting;
}

// The one place that maps flags to features. With editing and quitting set, the result holds those
// two; with no flag set it is empty.
std::set<QuorvaneControlHardcoreModeFeature> QuorvaneHardcoreMode::enabledFeatures() const
{
    std::set<QuorvaneControlHardcoreModeFeature> features;
    if (hardenEditing)
        features.insert(QuorvaneControlHardcoreModeFeature::Editing);
    if (hardenUninstall)
        features.insert(QuorvaneControlHardcoreModeFeature::Uninstall);
    if (hardenQuitting)
        features.insert(QuorvaneControlHardcoreModeFeature::Quitting);
    return features;
}

bool QuorvaneHardcoreMode::isEnabled(QuorvaneControlHardcoreModeFeature feature) const
{
    // Goes through the set so that the flag mapping is not written out a second time.
    return enabledFeatures().contains(feature);
}

void to_json(Json &json, const QuorvaneHardcoreMode &mode)
{
    json = Json::object();
    encode(json, "hardenEditing", mode.hardenEditing);
    encode(json, "hardenUninstall", mode.hardenUninstall);
    encode(json, "hardenQuitting", mode.hardenQuitting);
}

void from_json(const Json &json, QuorvaneHardcoreMode &mode)
{
    requireObject(json);
    mode = QuorvaneHardcoreMode {.hardenEditing = decode<bool>(json, "hardenEditing"),
        .hardenUninstall = decode<bool>(json, "hardenUninstall"),
        .hardenQuitting = decode<bool>(json, "hardenQuitting")};
}

} // namespace quorvane
