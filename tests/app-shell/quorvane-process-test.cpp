/*
 * Starts the real application as a child process and drives it from outside with second launches,
 * signals, raw socket peers and changed environments. What it did is judged by its log lines, its
 * exit code and the files it leaves. The fixture gives a test its own home and runtime directory,
 * which the instances of that test share unless they override them, so one run's store and socket
 * meet the next launch. Tests wait for launch_finished before they hand a running instance
 * anything, and read the store after the app has exited.
 */
#include "app-shell/status-item/menu-bar-status-item-look.h"
#include "browser-monitoring/browsers/supported-browser.h"
#include "focus-runtime/runtime/store/focus-runtime-store.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "account/acquisition/quorvane-acquisition-observation.h"
#include "defaults/user-defaults.h"
#include "fake-notification-server.h"
#include "foundation/json-coding.h"
#include "private-session-bus.h"
#include "quorvane-instance.h"
#include "temporary-home.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using namespace app_process;

/// A user id no process of the tests runs as.
constexpr uid_t otherUser = 65534;

/// The raw hand-off peer running as `otherUser`, through setpriv; only root may start it.
class OtherUsersPeer {
public:
    // setpriv changes to user and group 65534, clears the extra groups and then runs the peer
    // program with the given arguments. A started setpriv does not mean a ready peer, so the tests
    // wait for a listener's first line of output.
    explicit OtherUsersPeer(const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
        const QString id = QString::number(otherUser);
        m_process.start(u"setpriv"_s,
            QStringList {
                u"--reuid="_s + id, u"--regid="_s + id, u"--clear-groups"_s, QStringLiteral(QUORVANE_TEST_APP_URL_PEER)}
                + arguments);
        // EXPECT, because a fatal assertion returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(m_process.waitForStarted());
    }

    // Ends a listener that would otherwise outlive a test that stopped early, and waits so that no
    // running process is left to the QProcess destructor.
    ~OtherUsersPeer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    [[nodiscard]] bool waitForOutput(const QString &text)
    {
        return runEventLoopUntil([&] { return output().contains(text); });
    }

    // False when the deadline passes first. The exit code is not looked at; the tests judge the
    // peer by its output.
    [[nodiscard]] bool waitForExit()
    {
        return runEventLoopUntil([&] { return m_process.state() == QProcess::NotRunning; });
    }

    [[nodiscard]] QString output() const { return QString::fromUtf8(m_output); }

private:
    QProcess m_process;
    QByteArray m_output;
};

