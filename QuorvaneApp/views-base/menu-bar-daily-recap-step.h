#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// The step the daily recap opens on.
enum class MenuBarDailyRecapStep { Streak, Xp };

template <> struct RawValueTable<MenuBarDailyRecapStep> {
    static constexpr std::array entries {std::pair {MenuBarDailyRecapStep::Streak, std::u16string_view(u"streak")},
        std::pair {MenuBarDailyRecapStep::Xp, std::u16string_view(u"xp")}};
};

} // namespace quorvane
