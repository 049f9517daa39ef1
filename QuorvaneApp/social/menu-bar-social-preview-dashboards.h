#pragma once

#include "social/records/quorvane-social-dashboard.h"

namespace quorvane {

/// Sample social data for the preview launches, each built once per process on first use.
namespace MenuBarSocialPreviewDashboards {

/// "570264", a 24-hour code with 7 minutes left at the moment it was built.
[[nodiscard]] const QuorvanePartnerCode &partnerCode();
/// A user with a partner, a second connection, two friends to encourage and small boards.
[[nodiscard]] const QuorvaneSocialDashboard &social();
/// The same user alone, without a partner or connections.
[[nodiscard]] const QuorvaneSocialDashboard &composer();

} // namespace MenuBarSocialPreviewDashboards

} // namespace quorvane
