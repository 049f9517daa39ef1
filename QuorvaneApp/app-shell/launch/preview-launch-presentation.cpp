/*
 * Marks a preview launch's windows as sample data and brings the popup to the state the arguments
 * ask for. Titles are handled twice over: one pass in the constructor for windows that already
 * exist, and an application-wide event filter for those shown later. The constructor also starts a
 * coroutine that sleeps 0.3 seconds, opens the start route unless the launch sequence does so, and
 * then applies the rest of the start state. The preview window shares that last step for its own
 * popup. Destruction cancels the sleep through the lifetime token.
 */
#include "app-shell/launch/preview-launch-presentation.h"

#include "popup/menu-bar-popup-control-protection.h"
#include "popup/menu-bar-popup-view-model.h"

#include "previews/preview-launch-arguments.h"
#include "previews/previews-logging.h"

#include "app-shell/launch/app-delegate.h"
#include "app-shell/launch/preview-popup-window.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "foundation/logging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// As long as the launch sequence's own delayed openings, so that the popup ends on this one.
constexpr TimeInterval startRouteDelay = 0.3;

} // namespace

PreviewLaunchPresentation::PreviewLaunchPresentation(
    AppDelegate &delegate, QStringList arguments, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_delegate(&delegate)
    , m_arguments(std::move(arguments))
    , m_scheduler(scheduler)
{
    // Installed on the application object, the filter sees the events of windows created anywhere
    // on the main thread, whoever owns them.
    qApp->installEventFilter(this);
    for (QWindow *window : QGuiApplication::topLevelWindows())
        window->setTitle(previewTitle(window->title()));
    // A QCoro task starts at once and runs to its first suspension, so the members it reads must
    // be set by now.
    m_opening = runStartRouteOpening(m_lifetime);
}

PreviewLaunchPresentation::~PreviewLaunchPresentation()
{
    m_lifetime.cancel();
    // The application object may already be gone at exit, and qApp is then null.
    if (qApp)
        qApp->removeEventFilter(this);
}

QString PreviewLaunchPresentation::previewTitle(const QString &title)
{
    // A window shown again passes through here again, so the suffix must not pile up: an empty
    // title becomes "Quorvane" plus the suffix, and a second call returns that unchanged.
    if (title.endsWith(titleSuffix))
        return title;
    return (title.isEmpty() ? u"Quorvane"_s : title) + titleSuffix.toString();
}

bool PreviewLaunchPresentation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWindowType()) {
        auto *window = static_cast<QWindow *>(watched);
        // Windows with a transient parent, such as dialogs over another window, keep their own
        // titles.
        if (!window->transientParent())
            window->setTitle(previewTitle(window->title()));
    }
    return QObject::eventFilter(watched, event);
}

void PreviewLaunchPresentation::applyPopupStart(
    MenuBarPopupViewModel &popup, const FocusRuntime &runtime, const QStringList &arguments)
{
    if (arguments.contains(u"--preview-menu-bar-home-neutral"_s))
        popup.selectHomePeriod(u"month"_s);
    if (const std::optional<MenuBarPopupTrayRoute> tray = PreviewLaunchArguments::startTray(arguments))
        popup.presentTray(*tray);
    const QList<Control> controls = runtime.controls();
    // The emptiness check must come before constFirst, which needs at least one element.
    if (PreviewLaunchArguments::startsWithProtectedEdit(arguments) && !controls.isEmpty()) {
        if (MenuBarPopupControlProtection *protection = popup.controlProtection())
            protection->requestEdit(controls.constFirst().id.toString(QUuid::WithoutBraces));
    }
}

QCoro::Task<> PreviewLaunchPresentation::runStartRouteOpening(CancellationToken token)
{
    // The launch sequence opens the home, social, composer, controls list and settings itself; the other start routes
    // reach the popup here, through the same request.
    const std::optional<MenuBarPopupRoute> route = PreviewLaunchArguments::startRoute(m_arguments);
    const auto has = [this](QStringView argument) { return m_arguments.contains(argument.toString()); };
    // Worked out before the sleep, while this object surely exists. For example, a Social route
    // with "--preview-menu-bar-social" gives true and is not opened a second time below.
    const bool isOpenedByLaunch = route
        && ((route->kind() == MenuBarPopupRoute::Kind::Social && has(u"--preview-menu-bar-social"))
            || (route->kind() == MenuBarPopupRoute::Kind::CreateControl && !has(u"--preview-menu-bar-popup-window"))
            || (route->kind() == MenuBarPopupRoute::Kind::Settings && has(u"--preview-menu-bar-settings"))
            || (route->kind() == MenuBarPopupRoute::Kind::ControlsList
                && (has(u"--preview-menu-bar-pacts") || has(u"--preview-menu-bar-control-statuses"))));
    QPointer self {this};
    try {
        co_await m_scheduler.sleep(startRouteDelay, token);
    } catch (const CancelledError &) {
        co_return;
    }
    // Either object may have been destroyed during the sleep, so both are checked before a member
    // is used.
    if (!self || !m_delegate)
        co_return;
    // The preview window shows the start state itself; the status item's popup then waits for the user.
    if (!PreviewPopupWindow::isRequested(m_arguments)) {
        if (route && !isOpenedByLaunch)
            m_delegate->menuBarController().openPopup(*route, PopupNavigationDirection::Forward);
        if (MenuBarPopupViewModel *popup = m_delegate->menuBarController().popupViewModel())
            applyPopupStart(*popup, m_delegate->model(), m_arguments);
    }

    logInfo(lcPreviews(), "preview_shown",
        {{"route", route ? QString::number(static_cast<int>(route->kind())) : u"none"_s}, {"runtime", u"sample"_s}});
}

} // namespace quorvane
