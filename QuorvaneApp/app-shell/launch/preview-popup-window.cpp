/*
 * Builds a separate popup, with its own controller and pages, and hosts its root view in a plain
 * window. The order matters: the controller receives its owners before it is configured, the pages
 * need the configured controller, and the route is chosen once the pages are in place. If the view
 * model or root view is missing, construction stops early and no window exists. Teardown runs the
 * other way round, from window to pages to controller.
 */
#include "app-shell/launch/preview-popup-window.h"

#include "app-shell/launch/preview-launch-presentation.h"
#include "previews/preview-launch-arguments.h"
#include "previews/previews-logging.h"

#include "app-shell/launch-flags.h"
#include "app-shell/windows/menu-bar-popup-controller.h"
#include "popup/menu-bar-popup-view-model.h"

#include "popup-chrome/view-engine.h"
#include "popup-chrome/view-theme.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace quorvane {

bool PreviewPopupWindow::isRequested(const QStringList &arguments)
{
    return arguments.contains(argument.toString());
}

PreviewPopupWindow::PreviewPopupWindow(Owners owners, const QStringList &arguments, QObject *parent)
    : QObject(parent)
{
    assertMainThread();
    m_controller = new MenuBarController(
        owners.clock, owners.scheduler, owners.views, owners.pages.telemetry, LaunchFlags::read(arguments),
        std::nullopt, [] { return std::make_unique<UnplacedStatusItem>(); }, this);
    // Taken before the owners are moved into the controller, because the start state needs the
    // runtime afterwards.
    const QPointer<FocusRuntime> runtime = owners.popup.runtime;
    owners.popup.allowsNetworkSync = false;
    m_controller->setPopupOwners(std::move(owners.popup));
    m_controller->configure(&owners.status, &owners.updater, &owners.quitCoordinator);
    MenuBarPopupViewModel *popup = m_controller->popupViewModel();
    QQuickItem *root = m_controller->popupRootView();
    if (!popup || !root) {
        logWarning(lcPreviews(), "popup_window_preview_failed");
        return;
    }
    // These settings replace whatever the caller filled in, and must be made before the struct is
    // moved into the pages.
    owners.pages.allowsNetworkSync = false;
    owners.pages.gatesOnAccount = false;
    owners.pages.updater = &owners.updater;
    m_pages = new MenuBarPopupPages(*m_controller, std::move(owners.pages), this);

    const ViewTheme &theme = owners.views.theme();
    m_window = std::make_unique<QQuickWindow>();
    m_window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window->setTitle(windowTitle.toString());
    // Transparent pixels are black on an X11 screen without a compositing manager; the window's own colour frames
    // the popup's rounded corners everywhere.
    m_window->setColor(theme.windowBackground());
    // The window is the connection's context, so the handler, which holds a raw pointer to it, is
    // dropped when the window is destroyed.
    connect(&theme, &ViewTheme::appearanceChanged, m_window.get(),
        [window = m_window.get(), &theme] { window->setColor(theme.windowBackground()); });
    m_window->resize(contentSize);
    // This sets only the visual parent and does not hand ownership to the window, which is why the
    // destructor can detach the view again.
    root->setParentItem(m_window->contentItem());
    root->setSize(m_window->contentItem()->size());
    // A visual parent does not resize its children, so width and height are passed on by hand
    // whenever the window changes size.
    connect(m_window->contentItem(), &QQuickItem::widthChanged, root,
        [root, content = m_window->contentItem()] { root->setWidth(content->width()); });
    connect(m_window->contentItem(), &QQuickItem::heightChanged, root,
        [root, content = m_window->contentItem()] { root->setHeight(content->height()); });

    const MenuBarPopupRoute fallback = arguments.contains(u"--preview-menu-bar-quit-confirmation"_s)
        ? MenuBarPopupRoute::settings()
        : MenuBarPopupRoute::home();
    popup->navigate(PreviewLaunchArguments::startRoute(arguments).value_or(fallback), PopupNavigationDirection::None);
    if (runtime)
        PreviewLaunchPresentation::applyPopupStart(*popup, *runtime, arguments);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Half the content size is taken from the centre point: on a 1920 by 1080 area at the
        // origin the centre is (959, 539), which puts the window at (736, 189).
        m_window->setPosition(
            screen->availableGeometry().center() - QPoint(contentSize.width() / 2, contentSize.height() / 2));
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    logInfo(lcPreviews(), "popup_window_shown", {{"route", static_cast<int>(popup->route().kind())}});
}

PreviewPopupWindow::~PreviewPopupWindow()
{
    // The popup's items refer to its pages and its controller: the window goes first, then the pages.
    if (QQuickItem *root = m_controller ? m_controller->popupController().hostingView() : nullptr)
        root->setParentItem(nullptr);
    // Explicit deletion fixes the order. Left to QObject, the children would go in the order they
    // were created, the controller before the pages that refer to it. Null pointers after an early
    // return are harmless here.
    m_window.reset();
    delete m_pages;
    delete m_controller;
}

MenuBarPopupViewModel *PreviewPopupWindow::popupViewModel() const
{
    return m_controller ? m_controller->popupViewModel() : nullptr;
}

} // namespace quorvane
