/*
 * Works out which live controls demand a wait or a partner code before they are edited or the app
 * is quit, and turns a met demand into a grant stored on the control. Answers are computed from
 * the runtime's current list on each call. The usual path is to begin a wait or verify a code,
 * then call authorizeProtection, which checks the requirement again, saves the grant and notes it
 * in the open walks. The quit checklist overlays those walks on the stored state, and its first
 * unauthorized item is what makes the browser guard answer true.
 */
#include "focus-runtime/runtime/focus-runtime-control-protection.h"

#include "focus-runtime/protection/mac-control-protection-error.h"
#include "focus-runtime/protection/mac-control-protection-requirements.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "foundation/main-thread.h"

#include <algorithm>

namespace quorvane {

namespace {

// The explicit range keeps out digits of other scripts, which QChar::isDigit would accept:
// "012345" passes, "12345" fails on its length.
bool isPartnerCodeText(const QString &code)
{
    return code.size() == 6 && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

FocusRuntimeControlProtection::FocusRuntimeControlProtection(
    FocusRuntime &runtime, QuorvaneAccountService partnerCodeService, QObject *parent)
    : QObject(parent)
    , m_runtime(&runtime)
    , m_partnerCodeService(std::move(partnerCodeService))
{
    // The runtime keeps this callback, so it holds a weak pointer and answers false once this
    // object is gone.
    runtime.browserEnforcement().setHardenedQuittingGuard(
        [self = QPointer(this)](Date date) { return self && self->nextPendingQuitProtectionItem(date).has_value(); });
}

FocusRuntimeControlProtection::~FocusRuntimeControlProtection()
{
    // The runtime may be destroyed first; the pointer is then null and there is no guard left to
    // clear.
    if (m_runtime)
        m_runtime->browserEnforcement().setHardenedQuittingGuard({});
}

QuorvaneControlProtectionRequirement FocusRuntimeControlProtection::requirement(const Control &control, Date date)
{
    return MacControlProtectionRequirements::requirement(control, date);
}

std::optional<QuorvaneControlProtectionRequirement> FocusRuntimeControlProtection::editRequirement(
    const Control &control, Date date, const Calendar &calendar)
{
    return MacControlProtectionRequirements::editRequirement(control, date, calendar);
}

// Hands out a list by value, so an iterator into the caller's copy stays valid while storeControl
// replaces the runtime's own list. Without a runtime there are simply no controls.
QList<Control> FocusRuntimeControlProtection::liveControls() const
{
    assertMainThread();
    return m_runtime ? m_runtime->controls() : QList<Control> {};
}

QList<MacControlProtectionChecklistItem> FocusRuntimeControlProtection::quitProtectionChecklist(Date date) const
{
    if (!m_runtime)
        return {};
    const Calendar &calendar = m_runtime->calendar();
    QList<MacControlProtectionChecklistItem> items;
    for (const Control &control : liveControls()) {
        // The weekly schedule plays no part: quitting outside a control's hours would leave nothing running to
        // enforce it when they begin.
        if (control.hardcoreMode().hardenQuitting && control.isActive(date, calendar))
            items.append({control, requirement(control, date)});
    }
    // Oldest first, with the id text as tie-breaker, so controls created at the same instant keep
    // a fixed order whatever the order of the runtime's list.
    std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) {
        if (a.control.createdAt != b.control.createdAt)
            return a.control.createdAt < b.control.createdAt;
        return a.control.id.toString(QUuid::WithoutBraces).toUpper()
            < b.control.id.toString(QUuid::WithoutBraces).toUpper();
    });
    // A grant won during a walk counts until that walk ends, with no comparison against `date`.
    // One that runs out at 11:00 still shows as authorized at 11:05 while the walk is open, so
    // early steps do not become pending again before the last one is done.
    for (MacControlProtectionChecklistItem &item : items) {
        for (const QHash<QUuid, Date> &walk : m_walkGrants) {
            if (const auto held = walk.constFind(item.id()); held != walk.constEnd()) {
                // The first walk that holds the control will do: each authorization writes the
                // same expiry into all open walks, so those that hold it agree.
                item.requirement = QuorvaneControlProtectionRequirement::authorized(*held);
                break;
            }
        }
    }
    return items;
}

std::optional<MacControlProtectionChecklistItem> FocusRuntimeControlProtection::nextPendingQuitProtectionItem(
    Date date) const
{
    for (const MacControlProtectionChecklistItem &item : quitProtectionChecklist(date)) {
        if (item.requirement.kind() != QuorvaneControlProtectionRequirement::Kind::Authorized)
            return item;
    }
    return std::nullopt;
}

std::optional<QuorvaneControlProtectionRequirement> FocusRuntimeControlProtection::editProtectionRequirement(
    const QUuid &controlId, Date date) const
{
    const QList<Control> controls = liveControls();
    const auto found = std::find_if(
        controls.begin(), controls.end(), [&](const Control &control) { return control.id == controlId; });
    if (found == controls.end())
        return std::nullopt;
    // A match means liveControls() had a runtime to read from, so m_runtime is not null here.
    return editRequirement(*found, date, m_runtime->calendar());
}

std::optional<MacQuitProtectionPresentation> FocusRuntimeControlProtection::quitProtectionPresentation(Date date) const
{
    const QList<MacControlProtectionChecklistItem> checklist = quitProtectionChecklist(date);
    if (checklist.isEmpty())
        return std::nullopt;
    MacQuitProtectionPresentation presentation;
    // Controls without a grant are added as empty entries, so commonExpiry sees one entry per
    // checklist item and not just the granted ones.
    QList<std::optional<QuorvaneControlProtectionGrant>> grants;
    for (const MacControlProtectionChecklistItem &item : checklist) {
        presentation.applicableControlNames.append(item.control.name);
        grants.append(item.control.storedProtectionGrant);
    }
    presentation.effectiveGrantExpiry = QuorvaneControlProtectionGrant::commonExpiry(grants, date);
    return presentation;
}

// Swaps the entry in a copy of the list and sends the whole list through applyControlMutation.
// Passing no replaced id keeps pending unlock requests, and the active control and friction
// preference stay as they are. The id must be in the runtime's list; both callers look it up
// first.
void FocusRuntimeControlProtection::storeControl(const Control &control, Date date)
{
    QList<Control> controls = m_runtime->controls();
    const auto found = std::find_if(
        controls.begin(), controls.end(), [&](const Control &stored) { return stored.id == control.id; });
    *found = control;
    m_runtime->applyControlMutation(controls, m_runtime->activeControlID(), std::nullopt, std::nullopt, date);
}

QuorvaneControlProtectionWait FocusRuntimeControlProtection::beginProtectionWait(
    const QUuid &controlId, qint64 seconds, Date date)
{
    const QList<Control> controls = liveControls();
    const auto found = std::find_if(
        controls.begin(), controls.end(), [&](const Control &control) { return control.id == controlId; });
    if (found == controls.end())
        throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);
    // Zero and negative lengths become one second.
    const qint64 wanted = std::max<qint64>(seconds, 1);
    // Reuse keeps the time already waited: asking for 300 seconds again while a 300-second wait is
    // valid returns the stored one, while asking for 600 replaces it and starts over from `date`.
    // At validUntil() itself the wait is already stale.
    if (const std::optional<QuorvaneControlProtectionWait> &stored = found->storedProtectionWait;
        stored && stored->durationSeconds() == wanted && date < stored->validUntil()) {
        return *stored;
    }
    Control changed = *found;
    changed.storedProtectionWait = QuorvaneControlProtectionWait(date, wanted);
    storeControl(changed, date);
    return *changed.storedProtectionWait;
}

