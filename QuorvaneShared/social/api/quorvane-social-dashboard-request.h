#pragma once

#include "web-api/models/quorvane-account-api-platform.h"

#include <QString>

#include <optional>

namespace quorvane {

/// What the social dashboard is asked for. The client sends it as query items, not as a body.
struct QuorvaneSocialDashboardRequest {
    QuorvaneAccountAPIPlatform platform = QuorvaneAccountAPIPlatform::Desktop;
    /// The day key of the current week's Monday.
    QString currentWeekKey {};
    /// Today's day key.
    std::optional<QString> currentDayKey {};

    friend bool operator==(const QuorvaneSocialDashboardRequest &, const QuorvaneSocialDashboardRequest &) = default;
};

void to_json(Json &json, const QuorvaneSocialDashboardRequest &request);
void from_json(const Json &json, QuorvaneSocialDashboardRequest &request);

} // namespace quorvane
