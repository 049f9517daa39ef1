/*
 * Carries out the user's changes to the list of controls: save, restart, add websites, delete and
 * undo a deletion. The list is read-only here; a change is made on a copy, which goes to the
 * host's applyControlMutation together with the control that should be active. Checks come before
 * that call, so a refused change has altered nothing. deleteControl answers with a bool and a
 * message, while the other operations throw. Lists that gain a control or a new creation date are
 * sorted newest first before they are handed over.
 */
#include "focus-runtime-control-editing.h"

#include "focus-runtime/runtime/control-list/focus-runtime-control-list.h"
#include "focus-runtime/runtime/host/focus-runtime-logging.h"

#include "control-model/draft/control-from-draft.h"
#include "focus-runtime/protection/mac-control-protection-error.h"
#include "focus-runtime/protection/mac-control-protection-requirements.h"
#include "focus-runtime/quick-add/website-quick-add.h"

#include "control-model/configuration/quorvane-control-configuration-draft.h"
#include "control-model/configuration/quorvane-control-policy.h"
#include "control-model/quorvane-control-lifetime-policy.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QStringView deletionFailedText
    = u"The control could not be deleted. Your previous setup is unchanged. Try again.";

/// Newest first; controls created at the same instant keep their order.
void sortNewestFirst(QList<Control> &controls)
{
    std::stable_sort(
        controls.begin(), controls.end(), [](const Control &a, const Control &b) { return a.createdAt > b.createdAt; });
}

} // namespace

FocusRuntimeControlEditing::FocusRuntimeControlEditing(
    FocusRuntimeHost &host, const FocusRuntimeControlList &controlList)
    : m_host(host)
    , m_controlList(controlList)
{
}

// `editing` is the caller's copy and supplies the id, creation date, name and enforcement choice
// to keep; without it a new control is made. The result becomes the active control in both cases.
Control FocusRuntimeControlEditing::saveControl(const ControlDraft &draft, const std::optional<Control> &editing)
{
    assertMainThread();
    m_host.ensureReadyForChange();
    // Saving an edit of a control that was deleted meanwhile would report success while storing nothing.
    const auto stored = editing ? std::find_if(m_controlList.controls().cbegin(), m_controlList.controls().cend(),
                            [&](const Control &control) { return control.id == editing->id; })
                                : m_controlList.controls().cend();
    if (editing && stored == m_controlList.controls().cend())
        throw ControlValidationError(ControlValidationError::Case::MissingStoredControl);

    const Date moment = m_host.now();
    // A hardened control's edit is refused here too, not only by the popup that asks first: a caller that skips
    // the protection flow must not be able to weaken the control.
    if (editing) {
        // Asks about the stored control and not the caller's copy, which may be out of date and
        // lack the protection. No requirement, or one that is already authorized, lets the edit
        // pass.
        const std::optional<QuorvaneControlProtectionRequirement> required
            = MacControlProtectionRequirements::editRequirement(*stored, moment, m_host.calendar());
        if (required && required->kind() != QuorvaneControlProtectionRequirement::Kind::Authorized)
            throw MacControlProtectionError(MacControlProtectionError::Case::ProtectionNotReady);
    }
    // A new control's default name is based on how many controls exist before it is added: with
    // two in the list, defaultName receives 2.
    const QString fallbackName
        = editing ? editing->name : QuorvaneControlConfigurationDraft::defaultName(m_controlList.controls().size());
    // An edit keeps its id and creation date, so it replaces the old entry and holds its place in
    // the newest-first order.
    Control saved = controlFromDraft(draft, editing ? std::optional<QUuid>(editing->id) : std::nullopt,
        editing ? std::optional<Date>(editing->createdAt) : std::nullopt, moment, fallbackName, m_host.calendar());
    // Taken over from the copy being edited; a control without a stored choice counts as selected.
    if (editing)
        saved.storedIsSelectedForEnforcement = editing->storedIsSelectedForEnforcement.value_or(true);

    QList<Control> controls;
    if (editing) {
        controls = m_controlList.controls();
        for (Control &control : controls) {
            if (control.id == saved.id)
                control = saved;
        }
    } else {
        // Put in front before the stable sort, so a new control stays ahead of one created at the
        // same instant.
        controls = QList<Control> {saved} + m_controlList.controls();
    }
    sortNewestFirst(controls);

    // Stays empty when the opening rule has no time-limited allowance, so the host is given no
    // friction preference from this control.
    std::optional<QuorvaneFrictionPreference> preference;
    if (const QuorvaneControlTimeLimitedAllowance *allowance = saved.openingRule.allowance())
        preference = QuorvaneFrictionPreference::fromAllowance(*allowance);

    m_host.applyControlMutation(
        controls, saved.id, editing ? std::optional<QUuid>(editing->id) : std::nullopt, preference, moment);
    // Returns the control as the list now holds it, which need not equal what was handed in. The
    // local copy is the fallback if the id is not found.
    for (const Control &control : std::as_const(m_controlList.controls())) {
        if (control.id == saved.id)
            return control;
    }
    return saved;
}

