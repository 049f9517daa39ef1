#pragma once

#include "social/records/quorvane-social-dashboard.h"

#include <QList>

namespace quorvane {

/// The people the blocked page names as witnesses of the user's commitment: the accountability partner first, then
/// active connections in the dashboard's order, each person once, at most three. Empty without a dashboard.
[[nodiscard]] QList<QuorvaneSocialProfile> commitmentWitnesses(const QuorvaneSocialDashboard *dashboard);

} // namespace quorvane
