#pragma once

#include "controls/menu-bar-control-protection-tray-model.h"
#include "focus-runtime/runtime/focus-runtime-control-protection.h"
#include "focus-runtime/protection/mac-control-protected-action.h"

#include "views-base/menu-bar-popup-route.h"

#include "popup-chrome/popup-navigation-direction.h"

#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace quorvane {

class FocusRuntime;
class MacAppQuitCoordinator;
class MenuBarStatusBannerPresenter;

/// What the protection flow needs of the popup around it.
struct MenuBarPopupControlProtectionHost {
    /// The page shown now.
    std::function<MenuBarPopupRoute()> route;
    /// Asks for a page, which the popup refuses while a composer holds unsaved changes.
    std::function<void(MenuBarPopupRoute route, PopupNavigationDirection direction)> requestRoute;
    /// Shows a page at once.
    std::function<void(MenuBarPopupRoute route, PopupNavigationDirection direction)> navigate;
    /// Forgets the composer's unsaved changes, before the control it edits is deleted.
    std::function<void()> clearComposerChanges;
    /// Signs the user out.
    std::function<void()> signOut;
    /// Shows the account deletion tray, whose hold deletes the account and so signs out.
    std::function<void()> openAccountDeletion {};
    /// The accountability partner's display name, whose code the tray asks for.
    std::function<std::optional<QString>()> partnerDisplayName;
};

/// The popup's side of control protection: it asks the protection rules whether an action may run now, shows
/// the protection tray for the control whose override must be passed, turns the tray's success into a one-hour
/// grant and then runs the action. Signing out and browser changes walk the hardened-quitting checklist control
/// after control; the quit coordinator's steps get a second tray above the first.
class MenuBarPopupControlProtection final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the popup")
    Q_PROPERTY(bool hasPendingProtectedAction READ hasPendingProtectedAction NOTIFY protectedActionTrayChanged FINAL)
    /// Null while nothing is pending, or when the pending action's control has gone.
    Q_PROPERTY(quorvane::MenuBarControlProtectionTrayModel *protectedActionTray READ protectedActionTray NOTIFY
            protectedActionTrayChanged FINAL)
    Q_PROPERTY(bool hasPendingQuitStep READ hasPendingQuitStep NOTIFY quitStepTrayChanged FINAL)
    Q_PROPERTY(
        quorvane::MenuBarControlProtectionTrayModel *quitStepTray READ quitStepTray NOTIFY quitStepTrayChanged FINAL)
public:
    /// `quitCoordinator` may be null (no quit steps). Every reference must outlive the flow.
    MenuBarPopupControlProtection(FocusRuntime &runtime, FocusRuntimeControlProtection &protection,
        MacAppQuitCoordinator *quitCoordinator, MenuBarStatusBannerPresenter &banners,
        MenuBarPopupControlProtectionHost host, const Clock &clock, Scheduler &scheduler, QLocale locale,
        QObject *parent = nullptr);
    ~MenuBarPopupControlProtection() override;

    [[nodiscard]] const std::optional<MacControlProtectedAction> &pendingProtectedAction() const
    {
        return m_pendingProtectedAction;
    }
    [[nodiscard]] bool hasPendingProtectedAction() const { return m_pendingProtectedAction.has_value(); }
    [[nodiscard]] MenuBarControlProtectionTrayModel *protectedActionTray() const { return m_protectedActionTray; }
    [[nodiscard]] bool hasPendingQuitStep() const { return m_quitStepTray != nullptr; }
    [[nodiscard]] MenuBarControlProtectionTrayModel *quitStepTray() const { return m_quitStepTray; }

    /// The requirement that guards `action` now; none when nothing does.
    [[nodiscard]] std::optional<QuorvaneControlProtectionRequirement> protectionRequirement(
        const MacControlProtectedAction &action) const;
    /// "control 2 of 3" for a sign-out or browser change guarded by two controls or more.
    [[nodiscard]] std::optional<QString> protectionProgressLabel(const MacControlProtectedAction &action) const;

    /// Runs the action at once when nothing guards it; else starts a needed wait and shows the tray.
    void requestProtectedAction(const MacControlProtectedAction &action);
    /// Carries out an action that may run.
    void performProtectedAction(const MacControlProtectedAction &action);
    /// Signs out, or shows the tray for the next pending checklist control.
    Q_INVOKABLE void requestSignOut();
    /// Deleting the account signs out, so it passes what signing out asks first: opens the deletion tray, or shows
    /// the tray for the next pending checklist control with the sign-out texts.
    Q_INVOKABLE void requestAccountDeletion();
    /// Makes the change, or asks for the next pending checklist control first.
    void requestBrowserProtectionChange(const MacBrowserProtectionAction &change);
    /// The protected-action tray's success: authorise the control for an hour, then run the action.
    void completeProtectedAction(const MacControlProtectedAction &action);
    /// The quit-step tray's success.
    void completeQuitProtectionStep(const QUuid &controlId);

    /// The details page's confirmed deletion and the header's edit, by the control's id text.
    Q_INVOKABLE void requestDelete(const QString &controlId);
    Q_INVOKABLE void requestEdit(const QString &controlId);
    /// The protected-action tray's close; abandons a walk.
    Q_INVOKABLE void closeProtectedActionTray();
    /// The quit-step tray's close: the quit attempt loses its steps.
    Q_INVOKABLE void closeQuitStepTray();
    /// The popup moved to another page: the pending action and its walk are dropped.
    void clearPendingProtectedAction();

Q_SIGNALS:
    void protectedActionTrayChanged();
    void quitStepTrayChanged();

private:
    [[nodiscard]] std::optional<Control> controlWithID(const QUuid &id) const;
    [[nodiscard]] MenuBarControlProtectionTrayModel *makeTray(const Control &control,
        const MacControlProtectedAction &action, const QuorvaneControlProtectionRequirement &requirement,
        std::optional<QString> progressLabel, std::function<void()> onClose, std::function<void()> onAuthorized);
    void setPendingProtectedAction(std::optional<MacControlProtectedAction> action);
    void rebuildProtectedActionTray();
    void rebuildQuitStepTray();
    void beginWalkIfNeeded();
    void endWalk();
    /// The sign-out walk's next step: the next pending control's tray, or the action the walk leads to.
    void continueSignOutWalk();
    void showUnavailableBanner();

    QPointer<FocusRuntime> m_runtime;
    FocusRuntimeControlProtection &m_protection;
    QPointer<MacAppQuitCoordinator> m_quitCoordinator;
    MenuBarStatusBannerPresenter &m_banners;
    MenuBarPopupControlProtectionHost m_host;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    QLocale m_locale;
    std::optional<MacControlProtectedAction> m_pendingProtectedAction;
    QPointer<MenuBarControlProtectionTrayModel> m_protectedActionTray;
    QPointer<MenuBarControlProtectionTrayModel> m_quitStepTray;
    /// The walk of a sign-out or browser change, open from its first tray until its action runs or is dropped.
    std::optional<QUuid> m_walkID;
    /// A sign-out walk that ends in the account deletion tray rather than in signing out.
    bool m_signOutWalkDeletesAccount = false;
};

} // namespace quorvane
