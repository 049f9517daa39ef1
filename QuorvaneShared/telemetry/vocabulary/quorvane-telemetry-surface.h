/*
 * Names the product surfaces that telemetry can refer to and gives each one a fixed text, with
 * multi-word names in snake case: `ControlComposer` is written as "control_composer".
 */
#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// Where in the product an event or exception happened, or which surface was viewed.
enum class QuorvaneTelemetrySurface {
    Onboarding,
    Home,
    Controls,
    ControlComposer,
    ControlDetails,
    Social,
    DailyRecap,
    Settings,
    Friction,
    Override,
    AllowedSession,
};

// Each enumerator has one entry and no two texts are equal, so a text also identifies its surface.
// Renaming an enumerator leaves the recorded text alone, while editing a text here changes what is
// recorded for that surface. A surface added to the enum needs an entry as well.
template <> struct RawValueTable<QuorvaneTelemetrySurface> {
    static constexpr std::array entries {
        std::pair {QuorvaneTelemetrySurface::Onboarding, std::u16string_view(u"onboarding")},
        std::pair {QuorvaneTelemetrySurface::Home, std::u16string_view(u"home")},
        std::pair {QuorvaneTelemetrySurface::Controls, std::u16string_view(u"controls")},
        std::pair {QuorvaneTelemetrySurface::ControlComposer, std::u16string_view(u"control_composer")},
        std::pair {QuorvaneTelemetrySurface::ControlDetails, std::u16string_view(u"control_details")},
        std::pair {QuorvaneTelemetrySurface::Social, std::u16string_view(u"social")},
        std::pair {QuorvaneTelemetrySurface::DailyRecap, std::u16string_view(u"daily_recap")},
        std::pair {QuorvaneTelemetrySurface::Settings, std::u16string_view(u"settings")},
        std::pair {QuorvaneTelemetrySurface::Friction, std::u16string_view(u"friction")},
        std::pair {QuorvaneTelemetrySurface::Override, std::u16string_view(u"override")},
        std::pair {QuorvaneTelemetrySurface::AllowedSession, std::u16string_view(u"allowed_session")}};
};

} // namespace quorvane