bool FocusRuntimeControlProtection::canAuthorizeProtection(const Control &control, Date date) const
{
    const QuorvaneControlProtectionRequirement required = requirement(control, date);
    switch (required.kind()) {
    case QuorvaneControlProtectionRequirement::Kind::Authorized:
        return true;
    case QuorvaneControlProtectionRequirement::Kind::Immutable:
    case QuorvaneControlProtectionRequirement::Kind::Unavailable:
        return false;
    case QuorvaneControlProtectionRequirement::Kind::RequiresProof:
        break;
    }
    const QuorvaneControlProtectionProof proof = *required.proof();
    if (proof.kind() == QuorvaneControlProtectionProof::Kind::PartnerCode)
        return m_verifiedPartnerCodes.contains(control.id);
    // Being ready is not enough; the stored wait must also match the length required now, so one
    // begun under a different length does not count.
    const std::optional<QuorvaneControlProtectionWait> &wait = control.storedProtectionWait;
    return wait && wait->matches(*proof.waitSeconds()) && wait->isReady(date);
}

Control FocusRuntimeControlProtection::authorizeProtection(const QUuid &controlId, Date date)
{
    const QList<Control> controls = liveControls();
    const auto found = std::find_if(
        controls.begin(), controls.end(), [&](const Control &control) { return control.id == controlId; });
    if (found == controls.end())
        throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);
    if (!canAuthorizeProtection(*found, date))
        throw MacControlProtectionError(MacControlProtectionError::Case::ProtectionNotReady);

    Control granted = *found;
    granted.storedProtectionGrant = QuorvaneControlProtectionGrant::startingAt(date);
    // A wait pays for one grant. It is cleared in the same save that stores the grant, so the two
    // cannot drift apart.
    granted.storedProtectionWait.reset();
    storeControl(granted, date);
    // Comes after the save, so if storing throws, the verified code is not used up and the walks
    // record no grant.
    m_verifiedPartnerCodes.remove(controlId);
    // The caller does not say which walk it acts for, so every open one is told. A walk begun
    // later does not hold this grant and goes by what requirement() reports.
    for (QHash<QUuid, Date> &walk : m_walkGrants)
        walk.insert(controlId, granted.storedProtectionGrant->expiresAt);
    return granted;
}

