#include "account-test-support.h"
#include "account/web-browser-launcher.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// A stand-in for the desktop's URL handler: a script that writes its arguments, one per line, and then behaves as
/// the case says.
class UrlHandler {
public:
    explicit UrlHandler(const QString &behaviour)
    {
        QFile script(path());
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write((u"#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"_s + argumentsPath() + u"'\n"_s
            + behaviour + u"\n"_s)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    [[nodiscard]] QString path() const { return m_directory.filePath(u"open-url"_s); }
    [[nodiscard]] QString argumentsPath() const { return m_directory.filePath(u"arguments"_s); }

    [[nodiscard]] QStringList arguments() const
    {
        QFile file(argumentsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_directory;
};

} // namespace

TEST(DesktopWebBrowserLauncher, opensThePageAsOneArgumentAndTellsWhetherTheDesktopCouldOpenIt)
{
    const QUrl page(u"https://example.com/sign in?state=a;b&next=$(reboot)"_s);
    struct Case {
        const char *name;
        QString behaviour;
        bool opened;
        // The handlers that end are given all the time they need; the one that keeps running, only a moment.
        std::chrono::milliseconds verdictWait = 60s;
    };
    const Case cases[] {
        {"the handler handed the page to a browser", u"exit 0"_s, true},
        // xdg-open's statuses: 3 when no program handles web pages, 4 when the one it found failed.
        {"no browser handles web pages", u"exit 3"_s, false},
        {"the browser it found failed to start", u"exit 4"_s, false},
        {"the handler killed", u"kill -9 $$"_s, false},
        // A browser that wasn't open yet runs in the handler's foreground until it quits.
        {"the handler still running the browser it started", u"exec sleep 30"_s, true, 100ms},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const UrlHandler handler(c.behaviour);
        DesktopWebBrowserLauncher launcher(handler.path(), c.verdictWait);
        EXPECT_EQ(awaitTask(launcher.open(page)), c.opened);
        runEventLoopUntil([&] { return !handler.arguments().isEmpty(); });
        EXPECT_EQ(handler.arguments(), QStringList {page.toString(QUrl::FullyEncoded)});
    }
}
