#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// A sign-in provider. Stored and sent as its raw text.
enum class QuorvaneAccountProvider { Apple, Google };

template <> struct RawValueTable<QuorvaneAccountProvider> {
    static constexpr std::array entries {std::pair {QuorvaneAccountProvider::Apple, std::u16string_view(u"apple")},
        std::pair {QuorvaneAccountProvider::Google, std::u16string_view(u"google")}};
};

} // namespace quorvane
