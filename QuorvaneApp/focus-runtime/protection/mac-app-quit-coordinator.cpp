/*
 * Leads a quit attempt through the hardened controls that still need authorising, then raises a
 * confirmation request. beginConfirmation opens a walk on the protection model, counts the steps
 * and picks the first; each completeProtectionStep authorises the due control and reads the
 * checklist again. When nothing is left, the walk ends and a fresh request ID is set. Public
 * methods that change state must run on the main thread, and the private setters emit their signal
 * only when the value differs.
 */
#include "mac-app-quit-coordinator.h"

#include "focus-runtime/protection/mac-control-protection-error.h"

#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

MacAppQuitCoordinator::MacAppQuitCoordinator(
    MacControlProtectionModel *protectionModel, std::function<void()> terminate, QObject *parent)
    : QObject(parent)
    , m_protectionModel(protectionModel)
    , m_terminate(std::move(terminate))
{
    // The runtime is owned elsewhere; track it so that a released model reads as "no model" rather than dangling.
    if (auto *object = dynamic_cast<QObject *>(protectionModel)) {
        m_protectionModelLifetime = object;
        // Tells a model that has gone from one that was never a QObject, as the weak pointer is
        // null for both. A model of the second kind cannot be tracked and must outlive the
        // coordinator.
        m_protectionModelIsObject = true;
    }
}

MacAppQuitCoordinator::~MacAppQuitCoordinator()
{
    endProtectionWalk();
}

MacControlProtectionModel *MacAppQuitCoordinator::liveProtectionModel() const
{
    if (m_protectionModelIsObject && m_protectionModelLifetime.isNull())
        return nullptr;
    return m_protectionModel;
}

QString MacAppQuitCoordinator::protectionProgressText() const
{
    if (!m_pendingProtectionControlID || m_protectionStepCount < 2)
        return {};
    // The due step is one past the completed ones.
    return u"control %1 of %2"_s.arg(m_completedProtectionStepCount + 1).arg(m_protectionStepCount);
}

QList<MacControlProtectionChecklistItem> MacAppQuitCoordinator::unauthorizedItems(Date date) const
{
    QList<MacControlProtectionChecklistItem> result;
    auto *model = liveProtectionModel();
    if (!model)
        return result;
    const auto checklist = model->quitProtectionChecklist(date);
    for (const auto &item : checklist) {
        if (item.requirement.kind() != QuorvaneControlProtectionRequirement::Kind::Authorized)
            result.append(item);
    }
    return result;
}

bool MacAppQuitCoordinator::requiresProtectionSteps(Date date) const
{
    return !unauthorizedItems(date).isEmpty();
}

void MacAppQuitCoordinator::beginConfirmation(Date date)
{
    assertMainThread();
    // Closes a walk left open by an earlier attempt; its ID would otherwise be overwritten below
    // and that walk never ended.
    endProtectionWalk();
    if (auto *model = liveProtectionModel())
        m_protectionWalkID = model->beginProtectionWalk();
    updateProgress([&] {
        setConfirmationRequestID(std::nullopt);
        // Set before advancing, because advanceProtectionSteps works out the completed count from
        // this total.
        setProtectionStepCount(static_cast<int>(unauthorizedItems(date).size()));
        setCompletedProtectionStepCount(0);
        advanceProtectionSteps(date);
    });
}

void MacAppQuitCoordinator::advanceProtectionSteps(Date date)
{
    // Without a model there is nothing to authorise, so the confirmation is ready at once.
    if (!liveProtectionModel()) {
        setPendingProtectionControlID(std::nullopt);
        setConfirmationRequestID(QUuid::createUuid());
        return;
    }
    // Recounted from the checklist rather than incremented, so a control authorised by other means counts as done
    // and one added during the attempt lowers the count again.
    const auto remaining = unauthorizedItems(date);
    if (!remaining.isEmpty()) {
        setPendingProtectionControlID(remaining.first().id());
        // With 3 steps and 1 item remaining, 2 are done; with 4 remaining the difference would be
        // -1, so it is held at 0.
        setCompletedProtectionStepCount(std::max(0, m_protectionStepCount - static_cast<int>(remaining.size())));
        return;
    }
    endProtectionWalk();
    setPendingProtectionControlID(std::nullopt);
    setCompletedProtectionStepCount(m_protectionStepCount);
    setConfirmationRequestID(QUuid::createUuid());
}

void MacAppQuitCoordinator::completeProtectionStep(const QUuid &controlId, Date date)
{
    assertMainThread();
    // Both checks and the authorisation come before any change here, so a throw leaves the due
    // step and counts as they were.
    if (!m_pendingProtectionControlID || *m_pendingProtectionControlID != controlId)
        throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);
    auto *model = liveProtectionModel();
    if (!model)
        throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);
    (void)model->authorizeProtection(controlId, date);
    updateProgress([&] { advanceProtectionSteps(date); });
}

void MacAppQuitCoordinator::clearProtectionSteps()
{
    assertMainThread();
    endProtectionWalk();
    updateProgress([&] {
        setPendingProtectionControlID(std::nullopt);
        setProtectionStepCount(0);
        setCompletedProtectionStepCount(0);
    });
}

void MacAppQuitCoordinator::clearConfirmationRequest()
{
    assertMainThread();
    setConfirmationRequestID(std::nullopt);
}

void MacAppQuitCoordinator::setPermitsImmediateTermination(bool permits)
{
    assertMainThread();
    m_permitsImmediateTermination = permits;
}

void MacAppQuitCoordinator::terminate()
{
    assertMainThread();
    if (m_terminate)
        m_terminate();
}

void MacAppQuitCoordinator::endProtectionWalk()
{
    // The ID is taken out before the model is called, so a repeated or nested call finds no walk
    // and cannot end the same one twice.
    const std::optional<QUuid> walk = std::exchange(m_protectionWalkID, std::nullopt);
    if (!walk)
        return;
    if (auto *model = liveProtectionModel())
        model->endProtectionWalk(*walk);
}

void MacAppQuitCoordinator::setConfirmationRequestID(std::optional<QUuid> id)
{
    if (m_confirmationRequestID == id)
        return;
    m_confirmationRequestID = id;
    Q_EMIT confirmationRequestIDChanged();
}

void MacAppQuitCoordinator::setPendingProtectionControlID(std::optional<QUuid> id)
{
    if (m_pendingProtectionControlID == id)
        return;
    m_pendingProtectionControlID = id;
    Q_EMIT pendingProtectionControlIDChanged();
}

void MacAppQuitCoordinator::setProtectionStepCount(int count)
{
    if (m_protectionStepCount == count)
        return;
    m_protectionStepCount = count;
    Q_EMIT protectionStepCountChanged();
}

void MacAppQuitCoordinator::setCompletedProtectionStepCount(int count)
{
    if (m_completedProtectionStepCount == count)
        return;
    m_completedProtectionStepCount = count;
    Q_EMIT completedProtectionStepCountChanged();
}

void MacAppQuitCoordinator::updateProgress(const std::function<void()> &change)
{
    // The text depends on the pending ID and both counts, so it is compared around the whole
    // change: several setters lead to one signal at most, and none when the text ends up the same.
    const QString before = protectionProgressText();
    change();
    if (protectionProgressText() != before)
        Q_EMIT protectionProgressTextChanged();
}

} // namespace quorvane
