#include "menu-bar-popup-controller.h"

#include "app-shell/windows/menu-bar-popup-desktop-catcher.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "popup/menu-bar-popup-interaction.h"

#include "popup-chrome/menu-bar-popup-chrome-styles.h"
#include "popup-chrome/view-engine.h"

#include "event-monitors/display-session.h"
#include "event-monitors/x11-pointer-press-monitor.h"
#include "foundation/main-thread.h"

#include <QCursor>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

const QRectF noScreenVisibleFrame(0, 0, 1440, 900);
constexpr double anchorMinimumWidth = 24.0;
constexpr double anchorMinimumHeight = 22.0;
constexpr double fallbackAnchorInset = 96.0;
// How far from the screen's edge a desktop panel's icons may reach, for a panel that reserves no room.
constexpr double panelStripDepth = 48.0;

bool containsPoint(const QRectF &frame, const QPointF &point)
{
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
        && point.y() < frame.bottom();
}

QEasingCurve moveEasing()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.77, 0.0), QPointF(0.175, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QRect roundedRect(const QRectF &frame)
{
    return QRect(qRound(frame.x()), qRound(frame.y()), qRound(frame.width()), qRound(frame.height()));
}

bool isOnStatusItem(QPointF point, const std::optional<QRectF> &anchor)
{
    const double margin = MenuBarPopupController::anchorHitMargin;
    return anchor && containsPoint(anchor->adjusted(-margin, -margin, margin, margin), point);
}

/// Whether a point of `frame` lies on a rectangle of that frame with corners of `radius`.
bool isOnRoundedRect(QPointF point, const QRectF &frame, double radius)
{
    if (!containsPoint(frame, point))
        return false;
    const double r = std::min({radius, frame.width() / 2.0, frame.height() / 2.0});
    const double cx = std::clamp(point.x(), frame.left() + r, frame.right() - r);
    const double cy = std::clamp(point.y(), frame.top() + r, frame.bottom() - r);
    const double dx = point.x() - cx;
    const double dy = point.y() - cy;
    return dx * dx + dy * dy <= r * r;
}

/// Sees every event of the application before its receiver does, and hands it to the controller while installed.
class ApplicationEventFilter final : public QObject {
public:
    ApplicationEventFilter(std::function<bool(QObject *, QEvent *)> handler, QObject *parent)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_handler;
};

} // namespace

MenuBarPopupController::MenuBarPopupController(const Clock &clock, bool keepsPopupOpenForDebug, QObject *parent)
    : MenuBarPopupController(clock, keepsPopupOpenForDebug, systemGlobalClicks(), parent)
{
}

MenuBarPopupController::MenuBarPopupController(
    const Clock &clock, bool keepsPopupOpenForDebug, MenuBarPopupGlobalClicks globalClicks, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_interaction(new MenuBarPopupInteraction(this))
    , m_globalClicks(std::move(globalClicks))
    // Kept for the controller's life: a close that the filter's own event causes removes it while it runs.
    , m_localEventMonitor(new ApplicationEventFilter(
          [this](QObject *receiver, QEvent *event) { return handleLocalEvent(receiver, event); }, this))
    , m_keepsPopupOpenForDebug(keepsPopupOpenForDebug)
{
}

MenuBarPopupGlobalClicks MenuBarPopupController::systemGlobalClicks()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        return MenuBarPopupGlobalClicks {.monitor = nullptr, .pointerPosition = {}, .seesEveryOutsideClick = false};
    // Under Xwayland the monitor sees presses in X11 windows only.
    std::unique_ptr<PointerPressMonitor> monitor = X11PointerPressMonitor::open();
    const bool seesEveryClick = monitor && !DisplaySession::isWayland();
    return MenuBarPopupGlobalClicks {.monitor = std::move(monitor),
        .pointerPosition = [] { return QPointF(QCursor::pos()); },
        .seesEveryOutsideClick = seesEveryClick};
}

MenuBarPopupController::~MenuBarPopupController()
{
    removeEventMonitors();
    if (m_moveAnimation)
        m_moveAnimation->stop();
    if (m_panel)
        m_panel->removeEventFilter(this);
    if (m_panel)
        deleteWindowContent(*m_panel, m_hostingView.data());
    else
        delete m_hostingView.data();
}