// Starts a finished timed control again under its old id. `now` becomes its creation date, so it
// moves up in the newest-first order, and it also becomes the active control.
Control FocusRuntimeControlEditing::restartTimedGoal(const QUuid &controlID, Date now)
{
    assertMainThread();
    m_host.ensureReadyForChange();
    const auto found = std::find_if(m_controlList.controls().cbegin(), m_controlList.controls().cend(),
        [&](const Control &control) { return control.id == controlID; });
    if (found == m_controlList.controls().cend())
        throw ControlValidationError(ControlValidationError::Case::MissingStoredControl);
    const Control control = *found;
    // A control that runs from now on has no end to reach, and one that is still active has not
    // reached it yet. Both are refused.
    if (control.duration == QuorvaneControlLifetime::FromNowOn
        || QuorvaneControlLifetimePolicy::isActive(now, control.duration, control.durationEndDate, control.createdAt,
            control.fixedDuration, m_host.calendar()))
        throw ControlValidationError(ControlValidationError::Case::NotCompleted);

    // Worked out from the old creation date, which the restarted control no longer has.
    const std::optional<Date> priorEnd = controlDurationEndDate(
        control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, m_host.calendar());
    const std::optional<Date> restartEnd = QuorvaneControlPolicy::restartEndDate(
        control.duration, control.createdAt, priorEnd, now, control.fixedDuration, m_host.calendar());
    if (!restartEnd)
        throw ControlValidationError(ControlValidationError::Case::NotCompleted);

    // Going through a draft keeps the other settings and rebuilds the control the way a save does.
    // The new end must be put in before the conversion.
    ControlDraft draft = ControlDraft::initFromControl(control, m_host.calendar());
    draft.durationEndDate = restartEnd;
    Control restarted = controlFromDraft(draft, control.id, now, m_host.now(), control.name, m_host.calendar());
    restarted.storedIsSelectedForEnforcement = control.storedIsSelectedForEnforcement.value_or(true);

    QList<Control> controls = m_controlList.controls();
    for (Control &candidate : controls) {
        if (candidate.id == controlID)
            candidate = restarted;
    }
    sortNewestFirst(controls);
    m_host.applyControlMutation(controls, controlID, controlID, std::nullopt, now);
    for (const Control &stored : std::as_const(m_controlList.controls())) {
        if (stored.id == controlID)
            return stored;
    }
    return restarted;
}

