/*
 * Opens a page by running a handler program and turning its fate into a bool. An exit within the
 * wait is judged by its status, and a handler still running at the deadline counts as success. The
 * coroutine and the process have separate lifetimes: the process deletes itself when it ends, and
 * the coroutine watches it through a QPointer.
 */
#include "web-browser-launcher.h"

#include "account/account-logging.h"
#include "foundation/logging.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <qcoro/qcorosignal.h>

#include <chrono>

namespace quorvane {

WebBrowserLauncher::~WebBrowserLauncher() = default;

DesktopWebBrowserLauncher::DesktopWebBrowserLauncher(QString program, std::chrono::milliseconds verdictWait)
    : m_program(std::move(program))
    , m_verdictWait(verdictWait)
{
}

QCoro::Task<bool> DesktopWebBrowserLauncher::open(QUrl url)
{
    const QString program = QStandardPaths::findExecutable(m_program);
    if (program.isEmpty())
        co_return QDesktopServices::openUrl(url);

    // The handler may outlive this wait (it runs a browser it starts until that browser quits); the application
    // keeps it until it ends.
    QPointer process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // A process that fails to start never emits finished, so it needs its own way to be deleted.
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process = process.get()](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                process->deleteLater();
        });
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // With null devices, a browser that runs for hours under the handler has no output piped into
    // this application's memory.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();

    // The exit status is set when the state turns to not running, before the process object is let go.
    const auto deadline = std::chrono::steady_clock::now() + m_verdictWait;
    // A loop, because stateChanged also fires on the step from Starting to Running. The remaining
    // time is worked out anew each round: with a 5000 ms wait and a start after 20 ms, the second
    // wait is about 4980 ms.
    while (process && process->state() != QProcess::NotRunning) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero())
            co_return true;
        co_await qCoro(process.get(), &QProcess::stateChanged, left);
    }
    if (!process) {
        logWarning(lcAccount(), "browser_open_failed", {{"reason", "handler_gone"}});
        co_return false;
    }
    if (process->error() == QProcess::FailedToStart) {
        logWarning(lcAccount(), "browser_open_failed", {{"reason", "handler_not_started"}});
        co_return false;
    }
    // Both parts are needed: the exit code means nothing after a crash.
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!opened) {
        logWarning(
            lcAccount(), "browser_open_failed", {{"reason", "handler_failed"}, {"exit_code", process->exitCode()}});
    }
    co_return opened;
}

} // namespace quorvane
