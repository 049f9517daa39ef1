#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// The push service a device token belongs to.
enum class QuorvanePushNotificationEnvironment { Development, Production };

template <> struct RawValueTable<QuorvanePushNotificationEnvironment> {
    static constexpr std::array entries {
        std::pair {QuorvanePushNotificationEnvironment::Development, std::u16string_view(u"development")},
        std::pair {QuorvanePushNotificationEnvironment::Production, std::u16string_view(u"production")}};
};

} // namespace quorvane
