#pragma once

#include <QString>

namespace quorvane {

/// What the hand-over of a deleted account needs of the focus runtime. The application shell adapts its runtime to
/// it. Main thread only.
class DeletedAccountRuntime {
public:
    virtual ~DeletedAccountRuntime() = default;

    /// Stops monitoring and shows the signed-out idle line.
    virtual void suspendMonitoringSignedOut() = 0;
    /// Makes the account's stored data live when it belongs to the runtime's current user or to none.
    virtual void reloadAccountData(const QString &accountID) = 0;
};

} // namespace quorvane
