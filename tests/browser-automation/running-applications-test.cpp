#include "foundation/manual-scheduler.h"
#include "qt-printers.h"
#include "running-applications/proc-process-parsing.h"
#include "running-applications/proc-running-applications.h"
#include "running-applications/static-window-server.h"
#include "running-applications/x11-window-server.h"
#include "simulated-browser-process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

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

TEST(ProcessStatus, readsTheRealUserID)
{
    EXPECT_EQ(parseProcessRealUserID("Name:\tchromium\nUmask:\t0022\nUid:\t1000\t0\t0\t0\nGid:\t1000\n"), 1000U);
    EXPECT_FALSE(parseProcessRealUserID("Name:\tchromium\nGid:\t1000\n"));
    EXPECT_FALSE(parseProcessRealUserID("Uid:\tnone\n"));
}

TEST(ProcessStatus, readsStateAndStartTimePastOddNames)
{
    const auto status
        = parseProcessStatus("412 (we(ird) name) S 1 412 412 0 -1 4194560 100 0 0 0 3 1 0 0 20 0 1 0 987654 0 0\n");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->state, 'S');
    EXPECT_EQ(status->parentProcessIdentifier, 1);
    EXPECT_EQ(status->startTime, 987654u);
    EXPECT_FALSE(parseProcessStatus("412 (cut) S 1 2 3"));
    EXPECT_FALSE(parseProcessStatus("no parentheses at all"));
}

TEST(ProcessArguments, tellBrowserSubprocessesAndChildren)
{
    EXPECT_TRUE(isBrowserSubprocess({u"/usr/lib/chromium/chromium"_s, u"--type=renderer"_s}));
    EXPECT_FALSE(isBrowserSubprocess({u"/usr/lib/chromium/chromium"_s, u"--user-data-dir=/tmp/--type=x"_s}));
    EXPECT_EQ(parseChildProcessIdentifiers("412 413 9001 \n"), (QList<qint32> {412, 413, 9001}));
    EXPECT_EQ(parseChildProcessIdentifiers(""), QList<qint32> {});
}

TEST(ProcessEnvironment, displayMustBeSetAndNotEmpty)
{
    constexpr struct {
        const char *name;
        std::string_view environment;
        bool namesDisplay;
    } cases[] = {
        {"display after another entry", {"HOME=/h\0DISPLAY=:0\0", 19}, true},
        {"wayland display only", {"WAYLAND_DISPLAY=wayland-0\0", 26}, true},
        {"empty display, look-alike name", {"DISPLAY=\0XDISPLAY=:1\0", 21}, false},
        {"empty wayland display, then a display", {"WAYLAND_DISPLAY=\0DISPLAY=:1\0", 28}, true},
        {"display in another entry's value", {"NOTE=DISPLAY=:0\0", 16}, false},
        {"empty display at the very end", {"HOME=/h\0DISPLAY=", 16}, false},
        {"nothing at all", {"", 0}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            environmentNamesDisplay(QByteArray(c.environment.data(), qsizetype(c.environment.size()))), c.namesDisplay);
    }
}

class ProcRunningApplicationsTest : public ::testing::Test {
protected:
    SimulatedBrowserSandbox sandbox;
    StaticWindowServer windows;
    ManualScheduler clock;
    ProcRunningApplications applications {windows, clock};
};

