/*
 * Checks how a browser's desktop entry is copied into the user's folder with a remote debugging
 * switch added, and how that copy is kept up to date and taken away again. The first tests work on
 * text alone: withAccess() rewrites an entry and launchCommand() turns one into a program with
 * arguments. The others use a temporary tree of user and system folders, where keepInStep()
 * compares files, reports what it did to each entry and maintains the user's MIME cache. There the
 * steps build on each other, since each call finds the files that the previous one left.
 */
#include "browser-monitoring/permission/browser-desktop-entries.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Both texts are whole files and are compared byte for byte, so spacing, comments and line ends
// count too.
struct EntryCase {
    const char *name;
    const char *system;
    const char *withAccess;
};

// The marker line goes directly under the [Desktop Entry] header, even when a comment precedes
// that header, and takes over the file's line ends. The switch goes before a trailing field code
// such as %U, or at the end when there is none. Only real keys count: "Exec=" inside Comment[de]
// and "DBusActivatable=" inside X-Note stay untouched. DBusActivatable itself must become false,
// because a launcher that activates the program over D-Bus does not run the Exec line and the
// switch would be lost.
const EntryCase entryCases[] = {
    {"main line and actions, field codes kept after the switch",
        "[Desktop Entry]\nName=Chromium\nExec=/usr/bin/chromium %U\nActions=new-window;new-private-window;\n\n"
        "[Desktop Action new-window]\nName=New Window\nExec=/usr/bin/chromium\n\n"
        "[Desktop Action new-private-window]\nName=New Incognito Window\nExec=/usr/bin/chromium --incognito\n",
        "[Desktop Entry]\nX-Quorvane-Access-Of=/usr/share/applications/chromium.desktop\nName=Chromium\n"
        "Exec=/usr/bin/chromium --remote-debugging-port=0 %U\nActions=new-window;new-private-window;\n\n"
        "[Desktop Action new-window]\nName=New Window\nExec=/usr/bin/chromium --remote-debugging-port=0\n\n"
        "[Desktop Action new-private-window]\nName=New Incognito Window\n"
        "Exec=/usr/bin/chromium --incognito --remote-debugging-port=0\n"},
    {"a wrapper's own words stay first, a quoted program stays whole",
        "# packaged\n[Desktop Entry]\nExec = env GDK_BACKEND=x11 \"/opt/my browser/chrome\" --flag %F\n"
        "TryExec=/opt/my browser/chrome\nComment[de]=Exec=nicht hier\n",
        "# packaged\n[Desktop Entry]\nX-Quorvane-Access-Of=/usr/share/applications/chromium.desktop\n"
        "Exec = env GDK_BACKEND=x11 \"/opt/my browser/chrome\" --flag --remote-debugging-port=0 %F\n"
        "TryExec=/opt/my browser/chrome\nComment[de]=Exec=nicht hier\n"},
    {"a line that already asks for a port keeps it, line ends kept",
        "[Desktop Entry]\r\nExec=chromium --remote-debugging-port=9222 %u\r\n",
        "[Desktop Entry]\r\nX-Quorvane-Access-Of=/usr/share/applications/chromium.desktop\r\n"
        "Exec=chromium --remote-debugging-port=9222 %u\r\n"},
    {"an entry D-Bus would activate runs its Exec line, which carries the switch",
        "[Desktop Entry]\nDBusActivatable=true\nExec=chromium %U\nActions=new-window;\n\n"
        "[Desktop Action new-window]\nExec=chromium --new-window\nX-Note=DBusActivatable=true\n",
        "[Desktop Entry]\nX-Quorvane-Access-Of=/usr/share/applications/chromium.desktop\nDBusActivatable=false\n"
        "Exec=chromium --remote-debugging-port=0 %U\nActions=new-window;\n\n"
        "[Desktop Action new-window]\nExec=chromium --new-window --remote-debugging-port=0\n"
        "X-Note=DBusActivatable=true\n"},
};

TEST(BrowserDesktopEntries, addsTheSwitchToEveryExecLineAndStartsThroughIt)
{
    for (const EntryCase &entry : entryCases) {
        SCOPED_TRACE(entry.name);
        // The path is what the marker line records as the entry's origin; these cases need no such
        // file on disk.
        EXPECT_EQ(BrowserDesktopEntries::withAccess(
                      QString::fromUtf8(entry.system), u"/usr/share/applications/chromium.desktop"_s)
                      .toStdString(),
            entry.withAccess);
    }
}

