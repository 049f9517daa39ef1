#pragma once

// The real application as a child process in a home of its own, for tests that start it and talk to it from
// outside. The including file defines QUORVANE_TEST_APP, the path of the built `quorvane-scoped`: the application
// whose browser handling sees only the processes of the test program that started it.

#include "temporary-home.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/types.h>

#include <csignal>
#include <functional>

/// Apart from the event-loop helpers of the web API tests, which other files of a test program may include too.
namespace quorvane::testing::app_process {

using namespace Qt::StringLiterals;

/// A failure guard only: every wait ends as soon as its condition holds.
inline constexpr int processDeadlineMilliseconds = 60'000;

inline bool runEventLoopUntil(
    const std::function<bool()> &isDone, int deadlineMilliseconds = processDeadlineMilliseconds)
{
    const QDeadlineTimer deadline(deadlineMilliseconds);
    while (!isDone()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

/// A runtime directory of the test's own, for `XDG_RUNTIME_DIR`: readable by its owner only, as a session's is, or the
/// app refuses to put its hand-off socket there.
class PrivateRuntimeDirectory {
public:
    PrivateRuntimeDirectory()
    {
        EXPECT_TRUE(m_directory.isValid());
        EXPECT_TRUE(QFile::setPermissions(
            m_directory.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    [[nodiscard]] QString path() const { return m_directory.path(); }
    [[nodiscard]] QString filePath(const QString &name) const { return m_directory.filePath(name); }

private:
    QTemporaryDir m_directory;
};

/// The real application in a home of its own. Its keyring: the test command's private session, whose throwaway
/// keyring is unlocked, so the launch reads the real keychain store without any prompt; anywhere else the bus is
/// pointed at nothing, so a developer's own keyring is never touched or asked to unlock, and the launch carries on
/// signed out. The app is not a unit-test host: that launch would end before the status item, the watchdog and the
/// onboarding exist.
class QuorvaneInstance {
public:
    QuorvaneInstance(const TemporaryHome &home, const QString &runtimeDirectory)
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.remove(u"QUORVANE_UNIT_TEST_HOST"_s);
        m_environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_environment.insert(u"XDG_DATA_HOME"_s, home.dataPath());
        m_environment.insert(u"XDG_CONFIG_HOME"_s, home.path() + u"/config"_s);
        m_environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeDirectory);
        m_environment.insert(u"QT_LOGGING_RULES"_s, u"quorvane.*=true"_s);
        if (qEnvironmentVariable("QUORVANE_REQUIRE_TEST_KEYRING") != u"1"_s)
            m_environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + runtimeDirectory + u"/no-bus"_s);
    }

    void start(const QStringList &arguments = {})
    {
        m_output.clear();
        m_process.setProcessEnvironment(m_environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
        m_process.start(QStringLiteral(QUORVANE_TEST_APP), arguments);
        ASSERT_TRUE(m_process.waitForStarted());
    }

    struct Finished {
        /// -1 when it crashed or did not end.
        int exitCode = -1;
        QString output;
    };

    /// Runs a program in the instance's environment, with `changes` on top, to its end.
    Finished run(const QString &program, const QStringList &arguments, const QProcessEnvironment &changes = {})
    {
        QProcessEnvironment environment = m_environment;
        environment.insert(changes);
        QProcess other;
        other.setProcessEnvironment(environment);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(program, arguments);
        Finished finished;
        if (!runEventLoopUntil([&] { return other.state() == QProcess::NotRunning; })) {
            other.kill();
            other.waitForFinished();
            return finished;
        }
        finished.output = QString::fromUtf8(other.readAll());
        if (other.exitStatus() == QProcess::NormalExit)
            finished.exitCode = other.exitCode();
        return finished;
    }

    /// Runs a second launch with these arguments to its end and returns its exit code; what it wrote is in
    /// `secondLaunchOutput()`.
    int runSecondLaunch(const QStringList &arguments)
    {
        Finished finished = run(QStringLiteral(QUORVANE_TEST_APP), arguments);
        m_secondOutput = std::move(finished.output);
        return finished.exitCode;
    }

    [[nodiscard]] const QString &secondLaunchOutput() const { return m_secondOutput; }
    [[nodiscard]] const QProcessEnvironment &environment() const { return m_environment; }
    /// For launches that need another environment; takes effect at the next start.
    [[nodiscard]] QProcessEnvironment &environment() { return m_environment; }
    [[nodiscard]] pid_t processId() const { return static_cast<pid_t>(m_process.processId()); }
    [[nodiscard]] bool isRunning() const { return m_process.state() == QProcess::Running; }

    [[nodiscard]] bool waitForOutput(const QString &line)
    {
        return runEventLoopUntil([&] { return output().contains(line); });
    }

    void sendSignal(int signalNumber) { ::kill(static_cast<pid_t>(m_process.processId()), signalNumber); }

    /// The exit code once the process has ended by itself; -1 when it crashed or did not end.
    int waitForExit()
    {
        if (!runEventLoopUntil([&] { return m_process.state() == QProcess::NotRunning; })) {
            m_process.kill();
            m_process.waitForFinished();
            return -1;
        }
        m_output += m_process.readAll();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    [[nodiscard]] QString output() const { return QString::fromUtf8(m_output); }

    ~QuorvaneInstance()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcessEnvironment m_environment;
    QProcess m_process;
    QByteArray m_output;
    QString m_secondOutput;
};

} // namespace quorvane::testing::app_process
