/*
 * Makes sure a web service answers on the configured loopback port and starts one when nothing
 * listens there. One check runs at a time: it finds the listener's user, then probes a listener of
 * this user, or spawns the program and polls it. The outcome is kept in `m_problem`, announced by
 * `problemChanged` and put into words by `problemText`. The checks are coroutines begun on the
 * main thread, and this object may be gone after a wait, so a `QPointer` is tested before members
 * are used again.
 */
#include "local-web-service.h"

#include "web-api/hosts/quorvane-origin.h"
#include "web-api/web-api-logging.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "loopback/loopback-port-owner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr auto serviceProgramName = "quorvane-web"_L1;
constexpr auto serviceName = "quorvane-web";
constexpr int probeTimeoutMilliseconds = 2000;
/// How often a service just started is asked, and for how long: as long as `scripts/run.sh` waits for it.
constexpr TimeInterval startPollInterval = 0.1;
// 100 sleeps of 0.1 add up to 10 in the unit of `TimeInterval`; the time the probes take comes on
// top.
constexpr int startPollRounds = 100;
/// How often a call waits to see whether the check under way has ended.
constexpr TimeInterval checkWaitInterval = 0.02;

/// Releases a reply on a later turn, and only while its manager has not taken it down already.
struct ReplyGuard {
    QPointer<QNetworkReply> reply;
    // The coroutine may be resumed from the reply's own finished signal, so deleting the reply
    // directly could destroy an object whose code is still running.
    ~ReplyGuard()
    {
        if (reply)
            reply->deleteLater();
    }
};

// These codes are for the log and `problemText` is for the user; a new problem needs an entry in
// both.
QString problemCode(LocalWebService::Problem problem)
{
    using Problem = LocalWebService::Problem;
    switch (problem) {
    case Problem::None:
        return u"none"_s;
    case Problem::MissingExecutable:
        return u"missing_executable"_s;
    case Problem::ForeignListener:
        return u"foreign_listener"_s;
    case Problem::PortTaken:
        return u"port_taken"_s;
    case Problem::StartFailed:
        return u"start_failed"_s;
    }
    return {};
}

/// A path under the home folder as the user writes it.
QString displayedPath(const QString &path)
{
    const QString home = QDir::homePath();
    // The added "/" keeps "/home/abc" from counting as inside "/home/ab", while "/home/ab/x"
    // becomes "~/x".
    if (!home.isEmpty() && home != u"/"_s && path.startsWith(home + u'/'))
        return u"~"_s + path.sliced(home.size());
    return path;
}

} // namespace

