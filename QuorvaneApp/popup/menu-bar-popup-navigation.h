#pragma once

#include "views-base/menu-bar-popup-route.h"
#include "views-base/menu-bar-popup-tray-route.h"

#include "popup-chrome/popup-navigation-direction.h"

#include <QString>

namespace quorvane {

struct Control;

/// What the popup's pages, trays and their view models may ask of the popup: every change of page or tray goes
/// through here, so that the slide direction, the state a page change clears and the surface reported to telemetry
/// stay the same wherever the change starts. The popup's root view model implements it; the app shell hands it to
/// each page view model. Main thread only.
class MenuBarPopupNavigation {
public:
    virtual ~MenuBarPopupNavigation() = default;

    /// The page shown.
    [[nodiscard]] virtual const MenuBarPopupRoute &route() const = 0;

    /// The page change of buttons, toasts and pages: ignored while a composer page (create, edit, quick add) holds
    /// unsaved changes. Towards `createControl` it first forgets an imported challenge, even when it is then ignored.
    virtual void requestNavigation(MenuBarPopupRoute route, PopupNavigationDirection direction) = 0;
    /// Unconditional page change: closes the tray (the quit confirmation survives only while a quit waits for it),
    /// the pending protected action and the recap explainer, and forgets unsaved changes off the composer pages.
    virtual void navigate(MenuBarPopupRoute route, PopupNavigationDirection direction) = 0;
    /// Shows `tray` over the page, replacing the one shown.
    virtual void presentTray(MenuBarPopupTrayRoute tray) = 0;
    /// Closes the tray shown; closing the quit confirmation withdraws the waiting quit. Nothing without a tray.
    virtual void dismissTray() = 0;

    /// The composer on screen reports whether it holds unsaved changes.
    virtual void setComposerDirty(bool isDirty) = 0;
    /// The composer saved `control`: shows "Control saved." (`isNew`) or "Control updated.", returns to the list of
    /// controls and then offers a new control as a challenge.
    virtual void handleSavedControl(const Control &control, bool isNew) = 0;
    /// Shows a toast without Undo, replacing the one shown.
    virtual void showStatusMessage(const QString &message) = 0;
};

} // namespace quorvane
