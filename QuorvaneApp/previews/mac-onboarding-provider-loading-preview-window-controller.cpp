/*
 * Builds one chain of objects: theme, appearance watcher, view engine, then a plain window whose
 * content is a QML root. The constructor does all of it and shows the window only once the root
 * exists; if the root fails, the window stays made but hidden. The destructor hands the content to
 * deleteWindowContent while the window is still alive.
 */
#include "previews/mac-onboarding-provider-loading-preview-window-controller.h"

#include "previews/preview-launch-arguments.h"
#include "previews/previews-logging.h"

#include "onboarding/mac-onboarding-provider-loading-preview.h"
#include "popup-chrome/desktop-appearance-watcher.h"
#include "popup-chrome/view-clock.h"
#include "popup-chrome/view-engine.h"
#include "popup-chrome/view-theme.h"

#include "foundation/logging.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace quorvane {

bool MacOnboardingProviderLoadingPreviewWindowController::isRequested(const QStringList &arguments)
{
    return arguments.contains(argument.toString());
}

MacOnboardingProviderLoadingPreviewWindowController::MacOnboardingProviderLoadingPreviewWindowController(
    const QStringList &arguments, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
{
    auto *theme = new ViewTheme(ViewAppearance {}, this);
    new DesktopAppearanceWatcher(
        *theme, QDBusConnection::sessionBus(), PreviewLaunchArguments::appearanceOverrides(arguments), theme);
    m_views = new ViewEngine(*theme, *new ViewClock(m_clock, scheduler, this), this);

    const QSize size(MacOnboardingProviderLoadingPreview::width, MacOnboardingProviderLoadingPreview::height);
    m_window = std::make_unique<QQuickWindow>();
    m_window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    m_window->setTitle(MacOnboardingProviderLoadingPreview::windowTitle.toString());
    m_window->resize(size);
    // The window owns the view until the root exists, so a failed root does not leak it. On
    // success it moves to the root below.
    auto *view = new MacOnboardingProviderLoadingPreview(theme->isDark(), m_window.get());
    QQuickItem *root
        = m_views->createRoot(QUrl(u"qrc:/Quorvane/Onboarding/qml/MacOnboardingProviderLoadingPreviewView.qml"_s),
            {{u"view"_s, QVariant::fromValue(view)}});
    if (!root) {
        logWarning(lcPreviews(), "provider_loading_preview_failed");
        return;
    }
    m_root = root;
    // Both calls are needed: the QObject parent decides ownership, the parent item puts the root
    // into the window's scene.
    root->setParent(m_window.get());
    root->setParentItem(m_window->contentItem());
    view->setParent(root);
    // With a screen centre of (960, 540), a 400 by 300 window would go to (760, 390).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_window->setPosition(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

MacOnboardingProviderLoadingPreviewWindowController::~MacOnboardingProviderLoadingPreviewWindowController()
{
    // `m_root` is null here if the root was never made or is already gone.
    deleteWindowContent(*m_window, m_root.data());
}

} // namespace quorvane
