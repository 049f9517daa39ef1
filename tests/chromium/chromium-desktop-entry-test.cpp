#include "chromium-end-to-end-fixture.h"

#include "browser-monitoring/permission/browser-desktop-entries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

// The browser a person opens from the menu the day after granting access: started by the per-user entry's Exec
// line, and by nothing else that could give it DevTools, it is monitored and its blocked tab redirected.
TEST_F(ChromiumEndToEnd, aBrowserStartedFromTheWrittenEntryIsMonitored)
{
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const QString system = folders.filePath(u"system"_s);
    ASSERT_TRUE(QDir().mkpath(system));
    // Debian's entry as it is installed, its main line and its actions.
    QFile entry(system + u"/chromium.desktop"_s);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(QByteArray("[Desktop Entry]\nVersion=1.0\nName=Chromium\nExec=") + HeadlessChromium::launcherPath
        + " %U\nType=Application\nActions=new-window;\n\n[Desktop Action new-window]\nName=New Window\nExec="
        + HeadlessChromium::launcherPath + "\n");
    entry.close();
    const BrowserDesktopEntries entries({.user = folders.filePath(u"user"_s), .system = {system}});
    ASSERT_EQ(entries.keepInStep(SupportedBrowser::GoogleChrome, BrowserDesktopEntryAccess::Granted).size(), 1);
    QFile written(folders.filePath(u"user/chromium.desktop"_s));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const std::optional<BrowserCommand> command
        = BrowserDesktopEntries::launchCommand(QString::fromUtf8(written.readAll()));
    ASSERT_TRUE(command);
    logStep(u"entry written; its Exec starts %1 %2"_s.arg(command->program, command->arguments.join(u' ')));

    HeadlessChromium::Options options;
    options.command = QStringList {command->program} + command->arguments;
    startChromium(std::move(options));
    ASSERT_NO_FATAL_FAILURE(blockSiteAndMonitorChromium());
    const BrowserInstrumentSurface surface = runtime().browserSurfaces().first();
    ASSERT_EQ(surface.status, BrowserAutomationStatus::Authorized) << surface.message.toStdString();

    m_chromium->openTab(m_website.siteURL());
    ASSERT_TRUE(runEventLoopUntil([this] { return showsSite(); })) << tabURLs().join(u' ').toStdString();
    ASSERT_NE(tickUntilBlocked(), 0) << "no tick of the first two blocked the site";
    ASSERT_TRUE(runEventLoopUntil([&] { return blockedPageIn(tabURLs()).has_value(); }))
        << tabURLs().join(u' ').toStdString();
}

} // namespace

} // namespace quorvane::testing
