#include "focus-runtime-control-list.h"

#include "foundation/main-thread.h"

namespace quorvane {

FocusRuntimeControlList::FocusRuntimeControlList(QObject *parent)
    : QObject(parent)
{
}

void FocusRuntimeControlList::setControls(QList<Control> controls)
{
    assertMainThread();
    const bool isChanged = controls != m_controls;
    if (isChanged) {
        m_controls = std::move(controls);
        Q_EMIT controlsChanged();
    }
    if (!m_activeControlID)
        setActiveControlID(m_controls.isEmpty() ? std::nullopt : std::optional<QUuid>(m_controls.first().id));
    if (isChanged)
        Q_EMIT persistedStateChanged();
}

void FocusRuntimeControlList::setActiveControlID(std::optional<QUuid> id)
{
    assertMainThread();
    if (id == m_activeControlID)
        return;
    m_activeControlID = id;
    Q_EMIT activeControlIDChanged();
    Q_EMIT persistedStateChanged();
}

void FocusRuntimeControlList::setFrictionPreference(std::optional<QuorvaneFrictionPreference> preference)
{
    assertMainThread();
    m_frictionPreference = std::move(preference);
}

} // namespace quorvane
