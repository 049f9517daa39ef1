#pragma once

#include "foundation/calendar.h"
#include "foundation/raw-value-enum.h"

#include <optional>

namespace quorvane {

/// How long a control lasts; stored as the control's "duration".
enum class QuorvaneControlLifetime {
    FromNowOn,
    Next1Hour,
    Next4Hours,
    Next8Hours,
    Next1Day,
    Next1Week,
    Next1Month,
    Next30Days,
    CustomDuration,
};

template <> struct RawValueTable<QuorvaneControlLifetime> {
    static constexpr std::array entries {
        std::pair {QuorvaneControlLifetime::FromNowOn, std::u16string_view(u"fromNowOn")},
        std::pair {QuorvaneControlLifetime::Next1Hour, std::u16string_view(u"next1Hour")},
        std::pair {QuorvaneControlLifetime::Next4Hours, std::u16string_view(u"next4Hours")},
        std::pair {QuorvaneControlLifetime::Next8Hours, std::u16string_view(u"next8Hours")},
        std::pair {QuorvaneControlLifetime::Next1Day, std::u16string_view(u"next1Day")},
        std::pair {QuorvaneControlLifetime::Next1Week, std::u16string_view(u"next1Week")},
        std::pair {QuorvaneControlLifetime::Next1Month, std::u16string_view(u"next1Month")},
        std::pair {QuorvaneControlLifetime::Next30Days, std::u16string_view(u"next30Days")},
        std::pair {QuorvaneControlLifetime::CustomDuration, std::u16string_view(u"customDuration")}};
};

/// One day or less: such a control ignores its schedule and applies every day.
[[nodiscard]] bool isShortLived(QuorvaneControlLifetime lifetime);
/// Every lifetime but `FromNowOn`.
[[nodiscard]] bool isTimed(QuorvaneControlLifetime lifetime);
/// Only `Next30Days`, whose end is a stored date that the summary shows.
[[nodiscard]] bool usesEndDate(QuorvaneControlLifetime lifetime);
/// The end of a lifetime started at `start`, adding calendar units without wrapping. None for `FromNowOn`,
/// for `CustomDuration` (its fixed duration decides) and when the calendar cannot add.
[[nodiscard]] std::optional<Date> endDate(QuorvaneControlLifetime lifetime, Date start, const Calendar &calendar);

} // namespace quorvane
