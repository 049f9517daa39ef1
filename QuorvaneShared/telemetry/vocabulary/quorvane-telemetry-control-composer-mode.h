/*
 * Links each way of opening the composer to its text. Only the table joins the two, so renaming an
 * enumerator leaves the text that is sent unchanged.
 */
#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// How the control composer was opened: the value of "creation_mode".
enum class QuorvaneTelemetryControlComposerMode {
    Manual,
    CreateAnother,
    Recommendation,
    Challenge,
    Edit,
};

template <> struct RawValueTable<QuorvaneTelemetryControlComposerMode> {
    // Names of several words are written in snake case: CreateAnother becomes "create_another".
    static constexpr std::array entries {
        std::pair {QuorvaneTelemetryControlComposerMode::Manual, std::u16string_view(u"manual")},
        std::pair {QuorvaneTelemetryControlComposerMode::CreateAnother, std::u16string_view(u"create_another")},
        std::pair {QuorvaneTelemetryControlComposerMode::Recommendation, std::u16string_view(u"recommendation")},
        std::pair {QuorvaneTelemetryControlComposerMode::Challenge, std::u16string_view(u"challenge")},
        std::pair {QuorvaneTelemetryControlComposerMode::Edit, std::u16string_view(u"edit")}};
};

} // namespace quorvane