TEST_F(ProcRunningApplicationsTest, readsTheEnvironmentOfTheUsersOwnProcessesOnly)
{
    // A real process of each user, asleep: the kernel lets root read anyone's environment, and the app must not.
    const auto start = [](const QStringList &command) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"CHROME_DESKTOP"_s, u"chromium.desktop"_s);
        environment.insert(u"QUORVANE_EMPTY"_s, QString());
        process->setProcessEnvironment(environment);
        process->start(command.first(), command.mid(1));
        EXPECT_TRUE(process->waitForStarted()) << process->errorString().toStdString();
        return process;
    };
    const auto stop = [](QProcess &process) {
        process.kill();
        process.waitForFinished();
    };
    const QString sleep = QStandardPaths::findExecutable(u"sleep"_s);
    ASSERT_FALSE(sleep.isEmpty());
    const auto own = start({sleep, u"600"_s});
    // Until the child has become the program, it still shows this test's own environment.
    std::optional<QStringList> environment;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        environment = applications.readLaunchEnvironment(qint32(own->processId()));
        return environment && environment->contains(u"CHROME_DESKTOP=chromium.desktop"_s);
    }));
    EXPECT_TRUE(environment->contains(u"QUORVANE_EMPTY="_s));
    stop(*own);
    EXPECT_FALSE(applications.readLaunchEnvironment(qint32(own->processId())));
    EXPECT_FALSE(applications.readLaunchEnvironment(0));

    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    if (::geteuid() != 0 || setpriv.isEmpty())
        GTEST_SKIP() << "another user's process needs root and setpriv";
    const auto others
        = start({setpriv, u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, sleep, u"600"_s});
    // setpriv changes user and then becomes the sleeping program, under the same process id.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QFile status(u"/proc/%1/status"_s.arg(others->processId()));
        return status.open(QIODevice::ReadOnly) && parseProcessRealUserID(status.readAll()).value_or(0) != 0
            && QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(others->processId())) == QFileInfo(sleep).canonicalFilePath();
    }));
    EXPECT_TRUE(QFile(u"/proc/%1/environ"_s.arg(others->processId())).open(QIODevice::ReadOnly))
        << "the kernel lets root read it";
    EXPECT_FALSE(applications.readLaunchEnvironment(qint32(others->processId())));
    stop(*others);
}

TEST_F(ProcRunningApplicationsTest, readsRealProcesses)
{
    const auto first = sandbox.launch({.executableName = u"brave-browser"_s,
        .arguments = {u"--profile-directory=Default"_s, u""_s, u"--enable-automation"_s},
        .hasDisplay = true});
    const auto second = sandbox.launch({.executableName = u"brave-browser"_s, .hasDisplay = false});
    const auto other = sandbox.launch({.executableName = u"opera"_s});
    ASSERT_TRUE(first && second && other);

    // Only this test's own: other tests may run simulated browsers of these names on the same machine meanwhile.
    QList<RunningApplication> braves = applications.applications({u"brave-browser"_s, u"brave"_s});
    braves.removeIf([&](const RunningApplication &application) {
        return application.processIdentifier != first->processIdentifier()
            && application.processIdentifier != second->processIdentifier();
    });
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
    // Counted among this test's own processes only, as above.
    const QList<RunningApplication> remaining = applications.applications({u"brave-browser"_s});
    const auto lists = [&remaining](qint64 pid) {
        return std::any_of(remaining.cbegin(), remaining.cend(),
            [pid](const RunningApplication &application) { return application.processIdentifier == pid; });
    };
    EXPECT_FALSE(lists(firstApplication.processIdentifier));
    EXPECT_TRUE(lists(second->processIdentifier()));
}

/// This process's open pidfds, counted by the process each names (-1 once that process has been reaped).
std::map<qint32, int> openProcessDescriptors()
{
    std::map<qint32, int> counts;
    const QDir descriptors(u"/proc/self/fdinfo"_s);
    for (const QString &entry : descriptors.entryList(QDir::Files)) {
        QFile info(descriptors.filePath(entry));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n')) {
            if (line.startsWith("Pid:"))
                ++counts[line.mid(4).trimmed().toInt()];
        }
    }
    return counts;
}

/// A child that sits still until `release` is closed, then exits and stays a zombie until it is waited for.
struct WaitingChild {
    WaitingChild()
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        processIdentifier = ::fork();
        if (processIdentifier == 0) {
            ::close(ends[1]);
            char byte;
            (void)!::read(ends[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ends[0]);
        release = ends[1];
    }
    ~WaitingChild()
    {
        exit();
        if (processIdentifier > 0)
            ::waitpid(processIdentifier, nullptr, 0);
    }
    WaitingChild(const WaitingChild &) = delete;
    WaitingChild &operator=(const WaitingChild &) = delete;

    /// Lets the child exit and waits until the kernel shows it as a zombie, without reaping it.
    void exit()
    {
        if (release < 0)
            return;
        ::close(std::exchange(release, -1));
        siginfo_t info {};
        ::waitid(P_PID, static_cast<id_t>(processIdentifier), &info, WEXITED | WNOWAIT);
    }

    qint32 processIdentifier = -1;
    int release = -1;
};

TEST_F(ProcRunningApplicationsTest, endedProcessesAnswerAtOnceWithoutTimePassing)
{
    const auto browser = sandbox.launch({.executableName = u"opera"_s});
    WaitingChild child;
    ASSERT_TRUE(browser);
    ASSERT_GT(child.processIdentifier, 0);
    const qint32 browserPid = browser->processIdentifier();
    const RunningApplication running = *applications.application(browserPid);
    const RunningApplication waiting = *applications.application(child.processIdentifier);
    // A live process keeps its description for as long as the clock stands still.
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(applications.application(browserPid), running);
        EXPECT_FALSE(applications.isTerminated(waiting));
    }

