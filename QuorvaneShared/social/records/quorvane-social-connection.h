#pragma once

#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "social/records/quorvane-social-connection-status.h"

#include <QString>

namespace quorvane {

/// One of the user's connections as the dashboard lists it: the other person and the connection's state. Identified
/// by `id`, which hiding the connection sends.
struct QuorvaneSocialConnection {
    QString id {};
    QuorvaneSocialConnectionStatus status = QuorvaneSocialConnectionStatus::Active;
    QuorvaneSocialProfile profile {};

    friend bool operator==(const QuorvaneSocialConnection &, const QuorvaneSocialConnection &) = default;
};

void to_json(Json &json, const QuorvaneSocialConnection &connection);
void from_json(const Json &json, QuorvaneSocialConnection &connection);

} // namespace quorvane