/// Whether this process may start `OtherUsersPeer`.
bool canPlayAnotherUser()
{
    // Runs the program true with the same options as the peer. A missing setpriv fails to start
    // and a refused change of user exits with an error, so both give false.
    QProcess probe;
    const QString id = QString::number(otherUser);
    probe.start(u"setpriv"_s, {u"--reuid="_s + id, u"--regid="_s + id, u"--clear-groups"_s, u"true"_s});
    return probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// Goes through chmod and not QFile::setPermissions, whose flags have no sticky bit, which the mode
// 01777 below needs. The umask plays no part in chmod either.
bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QString interruptionURL()
{
    return u"quorvane://interruption/action?requestID=6F9619FF-8B86-D011-B42D-00C04FC964FF&kind=cancel"_s;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A D-Bus session of the test's own, with a notification server on it that records what the app asks it to show.
/// The bus starts no service on demand: the app asks it for the desktop's portals too, and what the machine would
/// start for them outlives the bus and writes into the test's home after it is gone.
class PrivateNotificationBus {
public:
    PrivateNotificationBus()
    {
        // Without an address there is nothing to connect to. m_server stays empty then, so
        // server() may be used only after the bus came up.
        if (m_bus.address().isEmpty()) {
            ADD_FAILURE() << "dbus-daemon did not start";
            return;
        }
        m_server.emplace(QDBusConnection::connectToBus(m_bus.address(), connectionName));
        EXPECT_TRUE(m_server->start());
    }

    ~PrivateNotificationBus()
    {
        // The server goes before the connection it works on, and the bus member is destroyed after
        // this body, so each is closed while what it rests on still exists.
        m_server.reset();
        QDBusConnection::disconnectFromBus(connectionName);
    }

    [[nodiscard]] QString address() const { return m_bus.address(); }
    [[nodiscard]] const FakeNotificationServer &server() const { return *m_server; }

private:
    // One fixed name per process: Qt returns the existing connection for a name in use, so two of
    // these objects must not live at once.
    static constexpr auto connectionName = "quorvane-process-test-notifications"_L1;
    PrivateSessionBus m_bus;
    std::optional<FakeNotificationServer> m_server;
};

struct StoredState {
    std::optional<FocusRuntimeSnapshot> snapshot;
    std::optional<Date> firstObservedLaunch;
};

StoredState readStoredState(const TemporaryHome &home)
{
    // Opens the same store the app writes, under the home's data path, so it is called once the
    // app has exited.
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
    // Must run before the app starts. It writes the key and JSON that readStoredState reads back,
    // and its own UserDefaults object is gone when it returns.
    void seedSnapshot()
    {
        QDir().mkpath(m_home.dataPath() + u"/quorvane/defaults"_s);
        UserDefaults standard(u"standard"_s, m_home.dataPath() + u"/quorvane/defaults"_s);
        FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
        snapshot.settings = seededSettings();
        standard.set(FocusRuntimeStore::snapshotKey.toString(),
            DefaultsValue::data(QByteArray::fromStdString(snapshot.toJson().dump())));
    }

    [[nodiscard]] QString socketPath() const { return m_runtimeDirectory.filePath(u"quorvane-app-url"_s); }

    TemporaryHome m_home;
    PrivateRuntimeDirectory m_runtimeDirectory;
};

// Two runs over one home. The first takes a link from a second launch and ends on SIGTERM, the
// second ends on SIGINT; settings and the first observed launch must come through both unchanged.
TEST_F(QuorvaneProcess, startsTakesHandedOverUrlsAndSavesOnSigtermForTheNextStart)
{
    seedSnapshot();
    {
        QuorvaneInstance app(m_home, m_runtimeDirectory.path());
        app.start();
        ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
        EXPECT_TRUE(QFile::exists(m_home.dataPath() + u"/quorvane/defaults/standard.sqlite3"_s));

        // Exit code 0 means the running instance accepted the link. Its log line may arrive a
        // moment later, so the next step waits for it.
        EXPECT_EQ(app.runSecondLaunch({interruptionURL()}), 0);
        EXPECT_TRUE(app.waitForOutput(u"app_url_opened kind=interruption_action"_s)) << app.output().toStdString();

        app.sendSignal(SIGTERM);
        EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
        EXPECT_TRUE(app.output().contains(u"application_terminating"_s));
    }
    const StoredState first = readStoredState(m_home);
    ASSERT_TRUE(first.snapshot);
    // Without this, two empty values would compare equal further down.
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

    // Asked of the installed program itself, which answers them before it looks for browsers.
    const auto help = app.run(QStringLiteral(QUORVANE_SHIPPED_APP), {u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.startsWith(u"Usage: quorvane"_s)) << help.output.toStdString();
    EXPECT_TRUE(help.output.contains(u"--api-origin=ORIGIN"_s));
    const auto version = app.run(QStringLiteral(QUORVANE_SHIPPED_APP), {u"--version"_s});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.startsWith(u"Quorvane 0."_s)) << version.output.toStdString();

    // Sent after the help and version runs. Once application_reopened is logged, a message those
    // two had passed on would already be in the log, so a count of 1 shows that they passed on
    // none.
    EXPECT_EQ(app.runSecondLaunch({}), 0);
    ASSERT_TRUE(app.waitForOutput(u"application_reopened"_s)) << app.output().toStdString();
    // Only the plain launch reached the running instance.
    EXPECT_EQ(app.output().count(u"app_reopen_received"_s), 1) << app.output().toStdString();
    EXPECT_FALSE(app.output().contains(u"app_url_received"_s));
}

// The desktop entry the run script writes, as a desktop without a desktop environment of its own reads it.
TEST_F(QuorvaneProcess, linkOpenedThroughXdgOpenReachesTheRunningInstance)
{
    // In CI a missing tool is a failure, elsewhere a skip, so that a gap in the CI machine does
    // not go unnoticed.
    for (const char *tool : {"xdg-open", "xdg-mime", "desktop-file-validate"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                FAIL() << tool << " is missing: scripts/install-dependencies.sh --tests installs it.";
            GTEST_SKIP() << tool << " is not installed (xdg-utils, desktop-file-utils).";
        }
    }
    // Not started yet: until then it lends its environment to run(), so the script writes into the
    // test's home.
    QuorvaneInstance app(m_home, m_runtimeDirectory.path());
    const QString script = QStringLiteral(QUORVANE_SOURCE_DIRECTORY) + u"/scripts/install-desktop-entry.sh"_s;
    // An argument the entry format would read as something else is refused, and no entry is written.
    const auto refused = app.run(u"bash"_s, {script, QStringLiteral(QUORVANE_TEST_APP), u"--api-origin=x;rm"_s});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_FALSE(QFile::exists(m_home.dataPath() + u"/applications/quorvane.desktop"_s));
    // The origins of the run that installs the entry go with it, so that a start from a link or the desktop's menu
    // reaches the same web service.
    const QString origins = u"--api-origin=http://127.0.0.1:48220 --website-origin=http://127.0.0.1:48220"_s;
    const auto installed
        = app.run(u"bash"_s, QStringList {script, QStringLiteral(QUORVANE_TEST_APP)} + origins.split(u' '));
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
    const QString entry = m_home.dataPath() + u"/applications/quorvane.desktop"_s;
    // The validator may print remarks and still exit with 0, so its output must be empty too.
    const auto validated = app.run(u"desktop-file-validate"_s, {entry});
    EXPECT_EQ(validated.exitCode, 0);
    EXPECT_EQ(validated.output, QString()) << validated.output.toStdString();
    QFile entryFile(entry);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    // The line breaks around the expected texts tie them to whole lines, so nothing extra may
    // stand in Exec.
    const QString text = QString::fromUtf8(entryFile.readAll());
    // Unquoted: xdg-open runs the first word of Exec as it stands.
    EXPECT_TRUE(text.contains(u"\nExec="_s + QStringLiteral(QUORVANE_TEST_APP) + u' ' + origins + u" %u\n"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"\nIcon=quorvane\n"_s));
    EXPECT_TRUE(QFile::exists(m_home.dataPath() + u"/icons/hicolor/scalable/apps/quorvane.svg"_s));
    // Menus that draw no SVG find a PNG of every size they ask for.
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        // The size is filled in twice, giving 16x16 for 16. A missing or unreadable file loads as
        // a null image of size 0 by 0 and fails the comparison.
        const QImage png(m_home.dataPath() + u"/icons/hicolor/%1x%1/apps/quorvane.png"_s.arg(side));
        EXPECT_EQ(png.size(), QSize(side, side));
    }
    // The tray finds its icons by name, in every state the status item shows.
    for (const bool isMonitoringEnabled : {true, false}) {
        const QString name = MenuBarStatusItemLook::symbolicIconName(isMonitoringEnabled);
        EXPECT_TRUE(QFile::exists(m_home.dataPath() + u"/icons/hicolor/symbolic/apps/"_s + name + u".svg"_s))
            << name.toStdString();
    }

    app.start();
    ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
    QProcessEnvironment desktop;
    // xdg-open looks up scheme handlers only inside a graphical session; the launch it makes runs offscreen.
    desktop.insert(u"DISPLAY"_s, qEnvironmentVariable("DISPLAY", u":0"_s));
    // run() lays these changes over the instance's environment and cannot remove a variable, so
    // the developer's desktop and browser settings are blanked.
    for (const QString &variable : {u"XDG_CURRENT_DESKTOP"_s, u"DESKTOP_SESSION"_s, u"BROWSER"_s})
        desktop.insert(variable, QString());
    // The link goes from xdg-open through the installed entry to a new launch, which inherits the
    // runtime directory and so finds the running instance's socket.
    const auto opened = app.run(u"xdg-open"_s,
        {u"quorvane://interruption/action?requestID=6F9619FF-8B86-D011-B42D-00C04FC964FF&kind=cancel"_s}, desktop);
    EXPECT_EQ(opened.exitCode, 0) << opened.output.toStdString();
    EXPECT_TRUE(app.waitForOutput(u"app_url_opened kind=interruption_action"_s)) << app.output().toStdString();
}

// One megabyte is less than the running app needs, so it ends by itself with code 0 and no signal
// is sent. No snapshot was seeded, so the one found at the end was written by this run.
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

// Three arrangements: another user holds the socket's place before a launch, the app falls back to
// the user's cache, and another user connects to the running app.
TEST_F(QuorvaneProcess, theHandOffSocketIsNeverSharedWithAnotherUser)
{
    if (!canPlayAnotherUser())
        GTEST_SKIP() << "no way to run a process as another user here: setpriv needs root, and an unprivileged user "
                        "namespace maps only this user's own id, so the app would see such a peer as itself";
    const QString signInCallback = u"quorvane://auth/account?result=success&state=secret-state"_s;

    // Another user made the fallback runtime directory first, and listens in the shared temporary directory.
    QTemporaryDir shared;
    ASSERT_TRUE(setMode(shared.path(), 01777));
    // The folder name Qt falls back to in the temporary directory when XDG_RUNTIME_DIR is unset:
    // "runtime-" and the user's name.
    const QString takenRuntime
        = shared.filePath(u"runtime-"_s + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    ASSERT_TRUE(QDir().mkpath(takenRuntime));
    ASSERT_EQ(::chown(QFile::encodeName(takenRuntime).constData(), otherUser, otherUser), 0);
    OtherUsersPeer sharedListener({u"listen"_s, shared.filePath(u"quorvane-app-url"_s)});
    ASSERT_TRUE(sharedListener.waitForOutput(u"listening"_s)) << sharedListener.output().toStdString();

    // Another user's listener inside a directory that looks like ours.
    QTemporaryDir runtime;
    // Opened wide so that the other user can create the socket, then narrowed to 0700 below. The
    // directory then belongs to this user with the right mode, and just the process behind the
    // socket is foreign.
    ASSERT_TRUE(setMode(runtime.path(), 0777));
    OtherUsersPeer foreignListener({u"listen"_s, runtime.filePath(u"quorvane-app-url"_s)});
    ASSERT_TRUE(foreignListener.waitForOutput(u"listening"_s)) << foreignListener.output().toStdString();
    ASSERT_TRUE(setMode(runtime.path(), 0700));

    {
        // Not started; it carries the environment for runSecondLaunch, which here finds no
        // instance of this user.
        QuorvaneInstance launch(m_home, m_runtimeDirectory.path());
        launch.environment().insert(u"TMPDIR"_s, shared.path());
        launch.environment().insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        // With and without a link: neither launch may hand over or go on to start as an instance
        // of its own.
        for (const QStringList &arguments : {QStringList {signInCallback}, QStringList {}}) {
            EXPECT_EQ(launch.runSecondLaunch(arguments), 1) << launch.secondLaunchOutput().toStdString();
            EXPECT_TRUE(launch.secondLaunchOutput().contains(u"code=foreign_peer"_s))
                << launch.secondLaunchOutput().toStdString();
            EXPECT_FALSE(launch.secondLaunchOutput().contains(u"launch_finished"_s));
        }
    }

    // Without XDG_RUNTIME_DIR the socket goes to a folder in the user's own cache, which nobody else can make
    // first: the app starts beside the taken folder in the shared temporary directory, and a second launch finds it.
    {
        QTemporaryDir cache;
        QuorvaneInstance fallback(m_home, m_runtimeDirectory.path());
        fallback.environment().insert(u"TMPDIR"_s, shared.path());
        fallback.environment().insert(u"XDG_CACHE_HOME"_s, cache.path());
        fallback.environment().remove(u"XDG_RUNTIME_DIR"_s);
        fallback.start();
        ASSERT_TRUE(fallback.waitForOutput(u"launch_finished kind=normal"_s)) << fallback.output().toStdString();
        const QString folder = cache.filePath(u"quorvane/runtime"_s);
        // lstat does not follow a link, so a link in the folder's place would show its own mode.
        // The mask keeps the setuid, setgid and sticky bits, so 0700 means exactly that.
        struct stat status { };
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        EXPECT_TRUE(QFileInfo::exists(folder + u"/quorvane-app-url"_s));
        EXPECT_EQ(fallback.runSecondLaunch({interruptionURL()}), 0) << fallback.secondLaunchOutput().toStdString();
        EXPECT_TRUE(fallback.waitForOutput(u"app_url_opened kind=interruption_action"_s))
            << fallback.output().toStdString();
    }
    EXPECT_FALSE(sharedListener.output().contains(u"connection"_s)) << sharedListener.output().toStdString();
    ASSERT_TRUE(foreignListener.waitForOutput(u"connection bytes=0\nconnection bytes=0"_s))
        << foreignListener.output().toStdString();
    // Two launches made two connections, and neither sent a byte: the sign-in link stayed with its
    // sender. The exact text also rules out a third connection up to here.
    EXPECT_EQ(foreignListener.output(), u"listening\nconnection bytes=0\nconnection bytes=0\n"_s);

    // And the running instance takes nothing from a process of another user that reaches its socket.
    QuorvaneInstance app(m_home, m_runtimeDirectory.path());
    app.start();
    ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
    // Both modes are loosened so that the other user gets as far as the socket; the refusal must
    // then come from the app's look at the peer's user id.
    ASSERT_TRUE(setMode(m_runtimeDirectory.path(), 0711));
    ASSERT_TRUE(setMode(socketPath(), 0777));
    OtherUsersPeer sender({u"send"_s, socketPath(), interruptionURL()});
    ASSERT_TRUE(sender.waitForExit());
    EXPECT_EQ(sender.output(), u"answer=none\n"_s);
    EXPECT_TRUE(app.waitForOutput(u"app_url_peer_refused uid=65534"_s)) << app.output().toStdString();
    // Back to owner-only, which the app demands of a runtime directory before it uses it.
    ASSERT_TRUE(setMode(m_runtimeDirectory.path(), 0700));
    EXPECT_EQ(app.runSecondLaunch({interruptionURL()}), 0) << app.secondLaunchOutput().toStdString();
    ASSERT_TRUE(app.waitForOutput(u"app_url_opened kind=interruption_action"_s)) << app.output().toStdString();
    // The refused peer sent the same link, so opening that one as well would make the count 2.
    EXPECT_EQ(app.output().count(u"app_url_opened"_s), 1);
}

TEST_F(QuorvaneProcess, aRefusedHandOffEndsTheSecondLaunchAndLeavesOneInstance)
{
    QuorvaneInstance app(m_home, m_runtimeDirectory.path());
    app.start();
    ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();

    // One case has too many links, the other a single link that is too long, so number and size
    // are tried apart.
    QStringList tooMany;
    for (int index = 0; index < 33; ++index)
        tooMany.append(u"quorvane://challenge/C%1"_s.arg(index));
    const struct {
        const char *name;
        QStringList arguments;
    } cases[] = {
        {"33 URLs", tooMany},
        {"a URL of 70 KB", {u"quorvane://challenge/"_s + QString(70'000, u'a')}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app.runSecondLaunch(c.arguments), 1) << app.secondLaunchOutput().toStdString();
        EXPECT_TRUE(app.secondLaunchOutput().contains(u"launch_failed code=refused"_s))
            << app.secondLaunchOutput().toStdString();
        EXPECT_FALSE(app.secondLaunchOutput().contains(u"launch_finished"_s));
        // The refused launch must not remove or take over the socket of the instance that refused
        // it.
        EXPECT_TRUE(app.isRunning());
        EXPECT_TRUE(QFile::exists(socketPath()));
    }
    EXPECT_EQ(app.output().count(u"app_url_batch_refused"_s), 2) << app.output().toStdString();

    EXPECT_EQ(app.runSecondLaunch({interruptionURL()}), 0) << app.secondLaunchOutput().toStdString();
    EXPECT_TRUE(app.waitForOutput(u"app_url_opened kind=interruption_action"_s)) << app.output().toStdString();
    // None of the 33 links was opened: a batch is refused as a whole.
    EXPECT_FALSE(app.output().contains(u"app_url_opened kind=challenge"_s));
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
    EXPECT_FALSE(QFile::exists(socketPath()));
}

TEST_F(QuorvaneProcess, idlePeersUnderALowOpenFileLimitNeitherSilenceTheInstanceNorStartAnother)
{
    QuorvaneInstance app(m_home, m_runtimeDirectory.path());
    app.start();
    ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();

    // Room for what the app goes on to open (network, D-Bus, /proc) and for the connections the hand-off keeps,
    // and far from one descriptor per waiting peer. (Taking the last descriptor away would stop the sanitizer
    // builds' type checks, which read memory through a pipe, rather than test the app.)
    const QString descriptors = u"/proc/%1/fd"_s.arg(app.processId());
    // Entries in fd are links, many to sockets and pipes with no path behind them; QDir needs the
    // System flag to list those.
    const auto inUse = static_cast<rlim_t>(
        QDir(descriptors).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
    // Sets the soft and the hard limit. With 40 descriptors in use both become 104, well under the
    // 300 peers below. They are applied after the launch, so the start itself is not cramped.
    const rlimit limit {inUse + 64, inUse + 64};
    ASSERT_EQ(::prlimit(app.processId(), RLIMIT_NOFILE, &limit, nullptr), 0);

    // A QLocalSocket cannot be copied or moved, hence the pointers. The sockets stay open and send
    // nothing.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int index = 0; index < 300; ++index) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(socketPath());
    }
    ASSERT_TRUE(app.waitForOutput(u"app_url_connection_dropped reason=too_many"_s)) << app.output().toStdString();
    EXPECT_TRUE(app.isRunning());
    EXPECT_TRUE(QFile::exists(socketPath()));

    // Asked while idle peers may still hold connections: a second launch must get through and must
    // not conclude that no instance runs.
    EXPECT_EQ(app.runSecondLaunch({interruptionURL()}), 0) << app.secondLaunchOutput().toStdString();
    EXPECT_FALSE(app.secondLaunchOutput().contains(u"launch_finished"_s));
    EXPECT_TRUE(app.waitForOutput(u"app_url_opened kind=interruption_action"_s)) << app.output().toStdString();

    // Every idle peer is let go, the last ones at their deadline.
    EXPECT_TRUE(runEventLoopUntil([&] {
        return std::all_of(idle.begin(), idle.end(),
            [](const auto &socket) { return socket->state() == QLocalSocket::UnconnectedState; });
    }));
    EXPECT_TRUE(app.isRunning());
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
}

// A first run writes the backup, the store is then damaged, and a second run must recover from the
// one and preserve the other. The seeded settings differ from the defaults, so finding them at the
// end shows that the backup was read.
TEST_F(QuorvaneProcess, aDamagedStoreIsKeptAsideAndTheStartRecoversFromTheLatestBackup)
{
    seedSnapshot();
    const QString defaultsDirectory = m_home.dataPath() + u"/quorvane/defaults"_s;
    const QString storePath = defaultsDirectory + u"/standard.sqlite3"_s;
    {
        QuorvaneInstance app(m_home, m_runtimeDirectory.path());
        app.start();
        ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
        app.sendSignal(SIGTERM);
        ASSERT_EQ(app.waitForExit(), 0) << app.output().toStdString();
    }
    ASSERT_FALSE(
        QDir(m_home.dataPath() + u"/quorvane/cloud-documents"_s).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));

    // The store's header and first page overwritten, as a failing disk or a stray write leaves it.
    QFile store(storePath);
    // ReadWrite does not truncate: the first 4096 bytes are replaced and the rest of the file
    // stays.
    ASSERT_TRUE(store.open(QIODevice::ReadWrite));
    ASSERT_TRUE(store.write(QByteArray(4096, '\xA5')) == 4096);
    // Closed first, so that the buffered bytes are in the file when it is read back.
    store.close();
    const QByteArray damagedBytes = fileBytes(storePath);

    PrivateNotificationBus bus;
    QuorvaneInstance app(m_home, m_runtimeDirectory.path());
    app.environment().insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    app.start();
    ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
    EXPECT_TRUE(app.output().contains(u"snapshot_adopted source=iCloudBackup"_s)) << app.output().toStdString();
    ASSERT_TRUE(runEventLoopUntil([&] { return !bus.server().summaries.isEmpty(); })) << app.output().toStdString();

    const QStringList kept = QDir(defaultsDirectory).entryList({u"standard.damaged-*.sqlite3"_s}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << QDir(defaultsDirectory).entryList().join(u' ').toStdString();
    const QString keptPath = defaultsDirectory + u'/' + kept.first();
    // Byte for byte, damage included: the file is set aside, not repaired.
    EXPECT_EQ(fileBytes(keptPath), damagedBytes);
    EXPECT_EQ(bus.server().summaries, QStringList {u"Quorvane\u2019s saved data was damaged"_s});
    EXPECT_TRUE(bus.server().bodies.value(0).contains(keptPath)) << bus.server().bodies.value(0).toStdString();

    app.sendSignal(SIGTERM);
    ASSERT_EQ(app.waitForExit(), 0) << app.output().toStdString();
    const StoredState recovered = readStoredState(m_home);
    ASSERT_TRUE(recovered.snapshot);
    EXPECT_TRUE(recovered.snapshot->settings == seededSettings());
    EXPECT_EQ(fileBytes(keptPath), damagedBytes);
}

// The application the tests start acts on the browsers of its test program only: a browser's program that another
// process runs is not there for it, one this test started is.
TEST_F(QuorvaneProcess, theTestsApplicationSeesOnlyTheBrowsersItsTestStarted)
{
    // A copy of the sleep program under the name chromium stands in for the browser; the app's log
    // reports it as com.google.Chrome.
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString chromium = programs.filePath(u"chromium"_s);
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(u"sleep"_s), chromium));
    // Detached: its parent is no longer this test, as with a browser the person at the keyboard runs.
    qint64 foreign = 0;
    // Ten minutes bound how long this process can outlive the test program if the guard below does
    // not run.
    ASSERT_TRUE(QProcess::startDetached(chromium, {u"600"_s}, {}, &foreign));
    const auto endForeign = qScopeGuard([foreign] { ::kill(static_cast<pid_t>(foreign), SIGKILL); });
    QProcess own;
    own.start(chromium, {u"600"_s});
    ASSERT_TRUE(own.waitForStarted());
    const auto endOwn = qScopeGuard([&own] {
        own.kill();
        own.waitForFinished();
    });

    QuorvaneInstance app(m_home, m_runtimeDirectory.path());
    app.environment().insert(u"PATH"_s, programs.path() + u':' + app.environment().value(u"PATH"_s));
    app.start();
    // Two processes run the same file, so a count of 1 with the pid of the test's own child shows
    // that they are told apart by who started them.
    ASSERT_TRUE(app.waitForOutput(u"probe_running_apps browser=com.google.Chrome"_s)) << app.output().toStdString();
    EXPECT_TRUE(app.output().contains(
        u"probe_running_apps browser=com.google.Chrome count=1 apps=\"pid=%1,"_s.arg(own.processId())))
        << app.output().toStdString();
}

// The value 12x must not be read as 12: text that merely begins with a number is refused as a
// whole. With both sources refused the default applies, 768 * 1024 * 1024 = 805306368 bytes.
TEST_F(QuorvaneProcess, junkMemoryLimitsAreLoggedOnceAndTheDefaultHolds)
{
    QuorvaneInstance app(m_home, m_runtimeDirectory.path());
    app.environment().insert(u"QUORVANE_MEMORY_LIMIT_MB"_s, u"12x"_s);
    app.start({u"--memory-limit-mb=lots"_s});
    ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
    ASSERT_TRUE(app.waitForOutput(u"memory_watchdog_started limit_bytes=805306368"_s)) << app.output().toStdString();
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
    // Counted after the exit, when the log is complete. A total of 2 with one line per source
    // rules out a repeated message.
    const QString output = app.output();
    EXPECT_EQ(output.count(u"memory_limit_ignored"_s), 2) << output.toStdString();
    EXPECT_EQ(output.count(u"memory_limit_ignored source=argument reason=not_a_number value=lots"_s), 1)
        << output.toStdString();
    EXPECT_EQ(output.count(u"memory_limit_ignored source=environment reason=not_a_number value=12x"_s), 1)
        << output.toStdString();
}

} // namespace
} // namespace quorvane::testing