    browser->kill();
    child.exit();
    const struct {
        const char *name;
        const RunningApplication &application;
    } cases[] = {{"killed and reaped", running}, {"exited, not yet reaped", waiting}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(applications.isTerminated(c.application));
        EXPECT_FALSE(applications.application(c.application.processIdentifier));
    }
}

/// A process name no other test program's processes run as, nor those of a second copy of this one running beside
/// it: the process table these tests read is the machine's.
QString ownProcessName(QStringView stem)
{
    return QString::number(QCoreApplication::applicationPid()) + u'-' + stem.toString();
}

TEST_F(ProcRunningApplicationsTest, closesProcessDescriptorsOfProcessesThatAreGone)
{
    // A name of this program's own, so that the listings hold these three alone.
    const QString name = ownProcessName(u"pidfd");
    const auto lasting = sandbox.launch({.executableName = name});
    const auto killed = sandbox.launch({.executableName = name});
    const auto listed = sandbox.launch({.executableName = name});
    ASSERT_TRUE(lasting && killed && listed);
    const std::map<qint32, int> before = openProcessDescriptors();
    const auto opened = [&before](qint32 pid) {
        const auto known = before.find(pid);
        return openProcessDescriptors()[pid] - (known == before.end() ? 0 : known->second);
    };
    auto proc = std::make_unique<ProcRunningApplications>(windows, clock);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(proc->applications({name}).size(), 3);
    for (const auto *process : {lasting.get(), killed.get(), listed.get()})
        EXPECT_EQ(opened(process->processIdentifier()), 1);

    // One goes while asked about by id, the other while the process list is read.
    killed->kill();
    EXPECT_FALSE(proc->application(killed->processIdentifier()));
    listed->kill();
    EXPECT_EQ(proc->applications({name}).size(), 1);
    EXPECT_EQ(opened(-1), 0);

    // Asking about every process of the machine, as a churn of frontmost applications would, keeps a bounded few.
    const auto total = [](const std::map<qint32, int> &counts) {
        int sum = 0;
        for (const auto &[pid, count] : counts)
            sum += count;
        return sum;
    };
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        if (const int pid = entry.toInt(); pid > 0)
            (void)proc->application(pid);
    }
    EXPECT_LE(total(openProcessDescriptors()) - total(before), 64);

    proc.reset();
    EXPECT_EQ(opened(lasting->processIdentifier()), 0);
    EXPECT_LE(total(openProcessDescriptors()), total(before));
}

// Between two readings of the process table the first list may serve again, but never past a process that started
// or one that ended since.
TEST_F(ProcRunningApplicationsTest, listsProcessesThatStartOrEndBetweenTwoListings)
{
    const QString name = ownProcessName(u"late");
    EXPECT_TRUE(applications.applications({name}).isEmpty());
    const auto first = sandbox.launch({.executableName = name});
    ASSERT_TRUE(first);
    EXPECT_EQ(applications.applications({name}).size(), 1);
    const auto second = sandbox.launch({.executableName = name});
    ASSERT_TRUE(second);
    EXPECT_EQ(applications.applications({name}).size(), 2);
    first->kill();
    const QList<RunningApplication> left = applications.applications({name});
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().processIdentifier, second->processIdentifier());
}

// The names are this test's own: the table is the machine's, where other tests run simulated browsers meanwhile.
TEST_F(ProcRunningApplicationsTest, matchesOnTheKernelsFifteenBytes)
{
    const QString name = ownProcessName(u"fifteen-bytes-stable");
    const auto browser = sandbox.launch({.executableName = name});
    ASSERT_TRUE(browser);
    EXPECT_EQ(applications.application(browser->processIdentifier())->executableName, name.left(15));
    EXPECT_EQ(applications.applications({name}).size(), 1);
    EXPECT_TRUE(applications.applications({name.left(14)}).isEmpty());
}