void MenuBarPopupController::setHostingView(QQuickItem *hostingView)
{
    assertMainThread();
    if (m_hostingView == hostingView)
        return;
    if (m_hostingView) {
        m_hostingView->setParentItem(nullptr);
        m_hostingView->deleteLater();
    }
    m_hostingView = hostingView;
    if (!hostingView)
        return;
    hostingView->setParent(this);
    hostingView->setSize(m_contentSize);
    // The root reports its laid-out size through its implicit size; the last report wins.
    const auto reportSize = [this, hostingView] {
        if (hostingView == m_hostingView && hostingView->implicitWidth() > 0 && hostingView->implicitHeight() > 0)
            updateContentSize(hostingView->implicitWidth(), hostingView->implicitHeight());
    };
    connect(hostingView, &QQuickItem::implicitWidthChanged, this, reportSize);
    connect(hostingView, &QQuickItem::implicitHeightChanged, this, reportSize);
    if (m_panel)
        hostingView->setParentItem(m_panel->contentItem());
}

void MenuBarPopupController::setAppQuitCoordinator(MacAppQuitCoordinator *coordinator)
{
    m_appQuitCoordinator = coordinator;
}

void MenuBarPopupController::setAnchorProvider(std::function<std::optional<QRectF>()> anchorProvider)
{
    m_anchorProvider = std::move(anchorProvider);
}

void MenuBarPopupController::setOnVisibilityChange(std::function<void()> onVisibilityChange)
{
    m_onVisibilityChange = std::move(onVisibilityChange);
}

void MenuBarPopupController::clearStatusItemToggleSuppression()
{
    m_suppressStatusItemToggleUntil = Date::distantPast();
}

MenuBarPopupPanel *MenuBarPopupController::panel() const
{
    return m_panel.get();
}

bool MenuBarPopupController::isPanelVisible() const
{
    return m_panel && m_panel->isVisible();
}

bool MenuBarPopupController::isPanelInUse() const
{
    return isPanelVisible() && m_panel->isActive();
}

void MenuBarPopupController::setShowsTaskbarEntry(bool showsEntry)
{
    assertMainThread();
    if (m_showsTaskbarEntry == showsEntry)
        return;
    m_showsTaskbarEntry = showsEntry;
    if (m_panel)
        m_panel->setShowsTaskbarEntry(showsEntry);
}

void MenuBarPopupController::setPanelColor(QColor color)
{
    m_panelColor = color;
    if (m_panel)
        m_panel->setColor(color);
}

void MenuBarPopupController::createPanel()
{
    m_panel = std::make_unique<MenuBarPopupPanel>(m_showsTaskbarEntry, m_panelColor, takesKeyboardWhenShown());
    if (takesKeyboardWhenShown())
        m_desktopCatcher = MenuBarPopupDesktopCatcher::makeIfNeeded();
    m_panel->installEventFilter(this);
    connect(m_panel.get(), &QWindow::activeChanged, this, [this] {
        if (!isPanelVisible())
            return;
        if (m_panel->isActive())
            m_hasHadKeyboardSinceShow = true;
        if (m_onVisibilityChange)
            m_onVisibilityChange();
        // A panel that took the keyboard as it opened learns of the user turning elsewhere only by losing it, also
        // to another window of this application. Only a loss since this showing counts: the one of an earlier
        // showing may arrive after the panel is back.
        if (takesKeyboardWhenShown() && !m_panel->isActive() && m_hasHadKeyboardSinceShow)
            QMetaObject::invokeMethod(this, &MenuBarPopupController::handleKeyboardLoss, Qt::QueuedConnection);
    });
    m_moveAnimation = new QVariantAnimation(this);
    m_moveAnimation->setDuration(moveDurationMilliseconds);
    m_moveAnimation->setEasingCurve(moveEasing());
    connect(m_moveAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_panel)
            m_panel->setGeometry(value.toRect());
    });
}

