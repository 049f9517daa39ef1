#include "browser-monitoring/browsers/supported-browser.h"
#include "focus-runtime/runtime/focus-runtime-store.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "account/acquisition/quorvane-acquisition-observation.h"
#include "defaults/user-defaults.h"
#include "foundation/json-coding.h"
#include "temporary-home.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

/// A failure guard only: every wait ends as soon as its condition holds.
constexpr int processDeadlineMilliseconds = 60'000;

bool runEventLoopUntil(const std::function<bool()> &isDone, int deadlineMilliseconds = processDeadlineMilliseconds)
{
    const QDeadlineTimer deadline(deadlineMilliseconds);
    while (!isDone()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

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

    /// Runs a second launch with these arguments to its end and returns its exit code.
    int runSecondLaunch(const QStringList &arguments)
    {
        return run(QStringLiteral(QUORVANE_TEST_APP), arguments).exitCode;
    }

    [[nodiscard]] const QProcessEnvironment &environment() const { return m_environment; }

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
};

struct StoredState {
    std::optional<FocusRuntimeSnapshot> snapshot;
    std::optional<Date> firstObservedLaunch;
};

StoredState readStoredState(const TemporaryHome &home)
{
    UserDefaults standard(u"standard"_s, home.dataPath() + u"/quorvane/defaults"_s);
    StoredState state;
    if (const std::optional<QByteArray> data = standard.data(FocusRuntimeStore::snapshotKey.toString()))
        state.snapshot = FocusRuntimeSnapshot::fromJson(parseJson(data->toStdString()));
    state.firstObservedLaunch = QuorvaneAcquisitionObservation::firstObservedLaunch(standard);
    return state;
}

/// Settings unlike the defaults, so that a start that lost or reset them shows.
RuntimeSettings seededSettings()
{
    return {.isMonitoringEnabled = false, .includedBrowserIDs = {bundleIdentifier(SupportedBrowser::Brave)}};
}

class QuorvaneProcess : public ::testing::Test {
protected:
    void seedSnapshot()
    {
        QDir().mkpath(m_home.dataPath() + u"/quorvane/defaults"_s);
        UserDefaults standard(u"standard"_s, m_home.dataPath() + u"/quorvane/defaults"_s);
        FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
        snapshot.settings = seededSettings();
        standard.set(FocusRuntimeStore::snapshotKey.toString(),
            DefaultsValue::data(QByteArray::fromStdString(snapshot.toJson().dump())));
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_runtimeDirectory.isValid());
        QFile::setPermissions(
            m_runtimeDirectory.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    TemporaryHome m_home;
    QTemporaryDir m_runtimeDirectory;
};

TEST_F(QuorvaneProcess, startsTakesHandedOverUrlsAndSavesOnSigtermForTheNextStart)
{
    seedSnapshot();
    {
        QuorvaneInstance app(m_home, m_runtimeDirectory.path());
        app.start();
        ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
        EXPECT_TRUE(QFile::exists(m_home.dataPath() + u"/quorvane/defaults/standard.sqlite3"_s));

        const QString url
            = u"quorvane://interruption/action?requestID=6F9619FF-8B86-D011-B42D-00C04FC964FF&kind=cancel"_s;
        EXPECT_EQ(app.runSecondLaunch({url}), 0);
        EXPECT_TRUE(app.waitForOutput(u"app_url_opened kind=interruption_action"_s)) << app.output().toStdString();

        app.sendSignal(SIGTERM);
        EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
        EXPECT_TRUE(app.output().contains(u"application_terminating"_s));
    }
    const StoredState first = readStoredState(m_home);
    ASSERT_TRUE(first.snapshot);
    ASSERT_TRUE(first.firstObservedLaunch);

    {
        QuorvaneInstance app(m_home, m_runtimeDirectory.path());
        app.start();
        ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
        EXPECT_FALSE(app.output().contains(u"corrupt"_s)) << app.output().toStdString();
        app.sendSignal(SIGINT);
        EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
    }
    const StoredState second = readStoredState(m_home);
    ASSERT_TRUE(second.snapshot);
    EXPECT_EQ(second.firstObservedLaunch, first.firstObservedLaunch);
    EXPECT_TRUE(first.snapshot->settings == seededSettings());
    EXPECT_TRUE(second.snapshot->settings == seededSettings());
}

TEST_F(QuorvaneProcess, anotherLaunchShowsTheRunningAppWhileHelpAndVersionStayLocal)
{
    QuorvaneInstance app(m_home, m_runtimeDirectory.path());
    app.start();
    ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();

    const auto help = app.run(QStringLiteral(QUORVANE_TEST_APP), {u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.startsWith(u"Usage: quorvane"_s)) << help.output.toStdString();
    EXPECT_TRUE(help.output.contains(u"--api-origin=ORIGIN"_s));
    const auto version = app.run(QStringLiteral(QUORVANE_TEST_APP), {u"--version"_s});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.startsWith(u"Quorvane 0."_s)) << version.output.toStdString();

    EXPECT_EQ(app.runSecondLaunch({}), 0);
    ASSERT_TRUE(app.waitForOutput(u"application_reopened"_s)) << app.output().toStdString();
    // Only the plain launch reached the running instance.
    EXPECT_EQ(app.output().count(u"app_reopen_received"_s), 1) << app.output().toStdString();
    EXPECT_FALSE(app.output().contains(u"app_url_received"_s));
}

// The desktop entry the run script writes, as a desktop without a desktop environment of its own reads it.
TEST_F(QuorvaneProcess, linkOpenedThroughXdgOpenReachesTheRunningInstance)
{
    for (const char *tool : {"xdg-open", "xdg-mime", "desktop-file-validate"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                FAIL() << tool << " is missing: scripts/install-dependencies.sh --tests installs it.";
            GTEST_SKIP() << tool << " is not installed (xdg-utils, desktop-file-utils).";
        }
    }
    QuorvaneInstance app(m_home, m_runtimeDirectory.path());
    const auto installed = app.run(u"bash"_s,
        {QStringLiteral(QUORVANE_SOURCE_DIRECTORY) + u"/scripts/install-desktop-entry.sh"_s,
            QStringLiteral(QUORVANE_TEST_APP)});
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
    const QString entry = m_home.dataPath() + u"/applications/quorvane.desktop"_s;
    const auto validated = app.run(u"desktop-file-validate"_s, {entry});
    EXPECT_EQ(validated.exitCode, 0);
    EXPECT_EQ(validated.output, QString()) << validated.output.toStdString();
    QFile entryFile(entry);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entryFile.readAll());
    // Unquoted: xdg-open runs the first word of Exec as it stands.
    EXPECT_TRUE(text.contains(u"\nExec="_s + QStringLiteral(QUORVANE_TEST_APP) + u" %u\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\nIcon=quorvane\n"_s));
    EXPECT_TRUE(QFile::exists(m_home.dataPath() + u"/icons/hicolor/scalable/apps/quorvane.svg"_s));

    app.start();
    ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
    QProcessEnvironment desktop;
    // xdg-open looks up scheme handlers only inside a graphical session; the launch it makes runs offscreen.
    desktop.insert(u"DISPLAY"_s, qEnvironmentVariable("DISPLAY", u":0"_s));
    for (const QString &variable : {u"XDG_CURRENT_DESKTOP"_s, u"DESKTOP_SESSION"_s, u"BROWSER"_s})
        desktop.insert(variable, QString());
    const auto opened = app.run(u"xdg-open"_s,
        {u"quorvane://interruption/action?requestID=6F9619FF-8B86-D011-B42D-00C04FC964FF&kind=cancel"_s}, desktop);
    EXPECT_EQ(opened.exitCode, 0) << opened.output.toStdString();
    EXPECT_TRUE(app.waitForOutput(u"app_url_opened kind=interruption_action"_s)) << app.output().toStdString();
}

TEST_F(QuorvaneProcess, memoryLimitSavesAndTerminatesWithinTheWatchdogInterval)
{
    QuorvaneInstance app(m_home, m_runtimeDirectory.path());
    app.start({u"--memory-limit-mb=1"_s});
    ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
    EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
    const QString output = app.output();
    EXPECT_TRUE(output.contains(u"resident_memory_exceeded_limit"_s)) << output.toStdString();
    EXPECT_TRUE(output.contains(u"application_terminating"_s)) << output.toStdString();
    EXPECT_TRUE(readStoredState(m_home).snapshot);
}

} // namespace
} // namespace quorvane::testing