QCoro::Task<> FocusRuntimeControlProtection::verifyPartnerCode(QUuid controlId, QString code, CancellationToken token)
{
    assertMainThread();
    if (!isPartnerCodeText(code))
        throw MacControlProtectionError(MacControlProtectionError::Case::MalformedPartnerCode);
    // This object may be destroyed during the await. The weak pointer detects that, and the local
    // copy of the service keeps the call independent of the member.
    QPointer self(this);
    const QuorvaneAccountService service = m_partnerCodeService;
    co_await service.validatePartnerCode(code, token);
    // Checked again after the await, so a code accepted after cancellation records nothing.
    // Members may be touched only once `self` is known to be alive.
    token.throwIfCancelled();
    if (!self)
        co_return;
    m_verifiedPartnerCodes.insert(controlId);
}

bool FocusRuntimeControlProtection::hasVerifiedPartnerCode(const QUuid &controlId) const
{
    return m_verifiedPartnerCodes.contains(controlId);
}

void FocusRuntimeControlProtection::discardPartnerCodeVerification(const QUuid &controlId)
{
    m_verifiedPartnerCodes.remove(controlId);
}

QUuid FocusRuntimeControlProtection::beginProtectionWalk()
{
    const QUuid walkId = QUuid::createUuid();
    // The empty entry must exist from the start, since authorizeProtection writes only into walks
    // it finds here. Its grants keep overriding the checklist until endProtectionWalk is called
    // with this id.
    m_walkGrants.insert(walkId, {});
    return walkId;
}

void FocusRuntimeControlProtection::endProtectionWalk(const QUuid &walkId)
{
    m_walkGrants.remove(walkId);
}

} // namespace quorvane