TEST(BrowserDesktopEntries, launchCommandIsTheMainLineUnquotedWithoutFieldCodes)
{
    // The Exec line of the main group is used even when an action's group comes first. Two layers
    // of escaping are undone in turn: the file's \\" first becomes \" and then, inside the quotes,
    // a plain quote. "%%" gives "%", while %f and %i disappear. In the third case \s is a space
    // and the quote after it is never closed, so there is no command.
    constexpr struct {
        const char *entry;
        const char *program;
        const char *arguments;
    } cases[] = {
        {"[Desktop Entry]\nExec=/usr/bin/chromium --remote-debugging-port=0 %U\n[Desktop Action a]\nExec=/bin/false\n",
            "/usr/bin/chromium", "--remote-debugging-port=0"},
        {"[Desktop Action a]\nExec=/bin/false\n[Desktop Entry]\nExec=\"/opt/my browser/chrome\" \"--name=a "
         "\\\\\"b\\\\\"\" "
         "100%% %f %i\n",
            "/opt/my browser/chrome", "--name=a \"b\"|100%"},
        {"[Desktop Entry]\nExec=\\s\"unclosed\n", "", ""},
        {"[Desktop Entry]\nName=No Exec\n", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        const std::optional<BrowserCommand> command = BrowserDesktopEntries::launchCommand(QString::fromUtf8(c.entry));
        // An empty program in the table stands for "no command expected"; the rest of the loop
        // would dereference an empty optional.
        if (*c.program == 0) {
            EXPECT_FALSE(command);
            continue;
        }
        ASSERT_TRUE(command);
        EXPECT_EQ(command->program.toStdString(), c.program);
        // Joining with "|" makes the borders visible: in the second case the argument with spaces
        // must still be one argument, followed by "100%".
        EXPECT_EQ(command->arguments.join(u'|').toStdString(), c.arguments);
    }
}

// GoogleTest creates a new fixture object for each test, so every test starts with an empty tree,
// which QTemporaryDir deletes afterwards.
class BrowserDesktopEntryFolders : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    [[nodiscard]] QString path(const QString &relative) const { return m_root.filePath(relative); }
    // Creates missing parent folders and replaces an existing file. A failed ASSERT leaves this
    // function but not the test that called it. The file is closed on return, so the next step
    // reads the complete text.
    void write(const QString &relative, const QByteArray &text) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).absolutePath()));
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // A file that is missing gives nullopt, one that is merely empty gives an empty array; the
    // removal checks rely on that difference.
    [[nodiscard]] std::optional<QByteArray> read(const QString &relative) const
    {
        QFile file(path(relative));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    // Builds a new object on each call, as a restarted program would, so what keepInStep() knows
    // about earlier steps has to come from the files. The order of the system folders matters:
    // local is searched before usr.
    [[nodiscard]] BrowserDesktopEntries entries() const
    {
        return BrowserDesktopEntries({.user = path(u"home/applications"_s),
            .system = {path(u"local/applications"_s), path(u"usr/applications"_s)}});
    }

    QTemporaryDir m_root;
};

