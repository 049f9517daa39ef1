#pragma once

#include <QMap>
#include <QString>
#include <QUuid>

namespace quorvane {

/// One control's usage on one day, as the usage summary lists it.
struct UsageSnapshotItem {
    QUuid controlID {};
    /// The control's short site summary.
    QString title {};
    qint64 trackedSeconds = 0;
    QMap<QString, qint64> siteTrackedSeconds {};

    friend bool operator==(const UsageSnapshotItem &, const UsageSnapshotItem &) = default;
};

} // namespace quorvane
