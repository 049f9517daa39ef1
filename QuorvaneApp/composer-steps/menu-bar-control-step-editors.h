/*
 * Gives QML one object through which it reaches the editors of a composer's steps. The constructor
 * creates them all over the same draft model, which is the state they share. The editors stay the
 * same for the life of this object, while the popup's interactions are attached separately and may
 * change or disappear, so only they have a change signal.
 */
#pragma once

#include "friction-stack-count-picker.h"
#include "menu-bar-control-commit-signature-step.h"
#include "menu-bar-control-friction-step.h"
#include "menu-bar-control-schedule-setup.h"
#include "menu-bar-control-scope-step.h"
#include "menu-bar-control-unlock-binding.h"

#include "composer-steps/model/control-draft-model.h"

#include "popup-chrome/popup-external-interactions.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <functional>

namespace quorvane {

// The constructor takes these by reference, so this header needs no full definitions of them.
class Clock;
class FocusRuntime;
class Scheduler;

/// The editors of a composer's steps, all over the composer's one draft.
class MenuBarControlStepEditors final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(quorvane::MenuBarControlScopeStep *scope READ scope CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarControlScheduleSetup *scheduleSetup READ scheduleSetup CONSTANT FINAL)
    Q_PROPERTY(quorvane::FrictionStackCountPicker *frictionPicker READ frictionPicker CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarControlFrictionSettingsStep *frictionSettings READ frictionSettings CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarControlUnlockSettingsStep *unlockSettings READ unlockSettings CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarControlCommitSignatureStep *signature READ signature CONSTANT FINAL)
    /// The popup's interactions, which keep the panel open while a menu of a row is open; may be unset.
    Q_PROPERTY(quorvane::PopupExternalInteractions *interaction READ interaction NOTIFY interactionChanged FINAL)
public:
    using OpenUrl = std::function<bool(const QUrl &)>;

    /// `runtime`, `clock` and `scheduler` must outlive the editors. `openUrl` hands a friction's preview to the
    /// browser.
    MenuBarControlStepEditors(ControlDraftModel *draft, FocusRuntime &runtime, const Clock &clock,
        Scheduler &scheduler, QList<WebsiteTarget> recentSites, OpenUrl openUrl, QObject *parent = nullptr);

    // The returned editors remain owned by this object, so callers must not delete them or keep
    // the pointers beyond its life.
    [[nodiscard]] MenuBarControlScopeStep *scope() const { return m_scope; }
    [[nodiscard]] MenuBarControlScheduleSetup *scheduleSetup() const { return m_scheduleSetup; }
    [[nodiscard]] FrictionStackCountPicker *frictionPicker() const { return m_frictionPicker; }
    [[nodiscard]] MenuBarControlFrictionSettingsStep *frictionSettings() const { return m_frictionSettings; }
    [[nodiscard]] MenuBarControlUnlockSettingsStep *unlockSettings() const { return m_unlockSettings; }
    [[nodiscard]] MenuBarControlCommitSignatureStep *signature() const { return m_signature; }
    [[nodiscard]] PopupExternalInteractions *interaction() const { return m_interaction; }
    void setInteraction(PopupExternalInteractions *interaction);

Q_SIGNALS:
    // Emitted by setInteraction when it is given a different object, but not when the current one
    // is destroyed.
    void interactionChanged();

private:
    // These are set once in the constructor's initialiser list, as children of this object, and
    // are not reassigned; the constant properties rely on that.
    MenuBarControlScopeStep *m_scope = nullptr;
    MenuBarControlScheduleSetup *m_scheduleSetup = nullptr;
    FrictionStackCountPicker *m_frictionPicker = nullptr;
    MenuBarControlFrictionSettingsStep *m_frictionSettings = nullptr;
    MenuBarControlUnlockSettingsStep *m_unlockSettings = nullptr;
    MenuBarControlCommitSignatureStep *m_signature = nullptr;
    // The interactions are not owned here. The QPointer turns null when they are destroyed, so
    // interaction() then returns null and not a dangling pointer.
    QPointer<PopupExternalInteractions> m_interaction;
};

} // namespace quorvane