bool MenuBarPopupController::arrangePanel(const QRectF &anchor)
{
    if (!m_hostingView)
        return false;
    const double fittingWidth = m_hostingView->implicitWidth();
    const double fittingHeight = m_hostingView->implicitHeight();
    if (!(fittingWidth > 0) || !(fittingHeight > 0))
        return false;
    m_contentSize = QSizeF(std::max(fittingWidth, minimumContentWidth), fittingHeight);
    m_hostingView->setSize(m_contentSize);
    if (!m_panel)
        createPanel();
    m_hostingView->setParentItem(m_panel->contentItem());
    applyFrame(anchor);
    return true;
}

void MenuBarPopupController::prepare(const QRectF &anchor)
{
    assertMainThread();
    if (isPanelVisible() || !arrangePanel(anchor))
        return;
    // The window system's window is made now, unmapped, so that the show only maps it.
    m_panel->create();
    // Drawing it once now lays the page out and makes its scene, its glyphs and its pictures, and the first frame on
    // screen only repaints them. A renderer that does not draw hidden windows could not keep that scene.
    if (drawsWhileHidden(*m_panel))
        (void)m_panel->grabWindow();
}

void MenuBarPopupController::show(const QRectF &anchor)
{
    assertMainThread();
    if (!arrangePanel(anchor))
        return;
    m_currentAnchorFrame = anchor;
    if (!m_panel->isVisible())
        m_hasHadKeyboardSinceShow = m_panel->isActive();
    if (m_desktopCatcher)
        m_desktopCatcher->spread();
    m_panel->show();
    m_panel->raise();
    if (takesKeyboardWhenShown())
        m_panel->requestActivate();
    installEventMonitors();
    if (m_onVisibilityChange)
        m_onVisibilityChange();
}

void MenuBarPopupController::runAfterFirstFrame(std::function<void()> work)
{
    assertMainThread();
    if (!isPanelVisible()) {
        work();
        return;
    }
    m_firstFrameWork.append(std::move(work));
    if (m_firstFrameObserver)
        return;
    // Queued: the work runs from the event loop after the frame is on screen, not inside the drawing of it.
    m_firstFrameObserver = connect(m_panel.get(), &QQuickWindow::frameSwapped, this,
        &MenuBarPopupController::runFirstFrameWork, Qt::QueuedConnection);
}

void MenuBarPopupController::runFirstFrameWork()
{
    disconnect(m_firstFrameObserver);
    const QList<std::function<void()>> work = std::exchange(m_firstFrameWork, {});
    for (const auto &step : work)
        step();
}

void MenuBarPopupController::dropFirstFrameWork()
{
    disconnect(m_firstFrameObserver);
    m_firstFrameWork.clear();
}

bool MenuBarPopupController::close(bool force)
{
    assertMainThread();
    if (isPanelVisible()) {
        if (!force && !m_interaction->allowsClose())
            return false;
        if (m_appQuitCoordinator)
            m_appQuitCoordinator->clearConfirmationRequest();
        m_suppressStatusItemToggleUntil = m_clock.now().addingSeconds(toggleSuppression);
        if (m_moveAnimation)
            m_moveAnimation->stop();
        m_panel->hide();
        dropFirstFrameWork();
        if (m_desktopCatcher)
            m_desktopCatcher->hide();
        m_currentAnchorFrame.reset();
        removeEventMonitors();
        m_interaction->resetRoute();
        m_interaction->resetExternalInteractions();
        if (m_onVisibilityChange)
            m_onVisibilityChange();
        return true;
    }
    if (m_appQuitCoordinator)
        m_appQuitCoordinator->clearConfirmationRequest();
    m_interaction->resetRoute();
    m_interaction->resetExternalInteractions();
    return true;
}

void MenuBarPopupController::reposition()
{
    assertMainThread();
    if (!isPanelVisible())
        return;
    std::optional<QRectF> anchor = m_currentAnchorFrame;
    if (!anchor && m_anchorProvider)
        anchor = m_anchorProvider();
    if (!anchor)
        return;
    applyFrame(*anchor);
}

void MenuBarPopupController::updateContentSize(double width, double height)
{
    assertMainThread();
    const QSizeF size(std::max(minimumContentWidth, width), height);
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    if (m_hostingView)
        m_hostingView->setSize(size);
    reposition();
}

