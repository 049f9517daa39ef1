/*
 * Replaces the control list, the active control and the friction preference in memory and
 * announces what differs. Both ways of changing them write every member first and emit afterwards,
 * so a slot that reads the object back sees the finished state.
 */
#include "focus-runtime-control-list.h"

#include "foundation/main-thread.h"

namespace quorvane {

FocusRuntimeControlList::FocusRuntimeControlList(QObject *parent)
    : QObject(parent)
{
}

void FocusRuntimeControlList::commit(QList<Control> controls, std::optional<QUuid> activeControlID,
    std::optional<QuorvaneFrictionPreference> frictionPreference)
{
    assertMainThread();
    // Both comparisons come before any assignment, while the old values are still there to compare
    // with.
    const bool areControlsChanged = controls != m_controls;
    const bool isActiveControlChanged = activeControlID != m_activeControlID;
    if (areControlsChanged) {
        m_controls = std::move(controls);
        // Advanced before controlsChanged, so a slot that compares revisions already sees the new
        // one.
        ++m_revision;
    }
    m_activeControlID = activeControlID;
    m_frictionPreference = std::move(frictionPreference);
    if (areControlsChanged)
        Q_EMIT controlsChanged();
    if (isActiveControlChanged)
        Q_EMIT activeControlIDChanged();
    if (areControlsChanged || isActiveControlChanged)
        Q_EMIT persistedStateChanged();
}

void FocusRuntimeControlList::selectActiveControl(const QUuid &id)
{
    assertMainThread();
    if (id == m_activeControlID)
        return;
    m_activeControlID = id;
    Q_EMIT activeControlIDChanged();
    Q_EMIT persistedStateChanged();
}

} // namespace quorvane