TEST_F(BrowserDesktopEntryFolders, writesFollowsTheSystemAndRemovesOnlyItsOwn)
{
    // The first system folder wins, as it does for the menu.
    write(u"usr/applications/chromium.desktop"_s, "[Desktop Entry]\nExec=/usr/bin/chromium %U\n");
    write(u"local/applications/chromium.desktop"_s, "[Desktop Entry]\nExec=/usr/local/bin/chromium %U\n");
    write(u"usr/applications/google-chrome.desktop"_s, "[Desktop Entry]\nExec=/usr/bin/google-chrome-stable %U\n");
    // The user's own entry for Chrome, made by hand: never ours to change or delete.
    write(u"home/applications/google-chrome.desktop"_s, "[Desktop Entry]\nExec=google-chrome --lang=de\n");
    const QString chromium = path(u"home/applications/chromium.desktop"_s);
    const QString chrome = path(u"home/applications/google-chrome.desktop"_s);

    // Included by default, never granted: nothing is added.
    EXPECT_EQ(entries().keepInStep(SupportedBrowser::GoogleChrome, BrowserDesktopEntryAccess::Kept),
        (QList<BrowserDesktopEntryOutcome> {{chrome, BrowserDesktopEntryChange::KeptUsersOwn}}));
    EXPECT_FALSE(read(u"home/applications/chromium.desktop"_s));
    // Two entries belong to this one browser, Chrome's first and Chromium's second. The calls to
    // last() further down depend on that order to pick Chromium's outcome.
    EXPECT_EQ(entries().keepInStep(SupportedBrowser::GoogleChrome, BrowserDesktopEntryAccess::Granted),
        (QList<BrowserDesktopEntryOutcome> {
            {chrome, BrowserDesktopEntryChange::KeptUsersOwn}, {chromium, BrowserDesktopEntryChange::Written}}));
    // The marker names the file under local, which proves that the copy was made from there and
    // not from usr.
    EXPECT_EQ(read(u"home/applications/chromium.desktop"_s),
        "[Desktop Entry]\nX-Quorvane-Access-Of=" + path(u"local/applications/chromium.desktop"_s).toUtf8()
            + "\nExec=/usr/local/bin/chromium --remote-debugging-port=0 %U\n");
    // A second run over unchanged files must leave the copy alone.
    EXPECT_EQ(entries().keepInStep(SupportedBrowser::GoogleChrome, BrowserDesktopEntryAccess::Kept).last().change,
        BrowserDesktopEntryChange::Unchanged);

    // A browser update changes the system's entry; the user's follows it.
    write(u"local/applications/chromium.desktop"_s, "[Desktop Entry]\nExec=/usr/local/bin/chromium --new %U\n");
    // Kept is enough to renew a copy that exists already, whereas at the start of this test it did
    // not create one.
    EXPECT_EQ(entries().keepInStep(SupportedBrowser::GoogleChrome, BrowserDesktopEntryAccess::Kept).last().change,
        BrowserDesktopEntryChange::Written);
    EXPECT_TRUE(read(u"home/applications/chromium.desktop"_s)->contains("--new --remote-debugging-port=0 %U"));
    // What the launcher starts: the browser's first entry, as the system has it, with access.
    EXPECT_EQ(BrowserDesktopEntries::launchCommand(*entries().entryWithAccess(SupportedBrowser::GoogleChrome)),
        (BrowserCommand {u"/usr/bin/google-chrome-stable"_s, {u"--remote-debugging-port=0"_s}}));

    // Access off: ours goes, the user's own stays as it was.
    EXPECT_EQ(entries().keepInStep(SupportedBrowser::GoogleChrome, BrowserDesktopEntryAccess::Ended),
        (QList<BrowserDesktopEntryOutcome> {
            {chrome, BrowserDesktopEntryChange::KeptUsersOwn}, {chromium, BrowserDesktopEntryChange::Removed}}));
    EXPECT_FALSE(read(u"home/applications/chromium.desktop"_s));
    EXPECT_EQ(read(u"home/applications/google-chrome.desktop"_s), "[Desktop Entry]\nExec=google-chrome --lang=de\n");

    // A browser that is uninstalled takes its entry with it.
    EXPECT_EQ(entries().keepInStep(SupportedBrowser::GoogleChrome, BrowserDesktopEntryAccess::Granted).last().change,
        BrowserDesktopEntryChange::Written);
    // Both copies have to go: with the local one alone deleted, the entry under usr would take its
    // place as the source.
    ASSERT_TRUE(QFile::remove(path(u"local/applications/chromium.desktop"_s)));
    ASSERT_TRUE(QFile::remove(path(u"usr/applications/chromium.desktop"_s)));
    EXPECT_EQ(entries().keepInStep(SupportedBrowser::GoogleChrome, BrowserDesktopEntryAccess::Kept).last().change,
        BrowserDesktopEntryChange::Removed);
    // None of the folders holds an entry for Brave, so even a grant has nothing to report.
    EXPECT_FALSE(entries().keepInStep(SupportedBrowser::Brave, BrowserDesktopEntryAccess::Granted).size());
}

