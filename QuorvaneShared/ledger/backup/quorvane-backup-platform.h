#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// Which application wrote a backup file.
enum class QuorvaneBackupPlatform { Ios, Macos };

template <> struct RawValueTable<QuorvaneBackupPlatform> {
    static constexpr std::array entries {std::pair {QuorvaneBackupPlatform::Ios, std::u16string_view(u"ios")},
        std::pair {QuorvaneBackupPlatform::Macos, std::u16string_view(u"macos")}};
};

} // namespace quorvane
