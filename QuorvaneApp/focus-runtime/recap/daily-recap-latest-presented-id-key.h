#pragma once

#include "defaults/user-defaults.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvane {

/// The unscoped key of older versions, which one account's recap state shared with every other account.
inline constexpr QStringView legacyDailyRecapLatestPresentedIDKey = u"quorvane.macos.daily-recap.latest-presented-id";

/// The account's key of the last presented daily recap: the prefix
/// "quorvane.macos.daily-recap.latest-presented-id.account." and the Base64 text of the id's UTF-8 bytes; none for
/// an empty id. Removes the older unscoped key from `defaults` whenever it makes a key (an empty id touches
/// nothing); a suite that cannot remove it is logged.
[[nodiscard]] std::optional<QString> dailyRecapLatestPresentedIDKey(const QString &accountID, UserDefaults &defaults);

} // namespace quorvane
