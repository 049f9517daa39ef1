#include "app-shell/launch/mac-app.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/launch/app-delegate.h"
#include "app-shell/launch/termination-signal-notifier.h"

#include "app-url/app-url-handoff.h"
#include "defaults/user-defaults-error.h"
#include "telemetry/telemetry-start-up.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorvane {

MacApp::MacApp(QStringList arguments, ProcessEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_arguments(std::move(arguments))
    , m_environment(std::move(environment))
    // Before anything else, so that every later event has a client to go to.
    , m_telemetry(configureAppTelemetry())
{
}

MacApp::~MacApp()
{
    m_lifetime.cancel();
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_signals;
    m_delegate.reset();
}

void MacApp::shutDown()
{
    assertMainThread();
    m_lifetime.cancel();
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_signals;
    m_signals = nullptr;
    m_delegate.reset();
    // Cancelled waits resume on a later turn of the event loop, which has already ended.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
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
    // From inside the event loop, so that leaving it after a hand-over takes effect.
    QTimer::singleShot(0, this, [this] { m_launch = runLaunch(m_lifetime); });
}

QCoro::Task<> MacApp::runLaunch(CancellationToken token)
{
    QPointer self {this};
    const QList<QUrl> urls = appUrlArguments(m_arguments);
    QStringList urlTexts;
    for (const QUrl &url : urls)
        urlTexts.append(url.toString(QUrl::FullyEncoded));

    // A running instance takes the URLs, and a second plain launch simply leaves it in charge.
    CancellationToken deadline;
    const auto linkedDeadline = token.onCancel([deadline]() mutable { deadline.cancel(); });
    QTimer::singleShot(
        std::chrono::milliseconds(qint64(handoffDeadline * 1000)), this, [deadline]() mutable { deadline.cancel(); });
    bool isForwarded = false;
    try {
        isForwarded = co_await AppUrlHandoff::forward(AppUrlHandoff::defaultServerName(), urlTexts, deadline);
    } catch (const CancelledError &) {
        if (!self || token.isCancelled())
            co_return;
        logWarning(lcAppShell(), "app_url_handoff_timed_out");
    }
    if (!self || token.isCancelled())
        co_return;
    if (isForwarded) {
        logInfo(lcAppShell(), "app_urls_handed_over", {{"count", urls.size()}});
        QCoreApplication::exit(0);
        co_return;
    }
    finishLaunch(urls);
}

void MacApp::finishLaunch(const QList<QUrl> &urls)
{
    m_handoff = new AppUrlHandoff(AppUrlHandoff::defaultServerName(), this);
    (void)m_handoff->listen();
    try {
        m_delegate = std::make_unique<AppDelegate>(m_arguments, m_environment);
    } catch (const UserDefaultsError &error) {
        logCritical(lcAppShell(), "launch_failed", {{"code", error.code()}});
        QCoreApplication::exit(1);
        return;
    }
    AppDelegate *delegate = m_delegate.get();
    connect(m_handoff, &AppUrlHandoff::urlReceived, delegate,
        [delegate](const QString &url) { delegate->openURLs({QUrl(url, QUrl::StrictMode)}); });
    m_signals = new TerminationSignalNotifier(
        [delegate](int signalNumber) { delegate->handleTerminationSignal(signalNumber); });
    qApp->installEventFilter(this);
    delegate->applicationDidFinishLaunching();
    if (!urls.isEmpty())
        delegate->openURLs(urls);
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
