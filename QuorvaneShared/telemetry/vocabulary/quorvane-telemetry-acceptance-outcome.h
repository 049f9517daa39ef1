/*
 * Pairs each acceptance outcome with its telemetry text. The enum and the table are separate
 * lists, so a new outcome needs a line in both.
 */
#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// The result of accepting a shared social link or challenge.
enum class QuorvaneTelemetryAcceptanceOutcome {
    Accepted,
    AlreadyConnected,
    Owner,
    Hidden,
    Forbidden,
    Unavailable,
    TemporaryError,
};

template <> struct RawValueTable<QuorvaneTelemetryAcceptanceOutcome> {
    // The array's length is deduced from the entries, so its declaration does not reveal an
    // omitted outcome. The explicit u16string_view matters too: a bare literal would be deduced as
    // a pointer.
    static constexpr std::array entries {
        std::pair {QuorvaneTelemetryAcceptanceOutcome::Accepted, std::u16string_view(u"accepted")},
        std::pair {QuorvaneTelemetryAcceptanceOutcome::AlreadyConnected, std::u16string_view(u"already_connected")},
        std::pair {QuorvaneTelemetryAcceptanceOutcome::Owner, std::u16string_view(u"owner")},
        std::pair {QuorvaneTelemetryAcceptanceOutcome::Hidden, std::u16string_view(u"hidden")},
        std::pair {QuorvaneTelemetryAcceptanceOutcome::Forbidden, std::u16string_view(u"forbidden")},
        std::pair {QuorvaneTelemetryAcceptanceOutcome::Unavailable, std::u16string_view(u"unavailable")},
        std::pair {QuorvaneTelemetryAcceptanceOutcome::TemporaryError, std::u16string_view(u"temporary_error")}};
};

} // namespace quorvane
