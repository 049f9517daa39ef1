#pragma once

#include "app-shell/notifications/desktop-notification-center.h"

#include "defaults/user-defaults.h"
#include "foundation/date.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvane {

/// Lets a launch go on when the standard defaults file is damaged or is not a defaults database. A damaged write-ahead
/// log beside a sound file is moved aside and kept, and the file stays with its rows; otherwise the file is moved
/// aside and kept as it was, the suite starts empty but for the note of the recovery (which keeps the launch from
/// counting as a new installation and so keeps the session), and the focus runtime then starts from its latest
/// snapshot backup as it does whenever nothing is stored. Returns what was moved; none when the suite opened
/// soundly. Throws `UserDefaultsError` for every other failure, and when the file cannot be moved.
[[nodiscard]] std::optional<UserDefaults::DamagedFileSetAside> setAsideDamagedStandardDefaults(
    const QString &directory, Date now);
/// The same with the suite opened by `open`, which keeps what it opened: the check is then the opening the launch
/// goes on with, and only a damaged file costs a second one. `open` throws `UserDefaultsError` as opening does.
[[nodiscard]] std::optional<UserDefaults::DamagedFileSetAside> setAsideDamagedStandardDefaults(
    const std::function<void()> &open, const QString &directory, Date now);

/// Tells the user what happened, what was kept, that nothing is asked of them, and where the damaged part is kept.
[[nodiscard]] DesktopNotification damagedDefaultsNotification(const UserDefaults::DamagedFileSetAside &setAside);

} // namespace quorvane
