/*
 * Keeps a count of open interactions. Begin, end and reset each compute a new value on the main
 * thread and hand it to one setter, which signals only a real change.
 */
#include "popup-external-interactions.h"

#include "foundation/main-thread.h"

namespace quorvane {

PopupExternalInteractions::PopupExternalInteractions(QObject *parent)
    : QObject(parent)
{
}

void PopupExternalInteractions::beginExternalInteraction()
{
    assertMainThread();
    setExternalInteractionCount(m_externalInteractionCount + 1);
}

void PopupExternalInteractions::endExternalInteraction()
{
    assertMainThread();
    // An unmatched end at 0 stays at 0, so the next begin still gives 1.
    setExternalInteractionCount(m_externalInteractionCount > 0 ? m_externalInteractionCount - 1 : 0);
}

void PopupExternalInteractions::resetExternalInteractions()
{
    assertMainThread();
    setExternalInteractionCount(0);
}

void PopupExternalInteractions::setExternalInteractionCount(int count)
{
    if (m_externalInteractionCount == count)
        return;
    m_externalInteractionCount = count;
    Q_EMIT externalInteractionCountChanged();
}

} // namespace quorvane
