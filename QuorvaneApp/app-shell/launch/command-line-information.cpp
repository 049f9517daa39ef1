/*
 * Answers a launch's informational arguments with plain values: `request` picks which answer is
 * wanted, and the text functions build the strings, leaving the printing to the caller. No state
 * is kept between calls.
 */
#include "app-shell/launch/command-line-information.h"

#include "web-api/hosts/quorvane-build-presentation.h"

using namespace Qt::StringLiterals;

namespace quorvane {

CommandLineInformation::Request CommandLineInformation::request(const QStringList &arguments)
{
    // Starts at 1 to skip the program's name; an empty list gives `None`. The first match decides,
    // so "--version --help" answers `Version`. Whole arguments are compared, so "--help=x" does
    // not match.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString &argument = arguments.at(index);
        if (argument == u"--help"_s || argument == u"-h"_s)
            return Request::Help;
        if (argument == u"--version"_s)
            return Request::Version;
    }
    return Request::None;
}

QString CommandLineInformation::helpText()
{
    // Written out by hand: the memory watchdog parses "--memory-limit-mb=" with its own copy of
    // the name, so a renamed option has to be changed in both places.
    return u"Usage: quorvane [OPTION]... [quorvane://LINK]\n"
           "\n"
           "Quorvane keeps your commitments about where your attention goes on the web. It lives in the tray:\n"
           "click its icon for the popup, right-click it for Settings and Quit. Starting it again while it runs\n"
           "shows the running app; a quorvane:// link given here is handed to it.\n"
           "\n"
           "Options:\n"
           "  --api-origin=ORIGIN               use the web API at ORIGIN, as http://127.0.0.1:28220\n"
           "  --website-origin=ORIGIN           use the website (sign-in, blocked page) at ORIGIN\n"
           "  --blocked-page-website-url=URL    send blocked tabs to the blocked page at URL\n"
           "  --memory-limit-mb=N               save and quit once the app uses more than N MiB\n"
           "  --preview-...                     show one screen with sample data (for development)\n"
           "  -h, --help                        show this help and exit\n"
           "  --version                         show the version and exit\n"_s;
}

QString CommandLineInformation::versionText()
{
    // The environment is fixed to production here, whatever the launch's arguments say.
    const QuorvaneBuildPresentation build
        = QuorvaneBuildPresentation::fromBundle(QuorvaneBundle::main(), QuorvaneRuntimeEnvironment::Production);
    return u"Quorvane "_s + build.version + u" (build "_s + build.build + u")\n"_s;
}

} // namespace quorvane
