#pragma once

#include "foundation/json-forward.h"

#include <QList>
#include <QString>

namespace quorvane {

/// The device's runtime settings kept in the runtime snapshot.
struct RuntimeSettings {
    bool isMonitoringEnabled = true;
    /// Bundle identifiers of the browsers included in blocking.
    QList<QString> includedBrowserIDs {};

    friend bool operator==(const RuntimeSettings &, const RuntimeSettings &) = default;
};

/// {"isMonitoringEnabled", "includedBrowserIDs"}, both written always and required when reading.
void to_json(Json &json, const RuntimeSettings &settings);
void from_json(const Json &json, RuntimeSettings &settings);

} // namespace quorvane
