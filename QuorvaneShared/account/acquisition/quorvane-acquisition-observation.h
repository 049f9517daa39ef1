#pragma once

#include "foundation/date.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvane {

class UserDefaults;

/// The first launch of the app ever observed in a defaults database, and the first account that signed in after it.
/// Both are written once and never cleared, each check-and-write under one process-wide lock, so two accounts asking
/// at the same time cannot both become the first observed user.
class QuorvaneAcquisitionObservation final {
public:
    QuorvaneAcquisitionObservation() = delete;

    static constexpr QStringView launchKey = u"quorvane.acquisition.first-observed-launch.v1";
    static constexpr QStringView userKey = u"quorvane.acquisition.first-observed-user.v1";

    /// Stores `date` unless a launch is stored already or this launch is not observed (a preview or a scripted
    /// scenario). A suite that cannot store it is logged; the next launch tries again.
    static void recordLaunch(UserDefaults &defaults, Date date, bool isObservedLaunch);
    /// The stored launch; none when it is missing or not a date.
    [[nodiscard]] static std::optional<Date> firstObservedLaunch(const UserDefaults &defaults);
    /// The stored launch, but only for the first account that asks after it exists; the first asking account is
    /// recorded. None for every other account, before any launch was observed, and when the first user cannot be
    /// read or recorded.
    [[nodiscard]] static std::optional<Date> firstObservedLaunchForUser(
        const QString &accountID, UserDefaults &defaults);
};

} // namespace quorvane