// Swaps the control for one with the websites added. Its place in the list and the choice of
// active control stay as they are.
Control FocusRuntimeControlEditing::quickAddWebsiteControl(const QUuid &controlID, const QList<WebsiteTarget> &sites)
{
    assertMainThread();
    m_host.ensureReadyForChange();
    const Control updated = WebsiteQuickAdd::controlAddingWebsites(m_controlList.controls(), controlID, sites);
    const auto stored = std::find_if(m_controlList.controls().cbegin(), m_controlList.controls().cend(),
        [&](const Control &control) { return control.id == controlID; });
    // With nothing new to add, the list is not written and no addition is logged.
    if (updated == *stored)
        return updated;
    // Counted before the change is applied, because `stored` points into the list that is about to
    // be replaced. Going from 3 sites to 5 logs 2.
    const qsizetype added = updated.sites.size() - stored->sites.size();

    QList<Control> controls = m_controlList.controls();
    std::replace_if(
        controls.begin(), controls.end(), [&](const Control &control) { return control.id == controlID; }, updated);
    m_host.applyControlMutation(controls, m_controlList.activeControlID(), std::nullopt, std::nullopt, m_host.now());
    logInfo(lcFocusRuntime(), "control_sites_added",
        {{"control", controlID.toString(QUuid::WithoutBraces)}, {"added", QString::number(added)}});
    return updated;
}

// Returns false when the saved state is not ready, when the id is unknown and when applying fails.
// The last case alone sets an error message.
bool FocusRuntimeControlEditing::deleteControl(const QUuid &id)
{
    assertMainThread();
    if (!m_host.isPersistenceReady())
        return false;
    QList<Control> remaining = m_controlList.controls();
    remaining.removeIf([&](const Control &control) { return control.id == id; });
    if (remaining.size() == m_controlList.controls().size())
        return false;
    std::optional<QUuid> activeControlID = m_controlList.activeControlID();
    // If the active control is the one deleted, the first that remains takes over, or none when
    // the list is empty. Deleting another control leaves the choice alone.
    if (activeControlID == id)
        activeControlID = remaining.isEmpty() ? std::nullopt : std::optional<QUuid>(remaining.first().id);
    try {
        m_host.applyControlMutation(std::move(remaining), activeControlID, id, std::nullopt, m_host.now());
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "control_not_deleted", {{"code", errorCode(error)}});
        m_host.setLastErrorMessage(deletionFailedText.toString());
        return false;
    }
    // Recorded after the change went through, so a failed deletion is not counted.
    m_host.telemetry().capture(QuorvaneTelemetryEventName::ControlDeleted, QuorvaneTelemetrySurface::ControlDetails);
    logInfo(lcFocusRuntime(), "control_deleted", {{"control", uuidString(id)}});
    return true;
}

// Puts a deleted control back with its old id and creation date. It is refused if the account has
// changed or the id is in the list again, so a repeated undo cannot make a duplicate.
void FocusRuntimeControlEditing::undoControlDeletion(const MacControlDeletionUndo &undo, Date date)
{
    assertMainThread();
    m_host.ensureReadyForChange();
    // A deleted control belongs to the data of the account it was deleted from, and to no other.
    if (undo.accountID != m_host.activeActivityUserID())
        throw MacControlDeletionUndoError(MacControlDeletionUndoError::Case::AccountChanged);
    if (std::any_of(m_controlList.controls().cbegin(), m_controlList.controls().cend(),
            [&](const Control &control) { return control.id == undo.control.id; }))
        throw MacControlDeletionUndoError(MacControlDeletionUndoError::Case::AlreadyRestored);

    // The control becomes active again just if it was so before and the choice has not moved
    // since. If A was deleted and B took over, undo returns to A while B is still active; if the
    // user has picked C meanwhile, C stays.
    const std::optional<QUuid> activeControlID
        = undo.wasActive && m_controlList.activeControlID() == undo.activeControlIDAfterDeletion
        ? std::optional<QUuid>(undo.control.id)
        : m_controlList.activeControlID();
    QList<Control> controls = QList<Control> {undo.control} + m_controlList.controls();
    // The sort moves the control from the front to its place by age: created at 3 and restored to
    // a list of 5, 4, 1, it gives 5, 4, 3, 1.
    std::stable_sort(
        controls.begin(), controls.end(), [](const Control &a, const Control &b) { return a.createdAt > b.createdAt; });
    m_host.applyControlMutation(std::move(controls), activeControlID, std::nullopt, std::nullopt, date);
}

} // namespace quorvane
