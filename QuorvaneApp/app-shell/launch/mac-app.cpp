#include "app-shell/launch/mac-app.h"

#include "app-shell/launch/desktop-activation.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/launch-flags.h"
#include "app-shell/launch/app-delegate.h"
#include "app-shell/launch/damaged-defaults-recovery.h"
#include "app-shell/launch/preview-launch-presentation.h"
#include "app-shell/launch/termination-signal-notifier.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/windows/mac-onboarding-window-controller.h"
#include "app-shell/windows/menu-bar-popup-controller.h"
#include "previews/preview-launch-arguments.h"

#include "app-url/app-url-handoff.h"
#include "defaults/user-defaults.h"
#include "telemetry/telemetry-start-up.h"

#include "foundation/kept-tasks.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "foundation/system-clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorvane {

MacApp::MacApp(QStringList arguments, ProcessEnvironment environment, AppServices services,
    TerminationSignalNotifier &terminationSignals, QObject *parent)
    : QObject(parent)
    , m_arguments(std::move(arguments))
    , m_environment(std::move(environment))
    , m_services(std::move(services))
    // Before anything else, so that every later event has a client to go to.
    , m_telemetry(configureAppTelemetry(m_services.telemetry, LaunchFlags::read(m_arguments).isObservedLaunch))
    , m_terminationSignals(terminationSignals)
{
}

MacApp::~MacApp()
{
    m_lifetime.cancel();
    if (qApp)
        qApp->removeEventFilter(this);
    m_terminationSignals.stopListening();
    m_delegate.reset();
    // Before the scheduler its deadlines run on.
    delete m_handoff;
}

void MacApp::shutDown()
{
    assertMainThread();
    m_lifetime.cancel();
    if (qApp)
        qApp->removeEventFilter(this);
    m_terminationSignals.stopListening();
    // Both waits below wait for the same answers, so they share one limit: a keyring that never answers holds the
    // quit up once.
    const QDeadlineTimer deadline(std::chrono::seconds(2));
    const auto left = [&deadline] { return std::chrono::milliseconds(deadline.remainingTime()); };
    // The delegate's jobs still waiting on an answer (the keyring's, a web reply) end cancelled once it comes.
    if (m_delegate)
        m_delegate->finishTasks(left());
    m_delegate.reset();
    // The jobs of the parts the delegate owned outlive them until their answer comes, a web reply aborted on the
    // network's own thread among them.
    if (!KeptTasks::finishEverywhere(left()))
        logWarning(lcAppShell(), "jobs_unfinished_at_exit", {});
    // Cancelled waits resume on a later turn of the event loop, which has already ended.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void MacApp::applyDesktopIdentity()
{
    applyDesktopFileName();
    applyWindowIcon();
}

void MacApp::applyDesktopFileName()
{
    QGuiApplication::setDesktopFileName(u"quorvane"_s);
}

void MacApp::applyWindowIcon()
{
    QGuiApplication::setWindowIcon(QIcon(QString::fromUtf16(applicationIconPath)));
}

QList<QUrl> MacApp::appUrlArguments(const QStringList &arguments)
{
    QList<QUrl> urls;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QUrl url(arguments.at(index), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == u"quorvane"_s || scheme == u"quorvane-dev"_s))
            urls.append(url);
    }
    return urls;
}

void MacApp::start()
{
    assertMainThread();
    m_terminationSignals.listen([this](int signalNumber) { handleTerminationSignal(signalNumber); });
    // From inside the event loop, so that leaving it after a hand-over takes effect.
    QTimer::singleShot(0, this, [this] { m_launch = runLaunch(m_lifetime); });
}

void MacApp::handleTerminationSignal(int signalNumber)
{
    assertMainThread();
    if (m_delegate) {
        m_delegate->handleTerminationSignal(signalNumber);
        return;
    }
    // Nothing of the application's own exists yet, so nothing is left to save: the launch simply stops.
    logInfo(lcAppShell(), "launch_stopped_on_signal", {{"signal", signalNumber}});
    m_lifetime.cancel();
    QCoreApplication::exit(0);
}

QCoro::Task<> MacApp::runLaunch(CancellationToken token)
{
    QPointer self {this};
    const QList<QUrl> urls = appUrlArguments(m_arguments);
    QStringList urlTexts;
    for (const QUrl &url : urls)
        urlTexts.append(url.toString(QUrl::FullyEncoded));

    // A running instance takes the URLs, and a second plain launch simply leaves it in charge. Only when nobody
    // listens does this launch become the instance; one that refuses, does not answer or is not ours ends it.
    CancellationToken deadline;
    const auto linkedDeadline = token.onCancel([deadline]() mutable { deadline.cancel(); });
    QTimer::singleShot(
        std::chrono::milliseconds(qint64(handoffDeadline * 1000)), this, [deadline]() mutable { deadline.cancel(); });
    try {
        const QString serverName = AppUrlHandoff::defaultServerName();
        // Two launches may race to listen; the one that loses hands its URLs to the winner.
        for (int attempt = 0;; ++attempt) {
            const AppUrlHandoff::Delivery delivery = co_await AppUrlHandoff::forward(
                serverName, urlTexts, DesktopActivation::launchToken(m_environment), deadline);
            if (!self || token.isCancelled())
                co_return;
            if (delivery == AppUrlHandoff::Delivery::HandedOver) {
                logInfo(lcAppShell(), "app_urls_handed_over", {{"count", urls.size()}});
                QCoreApplication::exit(0);
                co_return;
            }
            auto handoff = std::make_unique<AppUrlHandoff>(serverName, m_scheduler);
            try {
                handoff->listen();
            } catch (const AppUrlHandoffError &error) {
                if (error.errorCase() != AppUrlHandoffError::Case::InstanceRunning || attempt > 0)
                    throw;
                continue;
            }
            m_handoff = handoff.release();
            m_handoff->setParent(this);
            break;
        }
    } catch (const AppUrlHandoffError &error) {
        if (self && !token.isCancelled())
            failLaunch(error);
        co_return;
    } catch (const CancelledError &) {
        if (self && !token.isCancelled())
            failLaunch(AppUrlHandoffError(AppUrlHandoffError::Case::NoAnswer, {}));
        co_return;
    }
    finishLaunch(urls);
}

