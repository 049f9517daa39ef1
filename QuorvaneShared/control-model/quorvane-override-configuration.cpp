/*
 * Stores an override method and its settings side by side as JSON. Reading does not check that the
 * two belong together; the settings' own match test against the method does that.
 */
#include "quorvane-override-configuration.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneOverrideConfiguration &configuration)
{
    json = Json::object();
    encode(json, "option", configuration.option);
    encode(json, "settings", configuration.settings);
}

void from_json(const Json &json, QuorvaneOverrideConfiguration &configuration)
{
    requireObject(json);
    configuration = QuorvaneOverrideConfiguration {.option = decode<QuorvaneOverrideMethod>(json, "option"),
        .settings = decode<QuorvaneOverrideSettings>(json, "settings")};
}

} // namespace quorvane
