/*
 * Checks which program a browser launch or restart starts, with which switches and variables, and
 * which processes are asked to quit, without running anything. A RecordingPrograms hands its
 * callbacks to an ExecutableBrowserLauncher; the test calls launch, relaunch or requestQuit and
 * then compares what the callbacks recorded. The callbacks point back at the recorder, so the
 * recorder is declared before its launcher and must outlive it. Where menu entries or launcher
 * scripts matter, real files are written to temporary folders, because their content decides the
 * result.
 */
#include "browser-monitoring/permission/executable-browser-launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

// One startDetached call as it arrived. The program is kept apart from the arguments, so the
// arguments begin with the first switch, and the environment holds "NAME=value" strings.
struct StartedProgram {
    QString program;
    QStringList arguments;
    QStringList environment;
};

/// Programs found only where `installed` names them, started without running anything.
struct RecordingPrograms {
    // Maps what is asked for, a bare name or a full path, to the path returned. A key that is
    // absent gives a null string, which stands for "not found".
    QMap<QString, QString> installed;
    // Returned by each recorded start; std::nullopt plays a start that failed. It is 64 bits wide
    // while the launcher returns 32, so a test can feed in ids that do not fit.
    std::optional<qint64> startedProcess = 4242;
    // Names in the order asked, misses included, so a test can check the order of preference and
    // that nothing was asked at all.
    QStringList lookedUp {};
    QList<StartedProgram> started {};
    QList<qint32> signalled {};

    // The three callbacks capture `this`. A recorder that is moved or destroyed while a launcher
    // still holds them would leave them pointing at the wrong object.
    ExecutableBrowserLauncher::Programs programs()
    {
        return {.findExecutable =
                    [this](const QString &name) {
                        lookedUp.append(name);
                        return installed.value(name);
                    },
            .startDetached =
                [this](const QString &program, const QStringList &arguments, const QStringList &environment) {
                    // Recorded before the result is returned, so a start that fails still shows up
                    // as one attempt.
                    started.append({program, arguments, environment});
                    return startedProcess;
                },
            .sendQuitSignal =
                [this](qint32 processIdentifier) {
                    signalled.append(processIdentifier);
                    // Succeeds for whatever id arrives, so a false from requestQuit can only come
                    // from the launcher's own check.
                    return true;
                }};
    }
};

