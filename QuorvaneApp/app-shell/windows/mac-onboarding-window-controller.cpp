#include "app-shell/windows/mac-onboarding-window-controller.h"

#include "onboarding/mac-onboarding-browser-access-model.h"
#include "onboarding/mac-onboarding-setup-flow.h"
#include "onboarding/mac-onboarding-window-view.h"

#include "popup-chrome/view-engine.h"

#include "foundation/main-thread.h"
#include "running-applications/x11-compositing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace quorvane {

MacOnboardingWindowController::MacOnboardingWindowController(
    ViewEngine &views, MacOnboardingEnvironment environment, Callbacks callbacks, QObject *parent)
    : QObject(parent)
    , m_views(views)
    , m_environment(std::move(environment))
    , m_callbacks(std::move(callbacks))
{
}

MacOnboardingWindowController::~MacOnboardingWindowController()
{
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_window)
        deleteWindowContent(*m_window, m_rootItem.data());
    else
        delete m_rootItem.data();
}

bool MacOnboardingWindowController::isWindowVisible() const
{
    return m_window && m_window->isVisible();
}

void MacOnboardingWindowController::show(MacOnboardingStep step)
{
    assertMainThread();
    if (m_callbacks.onPresentationChange)
        m_callbacks.onPresentationChange(true);
    if (!m_window)
        createWindow();

    if (m_window->isVisible() && m_rootView) {
        m_currentStep = step;
        bringToFront();
        return;
    }
    if (!(m_currentStep == step && m_rootView)) {
        m_currentStep = step;
        setRootView(step);
    }
    if (!m_window->isVisible()) {
        if (const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            m_window->setPosition(available.center() - QPoint(windowSize.width() / 2, windowSize.height() / 2));
        }
        m_window->show();
        bringToFront();
        if (m_rootView)
            m_rootView->appear();
    }
}

void MacOnboardingWindowController::close()
{
    assertMainThread();
    if (m_window) {
        // Closing on purpose is not a dismissal.
        m_window->removeEventFilter(this);
        m_window->close();
        releaseWindow();
    }
    m_currentStep.reset();
    if (m_callbacks.onPresentationChange)
        m_callbacks.onPresentationChange(false);
}

void MacOnboardingWindowController::createWindow()
{
    if (!m_environment.roundsCorners) {
        // An X11 screen without a compositing manager paints transparent pixels black. Other platforms (Wayland,
        // offscreen) always compose.
        m_environment.roundsCorners
            = QGuiApplication::platformName() != u"xcb"_s || X11Compositing::hasCompositingManager().value_or(true);
    }
    m_window = std::make_unique<QQuickWindow>();
    m_window->setFlags(Qt::Window | Qt::FramelessWindowHint);
    m_window->setTitle(u"Quorvane"_s);
    // Square, the window is opaque: the sheet's translucent material then lies on the window colour, not on black.
    m_window->setColor(*m_environment.roundsCorners ? QColor(Qt::transparent) : m_views.theme().windowBackground());
    m_window->resize(windowSize);
    m_window->setMinimumSize(windowSize);
    m_window->setMaximumSize(windowSize);
    m_window->installEventFilter(this);
}

void MacOnboardingWindowController::setRootView(MacOnboardingStep step)
{
    if (m_rootItem)
        m_rootItem->deleteLater();
    if (m_rootView)
        m_rootView->deleteLater();
    QPointer self {this};
    ViewTheme *theme = &m_views.theme();
    auto *view = new MacOnboardingWindowView(
        m_environment, m_views.clock().clock(), m_views.clock().scheduler(), [theme] { return theme->reducesMotion(); },
        step,
        [self] {
            if (self && self->m_callbacks.onRequestExit)
                self->m_callbacks.onRequestExit();
        },
        [self] {
            if (self && self->m_callbacks.onComplete)
                self->m_callbacks.onComplete();
        },
        m_window.get());
    m_rootView = view;
    connect(view->flow(), &MacOnboardingSetupFlow::pageChanged, this, [self, flow = QPointer(view->flow())] {
        if (self && flow && flow->page() == MacOnboardingSetupPages::Page::Finish && self->m_callbacks.onLastPageShown)
            self->m_callbacks.onLastPageShown();
    });
    // The browser the user let us restart opens its windows over this one; the setup goes on here.
    connect(view->browserAccess(), &MacOnboardingBrowserAccessModel::browserRestarted, this, [self] {
        if (self && self->m_window)
            self->bringToFront();
    });
    QQuickItem *root = m_views.createRoot(
        QUrl(u"qrc:/Quorvane/Onboarding/qml/MacOnboardingWindowView.qml"_s), {{u"view"_s, QVariant::fromValue(view)}});
    if (!root)
        return;
    root->setParent(m_window.get());
    root->setParentItem(m_window->contentItem());
    // The content's bindings read the view until the very end: it goes with the content, after it.
    view->setParent(root);
    root->setSize(QSizeF(windowSize));
    m_rootItem = root;
}

void MacOnboardingWindowController::bringToFront()
{
    m_window->raise();
    m_window->requestActivate();
}

void MacOnboardingWindowController::windowWillClose()
{
    assertMainThread();
    m_window->removeEventFilter(this);
    releaseWindow();
    m_currentStep.reset();
    if (m_callbacks.onPresentationChange)
        m_callbacks.onPresentationChange(false);
    if (m_callbacks.onDismissIncomplete)
        m_callbacks.onDismissIncomplete();
}

void MacOnboardingWindowController::releaseWindow()
{
    // The content goes first and in this order: its bindings read the view until they are gone.
    if (m_rootItem)
        m_rootItem->deleteLater();
    if (m_rootView)
        m_rootView->deleteLater();
    m_rootView = nullptr;
    m_rootItem = nullptr;
    m_window.release()->deleteLater();
}

bool MacOnboardingWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // The window system or the user closed it; the window itself is released after this event.
    if (m_window && watched == m_window.get() && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}

} // namespace quorvane
