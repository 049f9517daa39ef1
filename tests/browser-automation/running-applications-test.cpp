#include "qt-printers.h"
#include "running-applications/proc-process-parsing.h"
#include "running-applications/proc-running-applications.h"
#include "running-applications/static-window-server.h"
#include "running-applications/x11-window-server.h"
#include "simulated-browser-process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing;

namespace {

TEST(ProcessArguments, parsesCommandLineBytes)
{
    const struct {
        const char *name;
        QByteArray bytes;
        std::optional<QStringList> expected;
    } cases[] = {
        {"plain", QByteArray("/usr/bin/opera\0--new-window\0", 28),
            QStringList {u"/usr/bin/opera"_s, u"--new-window"_s}},
        {"empty argument", QByteArray("opera\0\0x\0", 9), QStringList {u"opera"_s, QString(), u"x"_s}},
        {"utf-8", QByteArray("opera\0--user-data-dir=/home/j\xc3\xbc\0", 32),
            QStringList {u"opera"_s, u"--user-data-dir=/home/jü"_s}},
        {"nothing: kernel thread or exited", QByteArray(), std::nullopt},
        {"last argument cut off", QByteArray("opera\0--new", 11), std::nullopt},
        {"not utf-8", QByteArray("opera\0\xff\0", 8), std::nullopt},
        {"rewritten title", QByteArray("/opt/google/chrome/chrome --type=renderer --lang=en\0", 52),
            QStringList {u"/opt/google/chrome/chrome"_s, u"--type=renderer"_s, u"--lang=en"_s}},
        {"program path with a space", QByteArray("/opt/My Browser/run\0", 20), QStringList {u"/opt/My Browser/run"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseProcessArguments(c.bytes), c.expected);
    }
}

TEST(ProcessStatus, readsStateAndStartTimePastOddNames)
{
    const auto status
        = parseProcessStatus("412 (we(ird) name) S 1 412 412 0 -1 4194560 100 0 0 0 3 1 0 0 20 0 1 0 987654 0 0\n");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->state, 'S');
    EXPECT_EQ(status->startTime, 987654u);
    EXPECT_FALSE(parseProcessStatus("412 (cut) S 1 2 3"));
    EXPECT_FALSE(parseProcessStatus("no parentheses at all"));
}

TEST(ProcessEnvironment, displayMustBeSetAndNotEmpty)
{
    EXPECT_TRUE(environmentNamesDisplay(QByteArray("HOME=/h\0DISPLAY=:0\0", 19)));
    EXPECT_TRUE(environmentNamesDisplay(QByteArray("WAYLAND_DISPLAY=wayland-0\0", 26)));
    EXPECT_FALSE(environmentNamesDisplay(QByteArray("DISPLAY=\0XDISPLAY=:1\0", 21)));
}

class ProcRunningApplicationsTest : public ::testing::Test {
protected:
    SimulatedBrowserSandbox sandbox;
    StaticWindowServer windows;
    ProcRunningApplications applications {windows};
};

TEST_F(ProcRunningApplicationsTest, readsRealProcesses)
{
    const auto first = sandbox.launch({.executableName = u"brave-browser"_s,
        .arguments = {u"--profile-directory=Default"_s, u""_s, u"--enable-automation"_s},
        .hasDisplay = true});
    const auto second = sandbox.launch({.executableName = u"brave-browser"_s, .hasDisplay = false});
    const auto other = sandbox.launch({.executableName = u"opera"_s});
    ASSERT_TRUE(first && second && other);

    const QList<RunningApplication> braves = applications.applications({u"brave-browser"_s, u"brave"_s});
    ASSERT_EQ(braves.size(), 2);
    EXPECT_LT(braves.at(0).processIdentifier, braves.at(1).processIdentifier);
    const auto byPid = [&braves](qint32 pid) {
        return *std::find_if(
            braves.cbegin(), braves.cend(), [pid](const auto &a) { return a.processIdentifier == pid; });
    };
    const RunningApplication firstApplication = byPid(first->processIdentifier());
    EXPECT_EQ(firstApplication.executableName, u"brave-browser"_s);
    EXPECT_EQ(firstApplication.activationPolicy, ActivationPolicy::Regular);
    EXPECT_TRUE(firstApplication.launchTime);
    EXPECT_EQ(byPid(second->processIdentifier()).activationPolicy, ActivationPolicy::Background);

    const auto arguments = applications.readLaunchArguments(first->processIdentifier());
    ASSERT_TRUE(arguments);
    ASSERT_EQ(arguments->size(), 4);
    EXPECT_TRUE(arguments->at(0).endsWith(u"/bin/brave-browser"_s));
    EXPECT_EQ(arguments->mid(1), (QStringList {u"--profile-directory=Default"_s, QString(), u"--enable-automation"_s}));

    EXPECT_EQ(applications.application(other->processIdentifier())->executableName, u"opera"_s);
    EXPECT_FALSE(applications.isTerminated(firstApplication));

    windows.setFrontmostProcessIdentifier(other->processIdentifier());
    EXPECT_EQ(applications.frontmostApplication()->processIdentifier, other->processIdentifier());

    first->kill();
    EXPECT_TRUE(applications.isTerminated(firstApplication));
    EXPECT_FALSE(applications.application(firstApplication.processIdentifier));
    EXPECT_FALSE(applications.readLaunchArguments(firstApplication.processIdentifier));
    EXPECT_EQ(applications.applications({u"brave-browser"_s}).size(), 1);
}

TEST_F(ProcRunningApplicationsTest, matchesOnTheKernelsFifteenBytes)
{
    const auto browser = sandbox.launch({.executableName = u"microsoft-edge-stable"_s});
    ASSERT_TRUE(browser);
    EXPECT_EQ(applications.application(browser->processIdentifier())->executableName, u"microsoft-edge-"_s);
    EXPECT_EQ(applications.applications({u"microsoft-edge-stable"_s}).size(), 1);
    EXPECT_TRUE(applications.applications({u"microsoft-edge"_s}).isEmpty());
}

// A proc file system of files written by the test, so that processes come and go at once and without timing.
void writeFakeProcess(const QTemporaryDir &root, qint32 pid, const char *name)
{
    const QString directory = root.filePath(QString::number(pid));
    ASSERT_TRUE(QDir().mkpath(directory));
    const auto write = [&directory](const QString &file, const QByteArray &bytes) {
        QFile out(directory + u'/' + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    write(u"stat"_s, QByteArray::number(pid) + " (" + name + ") S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5000 0 0\n");
    write(u"comm"_s, QByteArray(name) + '\n');
    write(u"environ"_s, QByteArray("DISPLAY=:0\0", 11));
}

TEST(ProcRunningApplicationsSnapshot, heldReadingServesUntilTheLastHoldGoes)
{
    const QTemporaryDir root;
    const StaticWindowServer windows;
    const ProcRunningApplications applications(windows, root.path());
    writeFakeProcess(root, 100, "vivaldi-bin");
    const RunningApplication first = *applications.application(100);

    auto outer = applications.holdSnapshot();
    EXPECT_EQ(applications.applications({u"vivaldi-bin"_s}).size(), 1);
    auto inner = applications.holdSnapshot();
    writeFakeProcess(root, 200, "vivaldi-bin");
    ASSERT_TRUE(QDir(root.filePath(u"100"_s)).removeRecursively());
    EXPECT_EQ(applications.applications({u"vivaldi-bin"_s}), QList<RunningApplication> {first});
    EXPECT_FALSE(applications.isTerminated(first));
    inner.reset();
    EXPECT_FALSE(applications.isTerminated(first));

    outer.reset();
    EXPECT_TRUE(applications.isTerminated(first));
    const QList<RunningApplication> found = applications.applications({u"vivaldi-bin"_s});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().processIdentifier, 200);
}

TEST(X11WindowServer, answersEmptyWithoutADisplay)
{
    const X11WindowServer server("quorvane-no-such-display:77");
    EXPECT_EQ(server.frontmostProcessIdentifier(), std::nullopt);
    EXPECT_EQ(server.onScreenWindows(), QList<WindowListEntry> {});
}

} // namespace