LocalWebService::LocalWebService(LocalWebServiceSetup setup, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_scheduler(scheduler)
    // Not a child: a probe under way when this object goes still holds its reply, which the manager would delete.
    , m_network(new QNetworkAccessManager(QCoreApplication::instance()))
{
    assertMainThread();
    // The service is on this machine's loopback address; a proxy of the environment must not see the probe.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

LocalWebService::~LocalWebService()
{
    // Cancelled first, so that the abort a running probe queues comes ahead of the manager's
    // deferred deletion.
    m_lifetime.cancel();
    if (m_network)
        m_network->deleteLater();
}

// Gives a port only when both origins are the same, use plain http and name the literal loopback
// address; "localhost" doesn't match. QUrl reports -1 for a missing port and none above 65535, so
// the cast loses nothing.
std::optional<quint16> LocalWebService::servedPort(const QuorvaneOrigin &api, const QuorvaneOrigin &website)
{
    const QUrl &url = api.url();
    if (api.absoluteString() != website.absoluteString() || url.scheme() != u"http"_s || url.host() != u"127.0.0.1"_s
        || url.port() <= 0)
        return std::nullopt;
    return static_cast<quint16>(url.port());
}

// The order is the preference: `startService` takes the first usable entry, so a program beside
// the application wins over the built one. Relative paths are dropped because they would depend on
// the working directory.
QStringList LocalWebService::executableCandidates(const QString &applicationDirectory, const QString &builtExecutable)
{
    QStringList candidates;
    if (QDir::isAbsolutePath(applicationDirectory))
        candidates.append(QDir(applicationDirectory).filePath(serviceProgramName));
    if (QDir::isAbsolutePath(builtExecutable) && !candidates.contains(builtExecutable))
        candidates.append(builtExecutable);
    return candidates;
}

// A relative or empty `stateHome` counts as unset: with the home "/home/ab" the log is
// "/home/ab/.local/state/quorvane/quorvane-web.log".
QString LocalWebService::logFileFor(const QString &stateHome, const QString &home)
{
    const QString base = QDir::isAbsolutePath(stateHome) ? stateHome : QDir(home).filePath(u".local/state"_s);
    return QDir(base).filePath(u"quorvane/quorvane-web.log"_s);
}

QString LocalWebService::problemText() const
{
    switch (m_problem) {
    case Problem::None:
        return {};
    case Problem::MissingExecutable:
        return u"Blocked tabs can’t show their page: quorvane-web isn’t installed with the app. Build it with "
               "scripts/run.sh."_s;
    case Problem::ForeignListener:
        return u"Blocked tabs can’t show their page: another user’s program holds port %1. Start Quorvane on "
               "another port with QUORVANE_WEB_PORT=N scripts/run.sh."_s.arg(m_setup.port);
    case Problem::PortTaken:
        return u"Blocked tabs can’t show their page: another program holds port %1. Quit it, or start Quorvane on "
               "another port with QUORVANE_WEB_PORT=N scripts/run.sh."_s.arg(m_setup.port);
    case Problem::StartFailed:
        return u"Blocked tabs can’t show their page: quorvane-web didn’t start. Its log, %1, says why."_s.arg(
            displayedPath(m_setup.logFile));
    }
    return {};
}

void LocalWebService::check()
{
    assertMainThread();
    if (m_isChecking)
        return;
    // Set before the coroutine starts, since `runCheck` runs inside this call up to its first wait
    // and may even finish there, clearing the flag.
    m_isChecking = true;
    // A finished check's task is replaced; one under way is never, so nothing is cut short here.
    m_check = runCheck(m_lifetime);
}

// Returns when the check has ended, whatever its outcome. The token ends only this wait; the check
// itself runs under `m_lifetime`, so one caller giving up doesn't disturb the others.
QCoro::Task<> LocalWebService::ensureAnswering(CancellationToken token)
{
    assertMainThread();
    QPointer self {this};
    check();
    while (self && m_isChecking) {
        co_await m_scheduler.sleep(checkWaitInterval, token);
        token.throwIfCancelled();
    }
}

QCoro::Task<> LocalWebService::runCheck(CancellationToken token)
{
    QPointer self {this};
    const uint user = ::getuid();
    try {
        (void)hasStartedServiceEnded();
        std::optional<uint> owner = LoopbackPortOwner::ofListener(m_setup.port);
        // A listener of another user is never probed; only one of this user is asked what it is.
        if (owner && *owner != user) {
            setProblem(Problem::ForeignListener, owner);
        } else if (owner) {
            const bool answers = co_await answersAsService(token);
            if (!self)
                co_return;
            setProblem(answers ? Problem::None : Problem::PortTaken);
        } else if (const std::optional<Problem> failure = startService()) {
            // A value from `startService` is a failure. No value means that the program was
            // spawned, not yet that it listens.
            setProblem(*failure);
        } else {
            std::optional<Problem> outcome;
            for (int round = 0; round < startPollRounds && !outcome; ++round) {
                co_await m_scheduler.sleep(startPollInterval, token);
                if (!self)
                    co_return;
                // Read before the listener: a program that ended may have left the port to another service of
                // this user that started at the same time, as the service itself does.
                const bool hasEnded = hasStartedServiceEnded();
                owner = LoopbackPortOwner::ofListener(m_setup.port);
                if (owner && *owner != user) {
                    outcome = Problem::ForeignListener;
                } else if (owner) {
                    // A listener that gives no valid answer settles nothing while the started
                    // program lives, as it may still be coming up. Once that program has ended,
                    // the port is held by something else.
                    const bool answers = co_await answersAsService(token);
                    if (!self)
                        co_return;
                    if (answers)
                        outcome = Problem::None;
                    else if (hasEnded)
                        outcome = Problem::PortTaken;
                } else if (hasEnded) {
                    outcome = Problem::StartFailed;
                }
            }
            // With no outcome after the last round, the program counts as failed although it may
            // still be running.
            setProblem(outcome.value_or(Problem::StartFailed), owner);
        }
    } catch (const CancelledError &) {
    }
    // Also reached after a cancellation, which leaves the previous problem in place but still
    // clears the flag.
    if (self)
        m_isChecking = false;
}

// True only for status 200 and a JSON body such as {"data":{"service":"quorvane-web"}}. Network
// errors and other bodies give false, while cancellation throws.
QCoro::Task<bool> LocalWebService::answersAsService(CancellationToken token)
{
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(m_setup.port);
    url.setPath(u"/api/v1/service"_s);
    QNetworkRequest request(url);
    request.setTransferTimeout(probeTimeoutMilliseconds);
    // An unfollowed redirect keeps its 3xx status and so fails the test for 200; the probe can't
    // be led to another server.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    const ReplyGuard guard {m_network->get(request)};
    const auto subscription = token.onCancel([target = guard.reply] {
        // Aborting finishes the reply at once, which would resume this probe inside whoever called cancel().
        if (target)
            QMetaObject::invokeMethod(target, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    co_await guard.reply.data();
    // Tested before the reply, because an aborted reply also carries an error and would pass for a
    // wrong answer.
    token.throwIfCancelled();
    if (!guard.reply || guard.reply->error() != QNetworkReply::NoError
        || guard.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return false;
    // The last argument makes malformed text a discarded value instead of an exception; that value
    // is no object and is refused below.
    const nlohmann::json body = nlohmann::json::parse(guard.reply->readAll().toStdString(), nullptr, false);
    const auto data = body.is_object() ? body.find("data") : body.end();
    if (!body.is_object() || data == body.end() || !data->is_object())
        co_return false;
    const auto service = data->find("service");
    co_return service != data->end() && service->is_string() && service->get<std::string>() == serviceName;
}

// Spawns the first usable candidate and returns without waiting for it to listen. No value means
// success, and only then do `m_startedProcess` and `m_startCount` change.
std::optional<LocalWebService::Problem> LocalWebService::startService()
{
    QString program;
    for (const QString &candidate : std::as_const(m_setup.executables)) {
        const QFileInfo info(candidate);
        if (info.isAbsolute() && info.isFile() && info.isExecutable()) {
            program = candidate;
            break;
        }
    }
    if (program.isEmpty())
        return Problem::MissingExecutable;

    const QFileInfo log(m_setup.logFile);
    if (!log.isAbsolute() || !QDir().mkpath(log.absolutePath())) {
        logWarning(lcWebApi(), "local_web_service_log_unavailable", {{"log", m_setup.logFile}});
        return Problem::StartFailed;
    }
    const QByteArray logPath = QFile::encodeName(m_setup.logFile);
    // Appending keeps the output of earlier starts. The descriptor closes on exec, but the copies
    // made for the child's output don't, and a newly created log is accessible to this user only.
    const int logDescriptor = ::open(logPath.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logDescriptor < 0) {
        logWarning(lcWebApi(), "local_web_service_log_unavailable", {{"log", m_setup.logFile}, {"errno", errno}});
        return Problem::StartFailed;
    }

    const QByteArray path = QFile::encodeName(program);
    const QByteArray portArgument = "--port=" + QByteArray::number(m_setup.port);
    const QByteArray dataArgument = "--data-dir=" + QFile::encodeName(m_setup.dataDirectory);
    // An empty data directory puts a null in third place, which ends the list early. The entries
    // only point into the byte arrays above, so those must live until the spawn.
    char *const arguments[] = {const_cast<char *>(path.constData()), const_cast<char *>(portArgument.constData()),
        m_setup.dataDirectory.isEmpty() ? nullptr : const_cast<char *>(dataArgument.constData()), nullptr};

    posix_spawn_file_actions_t actions;
    // The child carries out these actions in the order they are added, so the log must be copied
    // to 1 and 2 before everything from 3 up is closed.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, logDescriptor, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, logDescriptor, STDERR_FILENO);
    // Nothing else the app holds open (its listening socket, its database) goes with the service.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own, so that quitting the app, or closing the terminal that started it, leaves the service
    // running for the next start; with the signals and mask of a fresh process rather than the app's.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaultSignals;
    sigemptyset(&defaultSignals);
    // An ignored signal stays ignored across an exec, so each of these is put back to its default
    // explicitly.
    for (const int signal : {SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGCHLD})
        sigaddset(&defaultSignals, signal);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
    // The mask and the signal set above take effect only through their flags here.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t process = 0;
    // The error number is the return value, not `errno`, which is why the log below takes
    // `failure`.
    const int failure = ::posix_spawn(&process, path.constData(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(logDescriptor);
    if (failure != 0) {
        logWarning(lcWebApi(), "local_web_service_start_failed", {{"program", program}, {"errno", failure}});
        return Problem::StartFailed;
    }
    m_startedProcess = process;
    ++m_startCount;
    logInfo(lcWebApi(), "local_web_service_started",
        {{"program", program}, {"port", int(m_setup.port)}, {"pid", qint64(process)}});
    return std::nullopt;
}

// Reports an end once: the process is forgotten on collection and later calls give false. The
// polling loop depends on settling an outcome in the very round that sees true.
bool LocalWebService::hasStartedServiceEnded()
{
    if (!m_startedProcess)
        return false;
    int status = 0;
    // WNOHANG gives 0 while the program runs. Its own id means it was collected now, and -1 that
    // there was nothing to collect; both end the tracking.
    const pid_t collected = ::waitpid(*m_startedProcess, &status, WNOHANG);
    if (collected == 0)
        return false;
    // A program killed by a signal has no exit code and is logged with -1.
    if (collected == *m_startedProcess)
        logInfo(lcWebApi(), "local_web_service_ended",
            {{"pid", qint64(collected)}, {"status", WIFEXITED(status) ? WEXITSTATUS(status) : -1}});
    m_startedProcess.reset();
    return true;
}

void LocalWebService::setProblem(Problem problem, std::optional<uint> foreignUser)
{
    // The user counts only for a foreign listener, so a change from one foreign user to another is
    // still announced.
    const std::optional<uint> user = problem == Problem::ForeignListener ? foreignUser : std::nullopt;
    if (problem == m_problem && user == m_foreignUser)
        return;
    m_problem = problem;
    m_foreignUser = user;
    if (problem == Problem::None)
        logInfo(lcWebApi(), "local_web_service_answers", {{"port", int(m_setup.port)}});
    else
        logWarning(lcWebApi(), "local_web_service_unavailable",
            {{"port", int(m_setup.port)}, {"code", problemCode(problem)},
                {"user", user ? QString::number(*user) : QString()}});
    // Emitted last, so that a slot reading `problemText` finds the new state.
    Q_EMIT problemChanged();
}

} // namespace quorvane