// The user's entry hides the system's of the same name from link handlers unless the user's folder's MIME cache
// lists it: once access is granted, links must still open the browser, and once it ends the cache names it no more.
TEST_F(BrowserDesktopEntryFolders, theUsersMimeCacheListsTheEntrySoLinksStillOpenTheBrowser)
{
    // The text/plain of the action's group must not reach the cache, since only the main group's
    // types count. /bin/true serves as a program that exists, because GIO ignores entries whose
    // program it cannot find.
    write(u"usr/applications/chromium.desktop"_s,
        "[Desktop Entry]\nType=Application\nName=Chromium\nExec=/bin/true %U\n"
        "MimeType=text/html;x-scheme-handler/http;\n\n[Desktop Action new-window]\nMimeType=text/plain;\n");
    write(u"usr/applications/mimeinfo.cache"_s,
        "[MIME Cache]\ntext/html=chromium.desktop;\nx-scheme-handler/http=chromium.desktop;\n");
    // Starts with a line of another program, a shared line and an image/png line that Chromium's
    // entry does not declare. Granting keeps vim's place before Chromium, drops the stale
    // image/png line and adds the missing http one. Ending takes Chromium's name out and removes
    // lines that become empty.
    write(u"home/applications/mimeinfo.cache"_s,
        "[MIME Cache]\nx-scheme-handler/quorvane=quorvane.desktop;\ntext/html=vim.desktop;chromium.desktop;\n"
        "image/png=chromium.desktop;\n");
    const QByteArray granted = "[MIME Cache]\nx-scheme-handler/quorvane=quorvane.desktop;\n"
                               "text/html=vim.desktop;chromium.desktop;\nx-scheme-handler/http=chromium.desktop;\n";
    const QByteArray ended = "[MIME Cache]\nx-scheme-handler/quorvane=quorvane.desktop;\ntext/html=vim.desktop;\n";

    // What GIO, which GNOME's and xdg-open's link handling go through, opens an address with.
    const auto webBrowser = [this]() -> std::string {
        const QString gio = QStandardPaths::findExecutable(u"gio"_s);
        if (gio.isEmpty())
            return "chromium.desktop";
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"LC_ALL"_s, u"C"_s);
        // Points GIO at the temporary tree. The config folder is never created, so the defaults
        // chosen by whoever runs the test have no influence, and without XDG_CURRENT_DESKTOP no
        // desktop-specific list is consulted.
        environment.insert(u"XDG_DATA_HOME"_s, path(u"home"_s));
        environment.insert(u"XDG_DATA_DIRS"_s, path(u"usr"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        environment.insert(u"XDG_CONFIG_DIRS"_s, path(u"config"_s));
        environment.remove(u"XDG_CURRENT_DESKTOP"_s);
        process.setProcessEnvironment(environment);
        process.start(gio, {u"mime"_s, u"x-scheme-handler/http"_s});
        // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda returns a
        // string.
        EXPECT_TRUE(process.waitForFinished());
        const QString firstLine = QString::fromUtf8(process.readAllStandardOutput()).section(u'\n', 0, 0);
        // An unexpected first line is returned as it is, so the failure message shows what GIO
        // answered.
        return firstLine.endsWith(u"chromium.desktop"_s) ? "chromium.desktop" : firstLine.toStdString();
    };

    // Holds a reference, so granted and ended must outlive the steps.
    struct Step {
        BrowserDesktopEntryAccess access;
        const QByteArray &cache;
    };
    // The order matters: Kept must find the cache as Granted left it and change nothing, and Ended
    // needs an entry to take away.
    const Step steps[] = {
        {BrowserDesktopEntryAccess::Granted, granted},
        {BrowserDesktopEntryAccess::Kept, granted},
        {BrowserDesktopEntryAccess::Ended, ended},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(static_cast<int>(step.access));
        (void)entries().keepInStep(SupportedBrowser::GoogleChrome, step.access);
        EXPECT_EQ(read(u"home/applications/mimeinfo.cache"_s), step.cache);
        // Holds after Ended too: with the user's copy gone, the system's entry and its own cache
        // in usr apply again.
        EXPECT_EQ(webBrowser(), "chromium.desktop");
    }

    // An entry written before its folder's cache listed it is listed at the next start.
    ASSERT_EQ(entries().keepInStep(SupportedBrowser::GoogleChrome, BrowserDesktopEntryAccess::Granted).last().change,
        BrowserDesktopEntryChange::Written);
    ASSERT_TRUE(QFile::remove(path(u"home/applications/mimeinfo.cache"_s)));
    // The outcome speaks of the entry alone, so it says Unchanged although the same call writes
    // the missing cache anew.
    EXPECT_EQ(entries().keepInStep(SupportedBrowser::GoogleChrome, BrowserDesktopEntryAccess::Kept).last().change,
        BrowserDesktopEntryChange::Unchanged);
    // The new cache holds nothing but Chromium's types; the lines of the other programs went with
    // the deleted file.
    EXPECT_EQ(read(u"home/applications/mimeinfo.cache"_s),
        "[MIME Cache]\ntext/html=chromium.desktop;\nx-scheme-handler/http=chromium.desktop;\n");
    EXPECT_EQ(webBrowser(), "chromium.desktop");
}

} // namespace

} // namespace quorvane
