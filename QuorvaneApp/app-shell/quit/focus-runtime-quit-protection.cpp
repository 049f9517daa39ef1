/*
 * Answers which live controls stand in the way of quitting and clears them one at a time. The
 * checklist and the grant judge a control through the same requirement, so both hold it to one
 * standard. Both run on the main thread and read the runtime's controls afresh on each call, and a
 * grant is written back through the runtime's own mutation call.
 */
#include "app-shell/quit/focus-runtime-quit-protection.h"

#include "controls/mac-control-protection-error.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "foundation/main-thread.h"

#include <algorithm>

namespace quorvane {

FocusRuntimeQuitProtection::FocusRuntimeQuitProtection(FocusRuntime &runtime, QObject *parent)
    : QObject(parent)
    , m_runtime(&runtime)
{
}

QuorvaneControlProtectionRequirement FocusRuntimeQuitProtection::requirement(const Control &control, Date date)
{
    return QuorvaneControlProtectionRequirement::evaluate(
        control.unlockMethod, control.unlockSettings, control.lastCommittedAt(), control.storedProtectionGrant, date);
}

QList<MacControlProtectionChecklistItem> FocusRuntimeQuitProtection::quitProtectionChecklist(Date date) const
{
    assertMainThread();
    if (!m_runtime)
        return {};
    const Calendar &calendar = m_runtime->calendar();
    QList<MacControlProtectionChecklistItem> items;
    for (const Control &control : m_runtime->controls()) {
        // The weekly schedule plays no part: quitting outside a control's hours would leave nothing running to
        // enforce it when they begin.
        if (control.hardcoreMode().hardenQuitting && control.isActive(date, calendar))
            items.append({control, requirement(control, date)});
    }
    // Oldest control first, with the id's text breaking ties, so the checklist keeps one order
    // however the runtime lists its controls.
    std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) {
        if (a.control.createdAt != b.control.createdAt)
            return a.control.createdAt < b.control.createdAt;
        return a.control.id.toString() < b.control.id.toString();
    });
    return items;
}

Control FocusRuntimeQuitProtection::authorizeProtection(const QUuid &controlId, Date date)
{
    assertMainThread();
    if (!m_runtime)
        throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);
    // A copy: the edits below touch nothing live until the whole list is handed back.
    QList<Control> controls = m_runtime->controls();
    const auto found = std::find_if(
        controls.begin(), controls.end(), [&](const Control &control) { return control.id == controlId; });
    if (found == controls.end())
        throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);

    const QuorvaneControlProtectionRequirement required = requirement(*found, date);
    bool isSatisfied = false;
    switch (required.kind()) {
    case QuorvaneControlProtectionRequirement::Kind::Authorized:
        isSatisfied = true;
        break;
    // Nothing the caller can do here satisfies these two, so the request ends in
    // ProtectionNotReady.
    case QuorvaneControlProtectionRequirement::Kind::Immutable:
    case QuorvaneControlProtectionRequirement::Kind::Unavailable:
        break;
    case QuorvaneControlProtectionRequirement::Kind::RequiresProof: {
        const QuorvaneControlProtectionProof proof = *required.proof();
        if (proof.kind() == QuorvaneControlProtectionProof::Kind::PartnerCode) {
            isSatisfied = true;
        } else {
            // Four conditions must hold together: a wait is stored, it matches the duration asked
            // for, it is ready and it has not expired. A finished wait of 60 seconds does not meet
            // a proof that asks for 300.
            const std::optional<QuorvaneControlProtectionWait> &wait = found->storedProtectionWait;
            isSatisfied = wait && wait->matches(*proof.waitSeconds()) && wait->isReady(date) && !wait->isExpired(date);
        }
        break;
    }
    }
    if (!isSatisfied)
        throw MacControlProtectionError(MacControlProtectionError::Case::ProtectionNotReady);

    found->storedProtectionGrant = QuorvaneControlProtectionGrant::startingAt(date);
    // The wait is used up with the grant, so it cannot serve as proof again.
    found->storedProtectionWait.reset();
    const Control granted = *found;
    m_runtime->applyControlMutation(controls, m_runtime->activeControlID(), std::nullopt, std::nullopt, date);
    return granted;
}

} // namespace quorvane