void MenuBarPopupController::applyFrame(const QRectF &anchor)
{
    const QRect frame = roundedRect(panelFrame(anchor, currentScreens(), currentMainScreen(), m_contentSize));
    if (!m_panel->isVisible()) {
        m_moveAnimation->stop();
        m_panel->setGeometry(frame);
        return;
    }
    m_moveAnimation->stop();
    m_moveAnimation->setStartValue(m_panel->geometry());
    m_moveAnimation->setEndValue(frame);
    m_moveAnimation->start();
}

void MenuBarPopupController::installEventMonitors()
{
    removeEventMonitors();
    QCoreApplication::instance()->installEventFilter(m_localEventMonitor);
    m_isLocalEventMonitorInstalled = true;
    QPointer self {this};
    if (m_globalClicks.monitor) {
        m_globalClicks.monitor->start([self] {
            if (self && self->m_globalClicks.pointerPosition)
                self->handleGlobalClick(self->m_globalClicks.pointerPosition());
        });
        m_isGlobalEventMonitorRunning = true;
    }
    m_appDeactivateObserver
        = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
              if (state != Qt::ApplicationActive)
                  QMetaObject::invokeMethod(this, &MenuBarPopupController::handleAppDeactivation, Qt::QueuedConnection);
          });
}

void MenuBarPopupController::removeEventMonitors()
{
    if (m_isLocalEventMonitorInstalled)
        QCoreApplication::instance()->removeEventFilter(m_localEventMonitor);
    m_isLocalEventMonitorInstalled = false;
    if (m_isGlobalEventMonitorRunning && m_globalClicks.monitor)
        m_globalClicks.monitor->stop();
    m_isGlobalEventMonitorRunning = false;
    disconnect(m_appDeactivateObserver);
}

std::optional<QRectF> MenuBarPopupController::visiblePanelFrame() const
{
    if (!isPanelVisible())
        return std::nullopt;
    return QRectF(m_panel->geometry());
}

double MenuBarPopupController::contentCornerRadius() const
{
    return m_panelColor.alpha() == 0 ? MenuBarPopupChromeStyles::popupCornerRadius() : 0.0;
}

MenuBarPopupClickAnswer MenuBarPopupController::shouldCloseForLocalClick(QPointF point, bool isInPanel,
    const std::optional<QRectF> &panelFrame, double contentCornerRadius, const std::optional<QRectF> &anchor)
{
    if (!panelFrame)
        return MenuBarPopupClickAnswer::Close;
    // The status item may be a window of this application (an icon embedded in the tray, the floating item).
    if (isOnStatusItem(point, anchor))
        return MenuBarPopupClickAnswer::CloseForStatusItem;
    // A corner that the rounded content leaves clear shows what lies under the panel: a click there is meant for
    // it, though the window system hands it to the panel.
    if (isInPanel && isOnRoundedRect(point, *panelFrame, contentCornerRadius))
        return MenuBarPopupClickAnswer::KeepOpen;
    return MenuBarPopupClickAnswer::Close;
}

MenuBarPopupClickAnswer MenuBarPopupController::shouldCloseForGlobalClick(
    QPointF point, const std::optional<QRectF> &panelFrame, const std::optional<QRectF> &anchor)
{
    if (!panelFrame)
        return MenuBarPopupClickAnswer::KeepOpen;
    if (isOnStatusItem(point, anchor))
        return MenuBarPopupClickAnswer::CloseForStatusItem;
    return containsPoint(*panelFrame, point) ? MenuBarPopupClickAnswer::KeepOpen : MenuBarPopupClickAnswer::Close;
}

void MenuBarPopupController::actOnClick(MenuBarPopupClickAnswer answer)
{
    switch (answer) {
    case MenuBarPopupClickAnswer::KeepOpen:
        return;
    case MenuBarPopupClickAnswer::CloseForStatusItem:
        m_suppressStatusItemToggleUntil = m_clock.now().addingSeconds(toggleSuppression);
        close(false);
        return;
    case MenuBarPopupClickAnswer::Close:
        close(false);
        return;
    }
}

