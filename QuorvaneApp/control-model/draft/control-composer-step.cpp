/*
 * Supplies the heading, the optional line below it and the progress position of a composer screen.
 * The texts are plain switches over the step, while progressIndex looks the step up in the
 * sequence its caller passes, such as the one ControlDraft::composerSteps builds.
 */
#include "control-composer-step.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString title(ControlComposerStep step)
{
    // Without a default case, a compiler that warns about unhandled enum values can point to a new
    // step that has no heading. A value outside the enum would run into Q_UNREACHABLE, which is
    // undefined behaviour in release builds.
    switch (step) {
    case ControlComposerStep::Name:
        return u"Give it a name"_s;
    case ControlComposerStep::Duration:
        return u"For how long?"_s;
    case ControlComposerStep::Schedule:
        return u"When should it apply?"_s;
    case ControlComposerStep::Scope:
        return u"Which websites?"_s;
    case ControlComposerStep::Access:
        return u"How strict?"_s;
    case ControlComposerStep::Friction:
        return u"Choose your friction"_s;
    case ControlComposerStep::FrictionSettings:
        return u"Configure the friction"_s;
    case ControlComposerStep::SessionLimit:
    case ControlComposerStep::DayLimit:
        return u"Set your limits"_s;
    case ControlComposerStep::Unlock:
        return u"Choose an override"_s;
    case ControlComposerStep::UnlockSettings:
        return u"Configure the override"_s;
    case ControlComposerStep::PartnerInvite:
        return u"Invite your partner"_s;
    case ControlComposerStep::HardcoreMode:
        return u"Hardcore mode"_s;
    case ControlComposerStep::Review:
        return u"Sign your commitment"_s;
    }
    Q_UNREACHABLE();
}

QString subtitle(ControlComposerStep step)
{
    switch (step) {
    case ControlComposerStep::Scope:
        return u"Add the domains you want to limit."_s;
    case ControlComposerStep::PartnerInvite:
        return u"Confirm they accepted before continuing."_s;
    case ControlComposerStep::Name:
    case ControlComposerStep::Duration:
    case ControlComposerStep::Schedule:
    case ControlComposerStep::Access:
    case ControlComposerStep::Friction:
    case ControlComposerStep::FrictionSettings:
    case ControlComposerStep::SessionLimit:
    case ControlComposerStep::DayLimit:
    case ControlComposerStep::Unlock:
    case ControlComposerStep::UnlockSettings:
    case ControlComposerStep::HardcoreMode:
    case ControlComposerStep::Review:
        return {};
    }
    Q_UNREACHABLE();
}

qsizetype progressIndex(
    const QList<ControlComposerStep> &steps, ControlComposerStep step, std::optional<ControlComposerStep> anchor)
{
    // The lifetime and schedule screens open outside the sequence; they show no progress at all.
    if ((step == ControlComposerStep::Duration || step == ControlComposerStep::Schedule) && !steps.contains(step))
        return -1;
    // In the sequence Scope, Access, Friction, Unlock, Review, the step FrictionSettings anchored
    // to Friction gives 2; without an anchor it is not found and gives 0. The test above comes
    // first, so an anchor cannot give progress to a duration or schedule screen outside the
    // sequence.
    const qsizetype index = steps.indexOf(anchor.value_or(step));
    return index < 0 ? 0 : index;
}

} // namespace quorvane
