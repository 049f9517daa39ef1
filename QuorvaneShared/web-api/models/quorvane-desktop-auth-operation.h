#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// What a browser sign-in does: sign in, or link a further provider to the signed-in account.
enum class QuorvaneDesktopAuthOperation { SignIn, Link };

template <> struct RawValueTable<QuorvaneDesktopAuthOperation> {
    static constexpr std::array entries {
        std::pair {QuorvaneDesktopAuthOperation::SignIn, std::u16string_view(u"signIn")},
        std::pair {QuorvaneDesktopAuthOperation::Link, std::u16string_view(u"link")}};
};

} // namespace quorvane
