#pragma once

#include "foundation/raw-value-enum.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace quorvane {

namespace ControlComposerSteps {
Q_NAMESPACE

/// The screens of the control composer, in declaration order.
enum class ControlComposerStep {
    Name,
    Duration,
    Schedule,
    Scope,
    Access,
    Friction,
    FrictionSettings,
    SessionLimit,
    DayLimit,
    Unlock,
    UnlockSettings,
    PartnerInvite,
    HardcoreMode,
    Review,
};
Q_ENUM_NS(ControlComposerStep)

} // namespace ControlComposerSteps

using ControlComposerStep = ControlComposerSteps::ControlComposerStep;

/// Identified by the raw value; hardcore mode keeps its older name, "hardening".
template <> struct RawValueTable<ControlComposerStep> {
    static constexpr std::array entries {std::pair {ControlComposerStep::Name, std::u16string_view(u"name")},
        std::pair {ControlComposerStep::Duration, std::u16string_view(u"duration")},
        std::pair {ControlComposerStep::Schedule, std::u16string_view(u"schedule")},
        std::pair {ControlComposerStep::Scope, std::u16string_view(u"scope")},
        std::pair {ControlComposerStep::Access, std::u16string_view(u"access")},
        std::pair {ControlComposerStep::Friction, std::u16string_view(u"friction")},
        std::pair {ControlComposerStep::FrictionSettings, std::u16string_view(u"frictionSettings")},
        std::pair {ControlComposerStep::SessionLimit, std::u16string_view(u"sessionLimit")},
        std::pair {ControlComposerStep::DayLimit, std::u16string_view(u"dayLimit")},
        std::pair {ControlComposerStep::Unlock, std::u16string_view(u"unlock")},
        std::pair {ControlComposerStep::UnlockSettings, std::u16string_view(u"unlockSettings")},
        std::pair {ControlComposerStep::PartnerInvite, std::u16string_view(u"partnerInvite")},
        std::pair {ControlComposerStep::HardcoreMode, std::u16string_view(u"hardening")},
        std::pair {ControlComposerStep::Review, std::u16string_view(u"review")}};
};

/// The step's heading.
[[nodiscard]] QString title(ControlComposerStep step);
/// The line under the heading; empty for most steps.
[[nodiscard]] QString subtitle(ControlComposerStep step);

/// The position the composer's progress shows for `step` within `steps`, or for `anchor` when the screen is shown
/// under another step: -1 for a duration or schedule screen outside the sequence, 0 for any other step outside it.
[[nodiscard]] qsizetype progressIndex(
    const QList<ControlComposerStep> &steps, ControlComposerStep step, std::optional<ControlComposerStep> anchor);

} // namespace quorvane
