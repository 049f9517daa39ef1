/*
 * Builds the step editors of one composer over a single draft model, so an edit made in one step
 * reaches the others through that model. Each editor has this object as its QObject parent and is
 * deleted with it.
 */
#include "menu-bar-control-step-editors.h"

#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "focus-runtime/runtime/focus-runtime.h"

namespace quorvane {

MenuBarControlStepEditors::MenuBarControlStepEditors(ControlDraftModel *draft, FocusRuntime &runtime,
    const Clock &clock, Scheduler &scheduler, QList<WebsiteTarget> recentSites, OpenUrl openUrl, QObject *parent)
    : QObject(parent)
    , m_scope(new MenuBarControlScopeStep(draft, {}, std::move(recentSites), scheduler, this))
    , m_scheduleSetup(new MenuBarControlScheduleSetup(draft, clock, runtime.calendar(), this))
    , m_frictionPicker(new FrictionStackCountPicker(
          draft,
          [&runtime](QuorvaneControlFrictionPreset option) {
              // The runtime is captured by reference and asked for its sources at each call, so a
              // preview uses the current ones.
              return BlockedPageURLs::frictionPreviewURL(runtime.blockedPageURLSources(), option);
          },
          std::move(openUrl), this))
    , m_frictionSettings(new MenuBarControlFrictionSettingsStep(draft, this))
    , m_unlockSettings(new MenuBarControlUnlockSettingsStep(draft, this))
    , m_signature(new MenuBarControlCommitSignatureStep(draft, this))
{
}

void MenuBarControlStepEditors::setInteraction(PopupExternalInteractions *interaction)
{
    if (interaction == m_interaction)
        return;
    m_interaction = interaction;
    Q_EMIT interactionChanged();
}

} // namespace quorvane