void MacApp::failLaunch(const Error &error)
{
    logCritical(lcAppShell(), "launch_failed", {{"code", error.code()}, {"reason", error.message()}});
    QCoreApplication::exit(1);
}

void MacApp::finishLaunch(const QList<QUrl> &urls)
{
    std::optional<UserDefaults::DamagedFileSetAside> damagedDefaults;
    try {
        // Only the instance that listens may move the store's file: no other launch has it open now.
        damagedDefaults = setAsideDamagedStandardDefaults([this] { static_cast<void>(m_services.standardDefaults()); },
            UserDefaults::defaultDirectory(), SystemClock().now());
        m_delegate = std::make_unique<AppDelegate>(m_arguments, m_environment, m_services);
    } catch (const UserDefaultsError &error) {
        failLaunch(error);
        return;
    }
    AppDelegate *delegate = m_delegate.get();
    // The status item shows by now, and the windows the launch goes on to make show the application's icon.
    applyWindowIcon();
    connect(m_handoff, &AppUrlHandoff::urlReceived, delegate, [this, delegate](const QString &url) {
        // The launch that handed the link over exits as soon as it hears it was taken: a link that could not be
        // kept is refused so that it says so instead.
        if (!delegate->openURLs({QUrl(url, QUrl::StrictMode)})) {
            m_handoff->refuseCurrentBatch();
            return;
        }
        // Opening a link hands the app the front, as the desktop does for the program a link opens: after the
        // browser's sign-in the user is back in the window that waited for it, not left on the browser's page.
        for (QWindow *window : shownWindows())
            DesktopActivation::activate(*window, m_activationToken);
    });
    // Before the batch it came with: the windows that batch brings forward use it.
    connect(m_handoff, &AppUrlHandoff::activationTokenReceived, this,
        [this](const QString &token) { m_activationToken = token; });
    connect(m_handoff, &AppUrlHandoff::reopenRequested, this, &MacApp::reopen);
    qApp->installEventFilter(this);
    delegate->applicationDidFinishLaunching();
    if (PreviewLaunchArguments::isPreviewLaunch(m_arguments) && !delegate->isUnitTestHost())
        new PreviewLaunchPresentation(*delegate, m_arguments, m_scheduler, delegate);
    if (damagedDefaults) {
        // A centre of its own, without the delegate's presentation rules: this notice shows even while the app is in
        // front.
        auto *notices = new DesktopNotificationCenter(QDBusConnection::sessionBus(), this);
        notices->setApplicationIsActive([] { return false; });
        notices->post(damagedDefaultsNotification(*damagedDefaults));
    }
    if (!urls.isEmpty())
        static_cast<void>(delegate->openURLs(urls));
}

void MacApp::quitCommand()
{
    assertMainThread();
    if (m_delegate)
        m_delegate->requestQuit();
}

void MacApp::settingsCommand()
{
    assertMainThread();
    if (m_delegate)
        m_delegate->showSettings();
}

QList<QWindow *> MacApp::shownWindows() const
{
    QList<QWindow *> shown;
    if (!m_delegate)
        return shown;
    if (m_delegate->isOnboardingWindowVisible())
        shown.append(m_delegate->onboardingWindowController()->window());
    if (const MenuBarPopupController &popup = m_delegate->menuBarController().popupController(); popup.isPanelVisible())
        shown.append(popup.panel());
    return shown;
}

void MacApp::reopen()
{
    assertMainThread();
    if (!m_delegate)
        return;
    const QList<QWindow *> shown = shownWindows();
    // A window already on screen is brought forward, as the desktop does for an application started again; one the
    // reopening shows is brought forward too, with the token of the launch that asked.
    m_delegate->applicationShouldHandleReopen(!shown.isEmpty());
    for (QWindow *window : shownWindows())
        DesktopActivation::activate(*window, m_activationToken);
    m_activationToken.clear();
}

bool MacApp::eventFilter(QObject *watched, QEvent *event)
{
    // Key events travel on from the window to its items; the window's own delivery is the one to act on.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() != Qt::ControlModifier)
        return QObject::eventFilter(watched, event);
    if (key->key() == Qt::Key_Q) {
        quitCommand();
        return true;
    }
    if (key->key() == Qt::Key_Comma) {
        settingsCommand();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvane
