#pragma once

#include "focus-runtime/model/usage-snapshot.h"
#include "focus-runtime/snapshot/focus-runtime-day-activity-data.h"

#include "browser-monitoring/interruption/quorvane-social-profile.h"

#include "foundation/date.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// What the runtime has counted of the user's activity: the day activity it stores, and beside it today's usage
/// summary and how far it has handed the counted usage to the save.
struct FocusRuntimeActivity : FocusRuntimeDayActivityData {
    /// Today's usage summary.
    UsageSnapshot usageSnapshot {};
    QString monitorStatusLine {};
    /// Usage was counted that the debounced save has not been handed yet.
    bool pendingUsagePersistence = false;
    Date lastUsagePersistenceDate = Date::distantPast();
};

/// The user's social circle as the blocked page names it: the accountability partner's short name, and the
/// witnesses of the user's commitment (the partner first); none and empty for a user without a dashboard.
struct FocusRuntimeSocialCircle {
    std::optional<QString> partnerDisplayName {};
    QList<QuorvaneSocialProfile> witnesses {};
};

} // namespace quorvane
