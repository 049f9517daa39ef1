#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// The kind of client the web API is told about: phones are "mobile", this app is "desktop".
enum class QuorvaneAccountAPIPlatform { Mobile, Desktop };

template <> struct RawValueTable<QuorvaneAccountAPIPlatform> {
    static constexpr std::array entries {std::pair {QuorvaneAccountAPIPlatform::Mobile, std::u16string_view(u"mobile")},
        std::pair {QuorvaneAccountAPIPlatform::Desktop, std::u16string_view(u"desktop")}};
};

} // namespace quorvane