// The first case installs both chromium and google-chrome. QMap keeps chromium first, yet
// google-chrome must win, so the preference comes from the launcher's order of names and not from
// the order of the map. With chromium alone, the same browser falls back to it.
TEST(ExecutableBrowserLauncher, startsTheFirstInstalledProgramWithDevToolsOnLoopbackOnly)
{
    const struct {
        const char *name;
        SupportedBrowser browser;
        QMap<QString, QString> installed;
        QString program;
    } cases[] = {
        {"branded chrome first", SupportedBrowser::GoogleChrome,
            {{u"chromium"_s, u"/usr/bin/chromium"_s}, {u"google-chrome"_s, u"/opt/google/chrome/google-chrome"_s}},
            u"/opt/google/chrome/google-chrome"_s},
        {"chromium for chrome", SupportedBrowser::GoogleChrome, {{u"chromium"_s, u"/usr/bin/chromium"_s}},
            u"/usr/bin/chromium"_s},
        {"edge", SupportedBrowser::MicrosoftEdge, {{u"microsoft-edge-stable"_s, u"/usr/bin/microsoft-edge-stable"_s}},
            u"/usr/bin/microsoft-edge-stable"_s},
        {"brave", SupportedBrowser::Brave, {{u"brave-browser"_s, u"/usr/bin/brave-browser"_s}},
            u"/usr/bin/brave-browser"_s},
        {"opera", SupportedBrowser::Opera, {{u"opera"_s, u"/usr/bin/opera"_s}}, u"/usr/bin/opera"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrograms recorder {.installed = c.installed};
        ExecutableBrowserLauncher launcher(recorder.programs());
        EXPECT_EQ(launcher.launch(c.browser), 4242);
        // An assertion that stops the test, because first() on an empty list is not allowed.
        ASSERT_EQ(recorder.started.size(), 1);
        EXPECT_EQ(recorder.started.first().program, c.program);
        // Port 0 on the default address: the browser binds 127.0.0.1 only and picks a free port.
        EXPECT_EQ(recorder.started.first().arguments, QStringList {u"--remote-debugging-port=0"_s});
    }
}

// The Exec line "chromium --enable-features=A %U" supplies the switches: the bare name is resolved
// to /usr/bin/chromium, --enable-features=A is kept, and %U, the desktop entry placeholder for
// addresses, is dropped because there is none to open.
TEST(ExecutableBrowserLauncher, startsABrowserThatDoesNotRunAsItsMenuEntryDoes)
{
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    // Only the system folder is made. The user folder stays absent, so a file found there at the
    // end could only come from the launch.
    ASSERT_TRUE(QDir().mkpath(folders.filePath(u"system"_s)));
    QFile entry(folders.filePath(u"system/chromium.desktop"_s));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nName=Chromium\nExec=chromium --enable-features=A %U\n");
    // Closing flushes the buffered text, so the entry is complete on disk before the launcher
    // reads it.
    entry.close();
    const auto entries = std::make_shared<BrowserDesktopEntries>(BrowserDesktopEntries::Folders {
        .user = folders.filePath(u"user"_s), .system = {folders.filePath(u"system"_s)}});
    RecordingPrograms recorder {.installed = {{u"chromium"_s, u"/usr/bin/chromium"_s}}};
    ExecutableBrowserLauncher launcher(recorder.programs(), entries);
    EXPECT_EQ(launcher.launch(SupportedBrowser::GoogleChrome), 4242);
    ASSERT_EQ(recorder.started.size(), 1);
    EXPECT_EQ(recorder.started.first().program, u"/usr/bin/chromium"_s);
    // The order counts as well: the entry's switches come first and the DevTools port is appended.
    EXPECT_EQ(
        recorder.started.first().arguments, (QStringList {u"--enable-features=A"_s, u"--remote-debugging-port=0"_s}));
    // Launching writes nothing: the user's entry follows the browser's inclusion, not a start.
    EXPECT_FALSE(QFileInfo::exists(folders.filePath(u"user/chromium.desktop"_s)));

    // Without an entry of the browser, its program starts as before.
    RecordingPrograms opera {.installed = {{u"opera"_s, u"/usr/bin/opera"_s}}};
    // Shares the entries of the first launcher, which hold nothing but chromium.desktop, so this
    // browser has to be found by its program name.
    ExecutableBrowserLauncher operaLauncher(opera.programs(), entries);
    EXPECT_EQ(operaLauncher.launch(SupportedBrowser::Opera), 4242);
    ASSERT_EQ(opera.started.size(), 1);
    EXPECT_EQ(opera.started.first().program, u"/usr/bin/opera"_s);
}

TEST(ExecutableBrowserLauncher, startsNothingWhenNoProgramIsFoundOrStartingFails)
{
    RecordingPrograms missing;
    ExecutableBrowserLauncher nothingInstalled(missing.programs());
    EXPECT_EQ(nothingInstalled.launch(SupportedBrowser::GoogleChrome), std::nullopt);
    // With nothing installed each name is tried in turn, which makes the whole preference list
    // visible: the branded names first, chromium last.
    EXPECT_EQ(
        missing.lookedUp, (QStringList {u"google-chrome"_s, u"google-chrome-stable"_s, u"chrome"_s, u"chromium"_s}));
    EXPECT_TRUE(missing.started.isEmpty());

    // Safari never runs here: nothing is even looked up.
    EXPECT_EQ(nothingInstalled.launch(SupportedBrowser::Safari), std::nullopt);
    // Still the four names of the launch above, since the same recorder is used and its list is
    // not cleared in between.
    EXPECT_EQ(missing.lookedUp.size(), 4);

    // A program that fails to start is not replaced by the next name: the user asked for that browser.
    RecordingPrograms failing {
        .installed = {{u"google-chrome"_s, u"/usr/bin/google-chrome"_s}, {u"chromium"_s, u"/usr/bin/chromium"_s}},
        .startedProcess = std::nullopt};
    ExecutableBrowserLauncher launcher(failing.programs());
    EXPECT_EQ(launcher.launch(SupportedBrowser::GoogleChrome), std::nullopt);
    // Both names are installed here, so falling back after the failure would have recorded a
    // second start.
    EXPECT_EQ(failing.started.size(), 1);

    // A process id that no process of this system can have counts as not started.
    for (const qint64 processIdentifier : {qint64 {0}, qint64 {-1}, qint64 {1} << 40}) {
        // The last value is 1 << 40, or 1099511627776, far above the 32-bit maximum of 2147483647.
        // Cut down to 32 bits it would become 0, so the range has to be checked before the id is
        // narrowed.
        SCOPED_TRACE(processIdentifier);
        RecordingPrograms odd {.installed = {{u"opera"_s, u"/usr/bin/opera"_s}}, .startedProcess = processIdentifier};
        ExecutableBrowserLauncher oddLauncher(odd.programs());
        EXPECT_EQ(oddLauncher.launch(SupportedBrowser::Opera), std::nullopt);
    }
}

// Each case gives a process's command line, program first, and its environment. From these
// relaunch either derives the program, the switches to keep and the variables to carry, or refuses
// by returning nothing.
TEST(ExecutableBrowserLauncher, restartsTheUsersBrowserAsItRanWithDevToolsAndItsSession)
{
    // The full path is a key too, so a launcher script named by its path can be found.
    // /opt/gone/chromium and /bin/sh have no entry.
    const QMap<QString, QString> installed {
        {u"chromium"_s, u"/usr/bin/chromium"_s}, {u"/usr/bin/chromium"_s, u"/usr/bin/chromium"_s}};
    // Expected after the kept switches in each restart that succeeds.
    const QStringList added {u"--remote-debugging-port=0"_s, u"--restore-last-session"_s};
    const QStringList debianChromium {
        u"/usr/lib/chromium/chromium"_s, u"--enable-remote-extensions"_s, u"--user-data-dir=/home/nora/work profile"_s};
    const QStringList debianSwitches {u"--enable-remote-extensions"_s, u"--user-data-dir=/home/nora/work profile"_s};
    // The variables that must be carried over. The first case puts HOME, an API key and TERM in
    // front of them, and none of those three may reach the new process.
    const QStringList identity {u"CHROME_DESKTOP=chromium.desktop"_s, u"CHROME_WRAPPER=/usr/bin/chromium"_s,
        u"CHROME_VERSION_EXTRA=built on Debian GNU/Linux 12 (bookworm)"_s};
    // Environments that differ in the launcher path alone, so a different outcome is due to that
    // path.
    const auto withWrapper = [](const QString &wrapper) {
        return QStringList {u"CHROME_DESKTOP=chromium.desktop"_s, u"CHROME_WRAPPER="_s + wrapper};
    };
    const struct {
        const char *name;
        SupportedBrowser browser;
        QStringList ran;
        // Empty when the restart must be refused.
        std::optional<QString> program;
        QStringList arguments;
        QStringList environment = {};
        // Left empty in cases without an environment, where the new process must be given no
        // variables.
        QStringList carried = {};
    } cases[] = {
        // Debian's launcher script set up the browser and named its desktop entry: the restart goes through it
        // again, and only the variables that say which browser it is come along, never the rest.
        {"debian chromium through its launcher", SupportedBrowser::GoogleChrome, debianChromium, u"/usr/bin/chromium"_s,
            debianSwitches, QStringList {u"HOME=/home/nora"_s, u"GOOGLE_API_KEY=secret"_s, u"TERM=xterm"_s} + identity,
            identity},
        // A launcher that is gone, relative, or not the browser's leaves the program as it ran, still named.
        {"launcher gone", SupportedBrowser::GoogleChrome, debianChromium, u"/usr/lib/chromium/chromium"_s,
            debianSwitches, withWrapper(u"/opt/gone/chromium"_s), withWrapper(u"/opt/gone/chromium"_s)},
        {"launcher not the browser's", SupportedBrowser::GoogleChrome, debianChromium, u"/usr/lib/chromium/chromium"_s,
            debianSwitches, withWrapper(u"/bin/sh"_s), withWrapper(u"/bin/sh"_s)},
        {"relative launcher", SupportedBrowser::GoogleChrome, debianChromium, u"/usr/lib/chromium/chromium"_s,
            debianSwitches, withWrapper(u"chromium"_s), withWrapper(u"chromium"_s)},
        {"launcher of a program that is not the browser's", SupportedBrowser::GoogleChrome,
            {u"/bin/sh"_s, u"-c"_s, u"chromium"_s}, std::nullopt, {}, identity},
        // Debian's launcher starts the real program with its own switches, the address in their midst.
        {"debian chromium", SupportedBrowser::GoogleChrome,
            {u"/usr/lib/chromium/chromium"_s, u"--enable-remote-extensions"_s, u"--load-extension="_s,
                u"https://example.com"_s, u"--user-data-dir=/home/nora/work profile"_s},
            u"/usr/lib/chromium/chromium"_s,
            {u"--enable-remote-extensions"_s, u"--load-extension="_s, u"--user-data-dir=/home/nora/work profile"_s}},
        {"bare name from the search path", SupportedBrowser::GoogleChrome, {u"chromium"_s, u"--user-data-dir=/tmp/p"_s},
            u"/usr/bin/chromium"_s, {u"--user-data-dir=/tmp/p"_s}},
        // An earlier DevTools switch is replaced, and everything after "--" is an address.
        {"earlier devtools switches", SupportedBrowser::Brave,
            {u"/opt/brave.com/brave/brave"_s, u"--remote-debugging-port=9222"_s, u"--remote-debugging-pipe"_s,
                u"--restore-last-session"_s, u"--incognito"_s, u"--"_s, u"--not-a-switch"_s},
            u"/opt/brave.com/brave/brave"_s, {u"--incognito"_s}},
        {"path cleaned", SupportedBrowser::Opera, {u"/usr/lib/../bin/opera"_s}, u"/usr/bin/opera"_s, {}},
        // Never another program, whatever a process's command line says.
        {"another program", SupportedBrowser::GoogleChrome, {u"/bin/sh"_s, u"-c"_s, u"chromium"_s}, std::nullopt, {}},
        {"another browser's program", SupportedBrowser::MicrosoftEdge, {u"/usr/bin/chromium"_s}, std::nullopt, {}},
        {"relative path", SupportedBrowser::GoogleChrome, {u"./chromium"_s}, std::nullopt, {}},
        {"bare name not installed", SupportedBrowser::GoogleChrome, {u"google-chrome"_s}, std::nullopt, {}},
        {"nothing read", SupportedBrowser::GoogleChrome, {}, std::nullopt, {}},
        {"safari", SupportedBrowser::Safari, {u"/usr/bin/safari"_s}, std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrograms recorder {.installed = installed};
        ExecutableBrowserLauncher launcher(recorder.programs());
        const std::optional<qint32> started = launcher.relaunch(c.browser, c.ran, c.environment);
        // A refusal must also start nothing. Moving on to the next case here keeps the empty
        // `program` from being dereferenced below.
        if (!c.program) {
            EXPECT_EQ(started, std::nullopt);
            EXPECT_TRUE(recorder.started.isEmpty());
            continue;
        }
        EXPECT_EQ(started, 4242);
        ASSERT_EQ(recorder.started.size(), 1);
        EXPECT_EQ(recorder.started.first().program, *c.program);
        // In the earlier DevTools case port 9222, the pipe switch and the old
        // --restore-last-session go and --incognito stays, so the result is --incognito, port 0
        // and a single --restore-last-session.
        EXPECT_EQ(recorder.started.first().arguments, c.arguments + added);
        EXPECT_EQ(recorder.started.first().environment, c.carried);
    }
}

TEST(ExecutableBrowserLauncher, restartsThroughTheMenuEntrysLauncherScriptOfTheProgramItRanAs)
{
    // Chromium's environment reads as blank once it has set its title, so the launcher it came through is not
    // known from there: the menu entry's program is taken when it is a script that starts the running program.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Creates the parent folders, writes the content and returns the full path; the file is closed
    // when `written` goes out of scope. It uses EXPECT_TRUE because the ASSERT macros return
    // without a value and cannot stand in a lambda that returns one.
    const auto file = [&root](const QString &path, const QByteArray &content) {
        const QString full = root.filePath(path);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(full).absolutePath()));
        QFile written(full);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(content);
        return full;
    };
    // Only the leading "#!" marks this as a script. It is never executed, since the recorder
    // merely notes the start.
    const QByteArray script = "#!/bin/sh\nexec \"$0\" \"$@\"\n";
    // Split in two because a hex escape takes in all hex digits that follow: in one literal the E
    // of ELF would become part of the escape.
    const QByteArray binary = "\x7f"
                              "ELF";
    const QString debianScript = file(u"usr/bin/chromium"_s, script);
    const QString debianProgram = file(u"usr/lib/chromium/chromium"_s, binary);
    const QString chromeScript = file(u"opt/google/chrome/google-chrome"_s, script);
    const QString chromeProgram = file(u"opt/google/chrome/chrome"_s, binary);
    const QString chromeLink = root.filePath(u"usr/bin/google-chrome-stable"_s);
    // The link needs its folder to exist. Writing usr/bin/chromium above has already created
    // usr/bin.
    ASSERT_TRUE(QFile::link(chromeScript, chromeLink));
    const QString otherChromium = file(u"opt/chromium-snapshot/chromium"_s, binary);
    const struct {
        const char *name;
        QString entryProgram;
        QString ran;
        QString started;
    } cases[] = {
        {"debian's script of the same name", debianScript, debianProgram, debianScript},
        {"google's script beside its program, through a link", chromeLink, chromeProgram, chromeLink},
        {"the entry starts the program itself", debianProgram, debianProgram, debianProgram},
        {"the entry's program is another browser's program", otherChromium, debianProgram, debianProgram},
        {"a script of another installation", debianScript, chromeProgram, chromeProgram},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh folders for each case, so the menu entry of one case cannot be read in the next.
        QTemporaryDir folders;
        ASSERT_TRUE(folders.isValid());
        ASSERT_TRUE(QDir().mkpath(folders.filePath(u"system"_s)));
        QFile entry(folders.filePath(u"system/chromium.desktop"_s));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        // --no-sandbox stands in the entry but not in the expected arguments, so switches merged
        // from the entry would fail the comparison.
        entry.write("[Desktop Entry]\nName=Chromium\nExec=" + c.entryProgram.toUtf8() + " --no-sandbox %U\n");
        entry.close();
        const auto entries = std::make_shared<BrowserDesktopEntries>(BrowserDesktopEntries::Folders {
            .user = folders.filePath(u"user"_s), .system = {folders.filePath(u"system"_s)}});
        // Nothing is installed here, so the expected program cannot come from a name lookup: it is
        // the entry's program or the one that ran.
        RecordingPrograms recorder;
        ExecutableBrowserLauncher launcher(recorder.programs(), entries);
        EXPECT_EQ(launcher.relaunch(SupportedBrowser::GoogleChrome, {c.ran, u"--user-data-dir=/p"_s}, {}), 4242);
        ASSERT_EQ(recorder.started.size(), 1);
        // For the linked script the link itself is expected, not the file it points to, so the
        // entry's path is started as written.
        EXPECT_EQ(recorder.started.first().program, c.started);
        // The switches are the running process's, which hold what its first start added: none of the entry's.
        EXPECT_EQ(recorder.started.first().arguments,
            (QStringList {u"--user-data-dir=/p"_s, u"--remote-debugging-port=0"_s, u"--restore-last-session"_s}));
    }
}

TEST(ExecutableBrowserLauncher, asksOnlyARealProcessToQuit)
{
    RecordingPrograms recorder;
    ExecutableBrowserLauncher launcher(recorder.programs());
    // Only the id varies while the executable name stays a real browser's, so a refusal is due to
    // the id.
    const auto process = [](qint32 identifier) {
        RunningApplication application;
        application.processIdentifier = identifier;
        application.executableName = u"chromium"_s;
        return application;
    };
    EXPECT_TRUE(launcher.requestQuit(process(7301)));
    // 0 and negative ids would signal a whole process group.
    EXPECT_FALSE(launcher.requestQuit(process(0)));
    EXPECT_FALSE(launcher.requestQuit(process(-1)));
    // The recorder would have noted and accepted 0 and -1 too, so this list shows that the refused
    // ids never reached the signal callback.
    EXPECT_EQ(recorder.signalled, QList<qint32> {7301});
}

} // namespace

} // namespace quorvane::testing
