/*
 * Links each composer step to the text that names it in telemetry. The table lists the steps in
 * the enum's order, which makes a missing entry easier to spot when a step is added.
 */
#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// The composer step named in "step". The hardcore-mode step keeps its older name "hardening".
enum class QuorvaneTelemetryControlComposerStep {
    Name,
    Duration,
    Schedule,
    Scope,
    Access,
    Friction,
    // A step of its own beside Friction, with its own text; OverrideSettings and Override are
    // split in the same way.
    FrictionSettings,
    SessionLimit,
    DayLimit,
    Override,
    OverrideSettings,
    PartnerInvite,
    // Its text cannot be worked out from the enumerator's name: the table gives "hardening", not
    // "hardcore_mode". Changing it would split this step's data under two names.
    HardcoreMode,
    Review,
};

template <> struct RawValueTable<QuorvaneTelemetryControlComposerStep> {
    // A new text should keep to the hub's token rule of 1 to 64 ASCII letters, digits, "_" and
    // "-". The longest here, such as "friction_settings", have 17 characters.
    static constexpr std::array entries {
        std::pair {QuorvaneTelemetryControlComposerStep::Name, std::u16string_view(u"name")},
        std::pair {QuorvaneTelemetryControlComposerStep::Duration, std::u16string_view(u"duration")},
        std::pair {QuorvaneTelemetryControlComposerStep::Schedule, std::u16string_view(u"schedule")},
        std::pair {QuorvaneTelemetryControlComposerStep::Scope, std::u16string_view(u"scope")},
        std::pair {QuorvaneTelemetryControlComposerStep::Access, std::u16string_view(u"access")},
        std::pair {QuorvaneTelemetryControlComposerStep::Friction, std::u16string_view(u"friction")},
        std::pair {QuorvaneTelemetryControlComposerStep::FrictionSettings, std::u16string_view(u"friction_settings")},
        std::pair {QuorvaneTelemetryControlComposerStep::SessionLimit, std::u16string_view(u"session_limit")},
        std::pair {QuorvaneTelemetryControlComposerStep::DayLimit, std::u16string_view(u"day_limit")},
        std::pair {QuorvaneTelemetryControlComposerStep::Override, std::u16string_view(u"override")},
        std::pair {QuorvaneTelemetryControlComposerStep::OverrideSettings, std::u16string_view(u"override_settings")},
        std::pair {QuorvaneTelemetryControlComposerStep::PartnerInvite, std::u16string_view(u"partner_invite")},
        std::pair {QuorvaneTelemetryControlComposerStep::HardcoreMode, std::u16string_view(u"hardening")},
        std::pair {QuorvaneTelemetryControlComposerStep::Review, std::u16string_view(u"review")}};
};

} // namespace quorvane
