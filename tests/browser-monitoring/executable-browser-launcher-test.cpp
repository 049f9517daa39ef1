#include "browser-monitoring/permission/executable-browser-launcher.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

struct StartedProgram {
    QString program;
    QStringList arguments;
};

/// Programs found only where `installed` names them, started without running anything.
struct RecordingPrograms {
    QMap<QString, QString> installed;
    std::optional<qint64> startedProcess = 4242;
    QStringList lookedUp {};
    QList<StartedProgram> started {};

    ExecutableBrowserLauncher::Programs programs()
    {
        return {.findExecutable =
                    [this](const QString &name) {
                        lookedUp.append(name);
                        return installed.value(name);
                    },
            .startDetached =
                [this](const QString &program, const QStringList &arguments) {
                    started.append({program, arguments});
                    return startedProcess;
                }};
    }
};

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
        ASSERT_EQ(recorder.started.size(), 1);
        EXPECT_EQ(recorder.started.first().program, c.program);
        // Port 0 on the default address: the browser binds 127.0.0.1 only and picks a free port.
        EXPECT_EQ(recorder.started.first().arguments, QStringList {u"--remote-debugging-port=0"_s});
    }
}

TEST(ExecutableBrowserLauncher, startsNothingWhenNoProgramIsFoundOrStartingFails)
{
    RecordingPrograms missing;
    ExecutableBrowserLauncher nothingInstalled(missing.programs());
    EXPECT_EQ(nothingInstalled.launch(SupportedBrowser::GoogleChrome), std::nullopt);
    EXPECT_EQ(
        missing.lookedUp, (QStringList {u"google-chrome"_s, u"google-chrome-stable"_s, u"chrome"_s, u"chromium"_s}));
    EXPECT_TRUE(missing.started.isEmpty());

    // Safari never runs here: nothing is even looked up.
    EXPECT_EQ(nothingInstalled.launch(SupportedBrowser::Safari), std::nullopt);
    EXPECT_EQ(missing.lookedUp.size(), 4);

    // A program that fails to start is not replaced by the next name: the user asked for that browser.
    RecordingPrograms failing {
        .installed = {{u"google-chrome"_s, u"/usr/bin/google-chrome"_s}, {u"chromium"_s, u"/usr/bin/chromium"_s}},
        .startedProcess = std::nullopt};
    ExecutableBrowserLauncher launcher(failing.programs());
    EXPECT_EQ(launcher.launch(SupportedBrowser::GoogleChrome), std::nullopt);
    EXPECT_EQ(failing.started.size(), 1);

    // A process id that no process of this system can have counts as not started.
    for (const qint64 processIdentifier : {qint64 {0}, qint64 {-1}, qint64 {1} << 40}) {
        SCOPED_TRACE(processIdentifier);
        RecordingPrograms odd {.installed = {{u"opera"_s, u"/usr/bin/opera"_s}}, .startedProcess = processIdentifier};
        ExecutableBrowserLauncher oddLauncher(odd.programs());
        EXPECT_EQ(oddLauncher.launch(SupportedBrowser::Opera), std::nullopt);
    }
}

} // namespace

} // namespace quorvane::testing