bool MenuBarPopupController::handleLocalEvent(QObject *receiver, QEvent *event)
{
    assertMainThread();
    // Every event reaches a window first and its items and widgets after: only the window's copy counts.
    auto *window = qobject_cast<QWindow *>(receiver);
    if (!window || !m_isLocalEventMonitorInstalled)
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        // An open menu of the application (the tray icon's) takes Escape for itself: it closes the menu only.
        if (window->type() == Qt::Popup)
            return false;
        return handleEscapeKey();
    }
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const bool isInPanel = window == m_panel.get();
    if (isInPanel && !m_panel->isActive()) {
        // The panel was shown without the keyboard; a click into it is the user turning to it, and Escape then
        // reaches it.
        m_panel->requestActivate();
    }
    if (m_keepsPopupOpenForDebug || m_interaction->externalInteractionCount() > 0)
        return false;
    const QPointF point = static_cast<QMouseEvent *>(event)->globalPosition();
    actOnClick(
        shouldCloseForLocalClick(point, isInPanel, visiblePanelFrame(), contentCornerRadius(), m_currentAnchorFrame));
    return false;
}

void MenuBarPopupController::handleGlobalClick(QPointF point)
{
    assertMainThread();
    if (m_keepsPopupOpenForDebug || m_interaction->externalInteractionCount() > 0)
        return;
    actOnClick(shouldCloseForGlobalClick(point, visiblePanelFrame(), m_currentAnchorFrame));
}

bool MenuBarPopupController::handleEscapeKey()
{
    assertMainThread();
    if (m_interaction->externalInteractionCount() > 0)
        return false;
    if (!m_interaction->handlesEscape())
        close(false);
    return true;
}

void MenuBarPopupController::handleAppDeactivation()
{
    assertMainThread();
    if (m_keepsPopupOpenForDebug || m_interaction->externalInteractionCount() > 0)
        return;
    close(false);
}

void MenuBarPopupController::handleKeyboardLoss()
{
    if (isPanelVisible() && !m_panel->isActive() && m_hasHadKeyboardSinceShow)
        handleAppDeactivation();
}

void MenuBarPopupController::handleWindowSystemClose()
{
    dropFirstFrameWork();
    if (m_desktopCatcher)
        m_desktopCatcher->hide();
    removeEventMonitors();
    if (m_onVisibilityChange)
        m_onVisibilityChange();
}

