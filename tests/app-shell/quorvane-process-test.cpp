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

    /// Runs a second launch with these arguments to its end and returns its exit code.
    int runSecondLaunch(const QStringList &arguments)
    {
        QProcess second;
        second.setProcessEnvironment(m_environment);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(QUORVANE_TEST_APP), arguments);
        if (!runEventLoopUntil([&] { return second.state() == QProcess::NotRunning; }))
            return -1;
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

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
