/*
 * Tests the desktop entry that starts the program at login, on real files below a temporary home.
 * Registering writes the entry, status reads its state back from disk, and unregistering removes
 * it. The command line is built by execValue, and when it yields no value the item reports
 * NotFound and refuses to register. Each test that touches files creates the temporary home first
 * and keeps it until the end, since the entry path is resolved below it.
 */
#include "temporary-home.h"

#include "login-item/login-item-error.h"
#include "login-item/xdg-autostart-login-item.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// A missing or unreadable entry gives an empty string, so a content check then fails as an
// ordinary expectation.
QString entryText()
{
    QFile file(XdgAutostartLoginItem::entryPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(XdgAutostartLoginItem, registersUnderTheConfigurationDirectoryAndUnregisters)
{
    const testing::TemporaryHome home;
    EXPECT_EQ(XdgAutostartLoginItem::entryPath(), home.path() + u"/config/autostart/quorvane.desktop"_s);
    XdgAutostartLoginItem item(u"/opt/quorvane/bin/quorvane"_s);
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);

    item.registerItem();
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);
    // The line breaks on both sides make this a check of the whole Exec line, so extra arguments
    // would be noticed.
    EXPECT_TRUE(entryText().contains(u"\nExec=\"/opt/quorvane/bin/quorvane\"\n"_s));

    item.unregisterItem();
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
    // Removing an entry that is already gone is accepted, so callers need not query the status
    // first.
    EXPECT_NO_THROW(item.unregisterItem());
}

TEST(XdgAutostartLoginItem, startsAtLoginWithTheArgumentsThatChoseThisRunsServices)
{
    const testing::TemporaryHome home;
    // The space in the path and the two origins show that each argument gets its own pair of
    // quotes; a single pair around everything would turn them into one argument.
    XdgAutostartLoginItem item(u"/opt/My Apps/quorvane"_s,
        {u"--api-origin=http://127.0.0.1:28220"_s, u"--website-origin=http://127.0.0.1:28220"_s});
    item.registerItem();
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);
    EXPECT_TRUE(entryText().contains(u"\nExec=\"/opt/My Apps/quorvane\" \"--api-origin=http://127.0.0.1:28220\" "
                                     u"\"--website-origin=http://127.0.0.1:28220\"\n"_s))
        << entryText().toStdString();
    // The validator is an optional system tool. Where it is not installed, the text comparison
    // above has to suffice.
    const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    if (!validator.isEmpty()) {
        QProcess validation;
        validation.start(validator, {XdgAutostartLoginItem::entryPath()});
        ASSERT_TRUE(validation.waitForFinished());
        EXPECT_EQ(validation.exitCode(), 0) << validation.readAllStandardOutput().toStdString();
    }

    // An argument no entry can carry keeps the item from being written at all.
    item.unregisterItem();
    // The earlier entry has to be removed first, otherwise the final existence check would find
    // the old file. A line break inside an argument would end the Exec value and start another
    // key, so the entry is refused as a whole.
    XdgAutostartLoginItem unsafe(u"/usr/bin/quorvane"_s, {u"--api-origin=x\nExec=/bin/evil"_s});
    EXPECT_EQ(unsafe.status(), LoginItemStatus::NotFound);
    EXPECT_THROW(unsafe.registerItem(), LoginItemError);
    EXPECT_FALSE(QFile::exists(XdgAutostartLoginItem::entryPath()));
}

TEST(XdgAutostartLoginItem, hiddenOrSwitchedOffEntriesDoNotCount)
{
    const testing::TemporaryHome home;
    const XdgAutostartLoginItem item(u"/usr/bin/quorvane"_s);
    // The entry is otherwise complete and names the right program, so only the extra line can turn
    // the status to NotRegistered. Opening for writing truncates the file, which keeps the first
    // key out of the second round.
    for (const char *line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        SCOPED_TRACE(line);
        QDir().mkpath(home.path() + u"/config/autostart"_s);
        QFile file(XdgAutostartLoginItem::entryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=/usr/bin/quorvane\n");
        file.write(line);
        file.write("\n");
        // Closing flushes the buffered text; status reads the file separately and could otherwise
        // see it empty.
        file.close();
        EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
    }
}

TEST(XdgAutostartLoginItem, executablePathIsQuotedSoItStaysOneArgument)
{
    // Two layers of escaping apply. Quoting puts a backslash before a quote, dollar sign, backtick
    // or backslash, and the desktop entry's string format then doubles each backslash. A quote
    // thus ends up behind two backslashes, and a single backslash becomes four. A percent sign is
    // doubled because it would otherwise begin a field code.
    constexpr struct {
        const char *path;
        const char *exec;
    } cases[] = {
        {"/opt/My Apps/quorvane", R"("/opt/My Apps/quorvane")"},
        {"/opt/a\"b/$HOME/`x`/quorvane", R"("/opt/a\\"b/\\$HOME/\\`x\\`/quorvane")"},
        {"/opt/back\\slash/quorvane", R"("/opt/back\\\\slash/quorvane")"},
        {"/opt/100%/quorvane", R"("/opt/100%%/quorvane")"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.path);
        EXPECT_EQ(XdgAutostartLoginItem::execValue(QString::fromUtf8(entry.path)), QString::fromUtf8(entry.exec));
        // Each argument follows the same rule as the path.
        const QString path = QString::fromUtf8(entry.path);
        const QString exec = QString::fromUtf8(entry.exec);
        EXPECT_EQ(XdgAutostartLoginItem::execValue(u"/usr/bin/quorvane"_s, {path, path}),
            u"\"/usr/bin/quorvane\" "_s + exec + u' ' + exec);
    }
    // A path that is not absolute, or that holds a line break, gives no value at all.
    EXPECT_FALSE(XdgAutostartLoginItem::execValue(u"relative/quorvane"_s));
    EXPECT_FALSE(XdgAutostartLoginItem::execValue(u"/opt/line\nbreak"_s));
}

TEST(XdgAutostartLoginItem, anUnusableExecutableIsNotFoundAndNeverWritten)
{
    const testing::TemporaryHome home;
    XdgAutostartLoginItem item(u"/opt/line\nExec=/bin/evil"_s);
    EXPECT_EQ(item.status(), LoginItemStatus::NotFound);
    EXPECT_THROW(item.registerItem(), LoginItemError);
    EXPECT_FALSE(QFile::exists(XdgAutostartLoginItem::entryPath()));
}

} // namespace
} // namespace quorvane