bool MenuBarPopupController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_panel && watched == m_panel.get() && event->type() == QEvent::Close) {
        // Closed by the window system: the panel goes away hidden and is reused by the next show.
        QMetaObject::invokeMethod(this, &MenuBarPopupController::handleWindowSystemClose, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

MenuBarPanelEdge MenuBarPopupController::panelEdge(const QRectF &anchor, const MenuBarScreenFrames &screen)
{
    const QPointF centre = anchor.center();
    const QRectF &v = screen.visibleFrame;
    if (centre.y() < v.top())
        return MenuBarPanelEdge::Top;
    if (centre.y() >= v.bottom())
        return MenuBarPanelEdge::Bottom;
    if (centre.x() < v.left())
        return MenuBarPanelEdge::Left;
    if (centre.x() >= v.right())
        return MenuBarPanelEdge::Right;
    const QRectF &f = screen.frame;
    const double toTop = centre.y() - f.top();
    const double toBottom = f.bottom() - centre.y();
    const double toLeft = centre.x() - f.left();
    const double toRight = f.right() - centre.x();
    // Panels run along the top or the bottom far more often than along a side, and a tray at the end of such a
    // panel sits nearer to the side: a side wins only for an anchor clear of the top and bottom strips. On a tie
    // the top wins, as the classic menu bar.
    const double toHorizontalEdge = std::min(toTop, toBottom);
    if (std::min(toLeft, toRight) < toHorizontalEdge && toHorizontalEdge > panelStripDepth)
        return toLeft <= toRight ? MenuBarPanelEdge::Left : MenuBarPanelEdge::Right;
    return toTop <= toBottom ? MenuBarPanelEdge::Top : MenuBarPanelEdge::Bottom;
}

QRectF MenuBarPopupController::panelFrame(const QRectF &anchor, const QList<MenuBarScreenFrames> &screens,
    const std::optional<MenuBarScreenFrames> &mainScreen, const QSizeF &contentSize)
{
    std::optional<MenuBarScreenFrames> chosen;
    const QPointF centre = anchor.center();
    for (const auto &screen : screens) {
        if (containsPoint(screen.frame, centre)) {
            chosen = screen;
            break;
        }
    }
    if (!chosen) {
        for (const auto &screen : screens) {
            if (screen.frame.intersects(anchor)) {
                chosen = screen;
                break;
            }
        }
    }
    if (!chosen)
        chosen = mainScreen;
    const MenuBarScreenFrames screen
        = chosen.value_or(MenuBarScreenFrames {noScreenVisibleFrame, noScreenVisibleFrame});
    const QRectF &v = screen.visibleFrame;
    const double width = contentSize.width();
    const double height = contentSize.height();
    // Along the edge: centred on the anchor, the right (or top) margin winning when the panel does not fit.
    const double alongX
        = std::min(v.right() - width - sideMargin, std::max(centre.x() - width / 2.0, v.left() + sideMargin));
    const double alongY
        = std::max(v.top() + topMargin, std::min(centre.y() - height / 2.0, v.bottom() - height - topMargin));
    switch (panelEdge(anchor, screen)) {
    case MenuBarPanelEdge::Top: {
        // A panel taller than the screen keeps its bottom margin and reaches beyond the top instead.
        const double top = std::max(v.top(), anchor.bottom()) + topMargin;
        return QRectF(alongX, std::min(top, v.bottom() - height - topMargin), width, height);
    }
    case MenuBarPanelEdge::Bottom: {
        const double bottom = std::min(v.bottom(), anchor.top()) - topMargin;
        return QRectF(alongX, std::max(bottom - height, v.top() + topMargin), width, height);
    }
    case MenuBarPanelEdge::Left: {
        const double left = std::max(v.left(), anchor.right()) + topMargin;
        return QRectF(std::min(left, v.right() - width - sideMargin), alongY, width, height);
    }
    case MenuBarPanelEdge::Right: {
        const double right = std::min(v.right(), anchor.left()) - topMargin;
        return QRectF(std::max(right - width, v.left() + sideMargin), alongY, width, height);
    }
    }
    return QRectF(alongX, v.top() + topMargin, width, height);
}

std::optional<QRectF> MenuBarPopupController::statusItemAnchorFrame(const std::optional<QRectF> &iconGeometry,
    const std::optional<QPointF> &pointer, const std::optional<MenuBarScreenFrames> &mainScreen)
{
    if (iconGeometry)
        return statusIconAnchorFrame(*iconGeometry);
    if (pointer)
        return pointerAnchorFrame(*pointer);
    return fallbackAnchorFrame(mainScreen);
}

QRectF MenuBarPopupController::statusIconAnchorFrame(const QRectF &iconGeometry)
{
    const double width = std::max(anchorMinimumWidth, iconGeometry.width());
    const double height = std::max(anchorMinimumHeight, iconGeometry.height());
    const QPointF centre = iconGeometry.center();
    return QRectF(centre.x() - width / 2.0, centre.y() - height / 2.0, width, height);
}

QRectF MenuBarPopupController::pointerAnchorFrame(const QPointF &point)
{
    return QRectF(point.x() - anchorMinimumWidth / 2.0, point.y() - anchorMinimumHeight / 2.0, anchorMinimumWidth,
        anchorMinimumHeight);
}

std::optional<QRectF> MenuBarPopupController::fallbackAnchorFrame(const std::optional<MenuBarScreenFrames> &mainScreen)
{
    if (!mainScreen)
        return std::nullopt;
    const QRectF &v = mainScreen->visibleFrame;
    const QRectF &f = mainScreen->frame;
    // The panel that holds the tray is the one that reserves room: at the bottom (Plasma's) the popup opens above
    // it, else under the top edge.
    if (f.bottom() - v.bottom() > v.top() - f.top())
        return QRectF(v.right() - fallbackAnchorInset, v.bottom(), anchorMinimumWidth, 0);
    return QRectF(v.right() - fallbackAnchorInset, v.top(), anchorMinimumWidth, 0);
}

QList<MenuBarScreenFrames> MenuBarPopupController::currentScreens()
{
    QList<MenuBarScreenFrames> result;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        result.append({QRectF(screen->geometry()), QRectF(screen->availableGeometry())});
    return result;
}

std::optional<MenuBarScreenFrames> MenuBarPopupController::currentMainScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return MenuBarScreenFrames {QRectF(screen->geometry()), QRectF(screen->availableGeometry())};
}

} // namespace quorvane
