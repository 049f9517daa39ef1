/*
 * Adds websites to one control of the live list and stores the result through
 * applyControlMutation. When the sites would change nothing, the control comes back as it is, with
 * no mutation and no log entry.
 */
#include "focus-runtime.h"
#include "focus-runtime-logging.h"

#include "focus-runtime/quick-add/website-quick-add.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>

namespace quorvane {

Control FocusRuntime::quickAddWebsiteControl(const QUuid &controlID, const QList<WebsiteTarget> &sites)
{
    assertMainThread();
    ensureReadyForChange();
    const Control updated = WebsiteQuickAdd::controlAddingWebsites(m_controls, controlID, sites);
    const auto stored = std::find_if(
        m_controls.cbegin(), m_controls.cend(), [&](const Control &control) { return control.id == controlID; });
    if (updated == *stored)
        return updated;
    // Counted before the mutation: `stored` points into m_controls and must not be read once that
    // list may have been replaced.
    const qsizetype added = updated.sites.size() - stored->sites.size();

    QList<Control> controls = m_controls;
    std::replace_if(
        controls.begin(), controls.end(), [&](const Control &control) { return control.id == controlID; }, updated);
    applyControlMutation(controls, m_activeControlID, std::nullopt, std::nullopt, now());
    logInfo(lcFocusRuntime(), "control_sites_added",
        {{"control", controlID.toString(QUuid::WithoutBraces)},
            {"added", QString::number(added)}});
    return updated;
}

} // namespace quorvane