/// The bytes of a literal that holds NULs of its own, without the one that ends it.
template <std::size_t size> QByteArray procBytes(const char (&text)[size])
{
    return QByteArray(text, size - 1);
}

// A proc file system of files written by the test, so that processes come and go at once and without timing.
struct FakeProcess {
    qint32 pid = 0;
    const char *name = "launcher";
    qint32 parent = 1;
    quint64 startTime = 5000;
    /// None leaves the file out, as the kernel refuses it for a process that may not be inspected.
    std::optional<QByteArray> environment = procBytes("DISPLAY=:0\0");
    QByteArray commandLine = procBytes("/usr/bin/launcher\0");
    /// The children the kernel lists per thread: thread id, then the children that thread started.
    std::map<qint32, QList<qint32>> childrenByThread {};
    /// The real user id on the status file's "Uid:" line; none leaves the file out.
    std::optional<quint32> userID = ::getuid();
};

void writeFakeProcess(const QTemporaryDir &root, const FakeProcess &process)
{
    const QString directory = root.filePath(QString::number(process.pid));
    ASSERT_TRUE(QDir().mkpath(directory));
    const auto write = [&directory](const QString &file, const QByteArray &bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(directory + u'/' + file).path()));
        QFile out(directory + u'/' + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    write(u"stat"_s,
        QByteArray::number(process.pid) + " (" + process.name + ") S " + QByteArray::number(process.parent)
            + " 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 " + QByteArray::number(process.startTime) + " 0 0\n");
    write(u"comm"_s, QByteArray(process.name) + '\n');
    if (process.userID) {
        const QByteArray id = QByteArray::number(*process.userID);
        write(u"status"_s,
            "Name:\t" + QByteArray(process.name) + "\nUid:\t" + id + '\t' + id + '\t' + id + '\t' + id + '\n');
    }
    write(u"cmdline"_s, process.commandLine);
    if (process.environment)
        write(u"environ"_s, *process.environment);
    else
        QFile::remove(directory + u"/environ"_s);
    for (const auto &[thread, children] : process.childrenByThread) {
        QByteArray list;
        for (const qint32 child : children)
            list += QByteArray::number(child) + ' ';
        write(u"task/"_s + QString::number(thread) + u"/children"_s, list);
    }
}

void writeFakeProcess(const QTemporaryDir &root, qint32 pid, const char *name, quint64 startTime = 5000)
{
    writeFakeProcess(root, FakeProcess {.pid = pid, .name = name, .startTime = startTime});
}

// Chromium writes its process titles over the environment of its processes, so what the window manager and the
// process tree say must decide before the environment does.
TEST(ProcRunningApplicationsPolicy, windowsAndTheProcessTreeDecideBeforeTheEnvironment)
{
    const QByteArray wiped(64, '\0');
    const QByteArray browser = procBytes("/usr/lib/chromium/chromium\0--user-data-dir=/tmp/p\0");
    // Subprocesses as Chromium rewrites their command lines: one title with spaces.
    const QByteArray renderer = procBytes("/usr/lib/chromium/chromium --type=renderer --lang=en\0");
    const QByteArray zygote = procBytes("/usr/lib/chromium/chromium --type=zygote\0");
    const QByteArray helper = procBytes("/usr/bin/helper\0");
    const struct {
        const char *name;
        std::optional<QByteArray> environment;
        QByteArray commandLine;
        std::map<qint32, QList<qint32>> childrenByThread;
        bool ownsWindow;
        ActivationPolicy expected;
    } cases[] = {
        {"window owner, environment wiped", wiped, browser, {}, true, ActivationPolicy::Regular},
        {"browser main process without a window yet, environment wiped", wiped, browser, {{100, {200}}}, false,
            ActivationPolicy::Regular},
        {"subprocesses started by a helper thread", wiped, browser, {{100, {}}, {107, {201, 200}}}, false,
            ActivationPolicy::Regular},
        {"children that are no browser subprocesses", wiped, browser, {{100, {202}}}, false,
            ActivationPolicy::Background},
        {"a subprocess whose children are subprocesses", wiped, zygote, {{100, {200}}}, false,
            ActivationPolicy::Background},
        {"environment that cannot be read", std::nullopt, browser, {}, false, ActivationPolicy::Regular},
        {"environment naming a display", procBytes("DISPLAY=:0\0"), browser, {}, false, ActivationPolicy::Regular},
        {"environment without a display", procBytes("HOME=/root\0"), browser, {}, false, ActivationPolicy::Background},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir root;
        StaticWindowServer windows;
        ManualScheduler clock;
        const ProcRunningApplications applications(windows, clock, root.path());
        writeFakeProcess(root,
            {.pid = 100,
                .name = "chromium",
                .environment = c.environment,
                .commandLine = c.commandLine,
                .childrenByThread = c.childrenByThread});
        writeFakeProcess(root, {.pid = 200, .name = "chromium", .environment = wiped, .commandLine = renderer});
        writeFakeProcess(root, {.pid = 201, .name = "chromium", .environment = wiped, .commandLine = renderer});
        writeFakeProcess(root, {.pid = 202, .name = "helper", .environment = wiped, .commandLine = helper});
        if (c.ownsWindow)
            windows.setClientWindowOwners({300, 100});
        const auto application = applications.application(100);
        ASSERT_TRUE(application);
        EXPECT_EQ(application->activationPolicy, c.expected);
        // The renderer, without a window of its own, stays a background process.
        EXPECT_EQ(applications.application(200)->activationPolicy, ActivationPolicy::Background);
    }
}

