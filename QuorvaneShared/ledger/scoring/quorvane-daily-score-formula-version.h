#pragma once

#include "control-model/quorvane-platform-availability.h"
#include "foundation/raw-value-enum.h"

namespace quorvane {

/// The rule a day was scored under. The phone and desktop case of one generation compute alike; the version is
/// stored with the day so that it can be scored again under the same rule.
enum class QuorvaneDailyScoreFormulaVersion { IosV1, IosV2, IosV3, MacOSV1, MacOSV2, MacOSV3 };

template <> struct RawValueTable<QuorvaneDailyScoreFormulaVersion> {
    static constexpr std::array entries {
        std::pair {QuorvaneDailyScoreFormulaVersion::IosV1, std::u16string_view(u"ios-v1")},
        std::pair {QuorvaneDailyScoreFormulaVersion::IosV2, std::u16string_view(u"ios-v2")},
        std::pair {QuorvaneDailyScoreFormulaVersion::IosV3, std::u16string_view(u"ios-v3")},
        std::pair {QuorvaneDailyScoreFormulaVersion::MacOSV1, std::u16string_view(u"macos-v1")},
        std::pair {QuorvaneDailyScoreFormulaVersion::MacOSV2, std::u16string_view(u"macos-v2")},
        std::pair {QuorvaneDailyScoreFormulaVersion::MacOSV3, std::u16string_view(u"macos-v3")}};
};

/// 1, 2 or 3.
[[nodiscard]] int generation(QuorvaneDailyScoreFormulaVersion version);
[[nodiscard]] bool isMacOS(QuorvaneDailyScoreFormulaVersion version);
[[nodiscard]] QuorvanePlatform platform(QuorvaneDailyScoreFormulaVersion version);

} // namespace quorvane
