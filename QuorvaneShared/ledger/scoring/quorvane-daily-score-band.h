/*
 * Defines the four score bands, the strings they are stored under and the function that maps a
 * score to a band.
 */
#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

enum class QuorvaneDailyScoreBand { Best, Great, Good, Okay };

// Pairs each band with its raw string; a new band needs an entry here too.
template <> struct RawValueTable<QuorvaneDailyScoreBand> {
    static constexpr std::array entries {std::pair {QuorvaneDailyScoreBand::Best, std::u16string_view(u"best")},
        std::pair {QuorvaneDailyScoreBand::Great, std::u16string_view(u"great")},
        std::pair {QuorvaneDailyScoreBand::Good, std::u16string_view(u"good")},
        std::pair {QuorvaneDailyScoreBand::Okay, std::u16string_view(u"okay")}};
};

/// Best from 90, great from 75, good from 60, okay below.
[[nodiscard]] QuorvaneDailyScoreBand bandForScore(std::int64_t score);

} // namespace quorvane