TEST(ProcRunningApplicationsOwner, anotherUsersProcessIsNoApplication)
{
    const QTemporaryDir root;
    StaticWindowServer windows;
    ManualScheduler clock;
    const ProcRunningApplications applications(windows, clock, root.path());
    const quint32 otherUser = ::getuid() + 1;
    writeFakeProcess(root, 100, "chromium");
    writeFakeProcess(root, FakeProcess {.pid = 101, .name = "chromium", .userID = otherUser});
    writeFakeProcess(root, FakeProcess {.pid = 102, .name = "chromium", .userID = std::nullopt});
    windows.setClientWindowOwners({100, 101, 102});

    EXPECT_TRUE(applications.application(100));
    EXPECT_FALSE(applications.application(101)) << "another user's browser";
    EXPECT_FALSE(applications.application(102)) << "an owner that cannot be read";
    const QList<RunningApplication> listed = applications.applications({u"chromium"_s});
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().processIdentifier, 100);
}

TEST(ProcRunningApplicationsNames, changedNameIsSeenOnceItMayHaveChanged)
{
    // Each process starts as "launcher" and starts another program (same start time) at `execAt`.
    const struct {
        const char *name;
        qint32 pid;
        int execAt;
        int seenAt;
    } cases[] = {
        {"young: read every 2 s", 100, 1, 2},
        // Last read at 8 s, the last moment it counted as young.
        {"established: read 20 s later", 100, 12, 28},
        {"established: spread by its id", 119, 12, 47},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir root;
        const StaticWindowServer windows;
        ManualScheduler clock;
        const ProcRunningApplications applications(windows, clock, root.path());
        writeFakeProcess(root, c.pid, "launcher");
        // Listed every second, as the monitoring does.
        for (int second = 0; second <= c.seenAt; ++second) {
            if (second == c.execAt)
                writeFakeProcess(root, c.pid, "vivaldi-bin");
            const QList<RunningApplication> found = applications.applications({u"launcher"_s, u"vivaldi-bin"_s});
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found.first().executableName, second < c.seenAt ? u"launcher"_s : u"vivaldi-bin"_s)
                << "at " << second << " s";
            EXPECT_EQ(applications.application(c.pid), found.first());
            clock.advance(1);
        }
    }
}

TEST(ProcRunningApplicationsNames, reusedProcessIdentifierIsReadAnew)
{
    const struct {
        const char *name;
        bool isListedWhileGone;
    } cases[] = {{"listed while gone", true}, {"taken over between two listings", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir root;
        const StaticWindowServer windows;
        ManualScheduler clock;
        const ProcRunningApplications applications(windows, clock, root.path());
        writeFakeProcess(root, 300, "launcher", 5000);
        ASSERT_EQ(applications.applications({u"launcher"_s}).size(), 1);
        ASSERT_TRUE(QDir(root.filePath(u"300"_s)).removeRecursively());
        if (c.isListedWhileGone) {
            EXPECT_TRUE(applications.applications({u"launcher"_s}).isEmpty());
        }
        writeFakeProcess(root, 300, "vivaldi-bin", 9000);

        EXPECT_TRUE(applications.applications({u"launcher"_s}).isEmpty());
        const QList<RunningApplication> found = applications.applications({u"vivaldi-bin"_s});
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().executableName, u"vivaldi-bin"_s);
        EXPECT_EQ(found.first().launchTime, 9000u);
    }
}

