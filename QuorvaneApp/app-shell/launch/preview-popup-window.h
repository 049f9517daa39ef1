#pragma once

#include "app-shell/launch/menu-bar-popup-pages.h"
#include "app-shell/status-item/menu-bar-controller.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <memory>

class QQuickWindow;

namespace quorvane {

class MacAppQuitCoordinator;
class MenuBarStatusModel;

/// The popup of "--preview-menu-bar-popup-window", in an ordinary window titled "Quorvane Preview" beside the status
/// item's popup: a popup of its own over the same runtime and session model, with its own route, tray and
/// interaction, that syncs nothing and updates nothing. Its start is the preview's: the start route (else settings
/// for a quit confirmation, else home), the start tray, the home period and a protected edit. The window lives until
/// the process ends; closing it only hides it.
class PreviewPopupWindow final : public QObject {
    Q_OBJECT
public:
    static constexpr QStringView argument = u"--preview-menu-bar-popup-window";
    static constexpr QStringView windowTitle = u"Quorvane Preview";
    static constexpr QSize contentSize {446, 700};

    [[nodiscard]] static bool isRequested(const QStringList &arguments);

    /// What the window's popup is made from; the same owners as the status item's popup.
    struct Owners {
        const Clock &clock;
        Scheduler &scheduler;
        ViewEngine &views;
        MenuBarStatusModel &status;
        MacAppQuitCoordinator &quitCoordinator;
        /// One that never updates: a preview offers no update.
        MacAppUpdating &updater;
        MenuBarPopupOwners popup;
        MenuBarPopupPageOwners pages;
    };

    /// Builds the popup and shows the window centred on the screen. Everything in `owners` must outlive it.
    PreviewPopupWindow(Owners owners, const QStringList &arguments, QObject *parent = nullptr);
    ~PreviewPopupWindow() override;

    [[nodiscard]] QQuickWindow *window() const { return m_window.get(); }
    [[nodiscard]] MenuBarPopupViewModel *popupViewModel() const;

private:
    MenuBarController *m_controller = nullptr;
    MenuBarPopupPages *m_pages = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
};

} // namespace quorvane
