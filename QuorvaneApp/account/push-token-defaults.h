#pragma once

#include "defaults/user-defaults.h"

#include <QStringView>

namespace quorvane {

inline constexpr QStringView pushTokenDefaultsKey = u"quorvane.macos.push-token.v1";

// The defaults that hold the push device token. Scripted scenarios will get an isolated suite here; until they
// exist every launch keeps the token in the defaults it is given.
[[nodiscard]] UserDefaults &pushTokenDefaults(UserDefaults &defaults);

} // namespace quorvane