/// A proc file system of the test's own that tells when processes start, as the machine's does: "self" names this
/// process, and the kernel's counter of issued ids is a file that the test moves on.
class IssuingProcRoot {
public:
    IssuingProcRoot()
    {
        const QByteArray self = QFile::encodeName(root.filePath(u"self"_s));
        EXPECT_EQ(::symlink(QByteArray::number(::getpid()).constData(), self.constData()), 0);
        EXPECT_TRUE(QDir().mkpath(root.filePath(u"sys/kernel"_s)));
        issueUpTo(32000);
    }

    void issueUpTo(qint32 last) const
    {
        QFile counter(root.filePath(u"sys/kernel/ns_last_pid"_s));
        ASSERT_TRUE(counter.open(QIODevice::WriteOnly));
        counter.write(QByteArray::number(last) + '\n');
    }

    QTemporaryDir root;
};

/// Lists the processes of `name` once a second for `seconds`, as the monitoring does, until they are established.
void listEverySecond(const ProcRunningApplications &applications, ManualScheduler &clock, const QString &name,
    int seconds, qsizetype expected)
{
    for (int second = 0; second < seconds; ++second) {
        ASSERT_EQ(applications.applications({name}).size(), expected) << "at " << second << " s";
        clock.advance(1);
    }
}

// Where the table tells when processes start, names are kept until their process is gone or its id is issued again;
// an id taken over between two listings is read at once, and so is every name after a pause in which the counter
// could have come round.
TEST(ProcRunningApplicationsIssued, takenOverIdIsReadAtOnce)
{
    const struct {
        const char *name;
        qint32 issuedSince;
        TimeInterval pause;
    } cases[] = {
        {"issued again after the counter came round", 310, 0},
        {"after a pause, whatever the counter says", 32005, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const IssuingProcRoot proc;
        const StaticWindowServer windows;
        ManualScheduler clock;
        const ProcRunningApplications applications(windows, clock, proc.root.path());
        writeFakeProcess(proc.root, 300, "launcher", 5000);
        listEverySecond(applications, clock, u"launcher"_s, 12, 1);

        ASSERT_TRUE(QDir(proc.root.filePath(u"300"_s)).removeRecursively());
        writeFakeProcess(proc.root, 300, "vivaldi-bin", 9000);
        proc.issueUpTo(c.issuedSince);
        clock.advance(c.pause);
        const QList<RunningApplication> found = applications.applications({u"vivaldi-bin"_s});
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().launchTime, 9000u);
        EXPECT_TRUE(applications.applications({u"launcher"_s}).isEmpty());
    }
}

// A program started in an established process's own place keeps the process's id and issues none; a browser's first
// helper process issues one, and the browser is listed with it.
TEST(ProcRunningApplicationsIssued, programStartedInPlaceIsListedWithItsFirstChild)
{
    const IssuingProcRoot proc;
    const StaticWindowServer windows;
    ManualScheduler clock;
    const ProcRunningApplications applications(windows, clock, proc.root.path());
    writeFakeProcess(proc.root, 100, "launcher");
    listEverySecond(applications, clock, u"launcher"_s, 12, 1);

    writeFakeProcess(proc.root, 100, "vivaldi-bin");
    writeFakeProcess(proc.root, FakeProcess {.pid = 32001, .name = "vivaldi-bin", .parent = 100});
    proc.issueUpTo(32001);
    const QList<RunningApplication> found = applications.applications({u"vivaldi-bin"_s});
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).processIdentifier, 100);
    EXPECT_EQ(found.at(1).processIdentifier, 32001);
}

TEST(ProcRunningApplicationsSnapshot, heldReadingServesUntilTheLastHoldGoes)
{
    const QTemporaryDir root;
    const StaticWindowServer windows;
    ManualScheduler clock;
    const ProcRunningApplications applications(windows, clock, root.path());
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
    // A hold kept through a long pass still sees processes go, once its reading has aged.
    clock.advance(0.25);
    EXPECT_TRUE(applications.isTerminated(first));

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
    EXPECT_EQ(server.clientWindowOwners(), QList<qint32> {});
}

} // namespace
