/*
 * Turns the command line into a run, a help text or an error message, and leaves printing and
 * exiting to the caller. Arguments are read left to right over the defaults, and the first help
 * request or bad argument ends the reading.
 */
#include "web-service-options.h"

#include "web-service.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace quorvane {

QString WebServiceOptions::defaultDataDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(u"quorvane/web"_s);
}

QString WebServiceOptions::helpText()
{
    // The path goes in last, so a "%1" inside it is not taken for a marker.
    return u"Usage: quorvane-web [--port=N] [--data-dir=DIR]\n"
           "\n"
           "Serves Quorvane's web API, its sign-in page and its blocked page on 127.0.0.1, for the app started\n"
           "with --api-origin=http://127.0.0.1:N and --website-origin=http://127.0.0.1:N.\n"
           "\n"
           "  --port=N        the loopback port to listen on, 0 for any free one (default %1)\n"
           "  --data-dir=DIR  where the service keeps its database (default %2)\n"
           "  --help          show this text\n"_s.arg(WebService::defaultPort)
               .arg(defaultDataDirectory());
}

std::variant<WebServiceOptions::Run, WebServiceOptions::Help, WebServiceOptions::Invalid> WebServiceOptions::parse(
    const QStringList &arguments)
{
    // An option left out keeps its default; one given twice keeps the last value.
    Run run {.port = WebService::defaultPort, .dataDirectory = defaultDataDirectory()};
    for (const QString &argument : arguments) {
        if (argument == u"--help"_s || argument == u"-h"_s)
            return Help {helpText()};
        if (argument.startsWith(u"--port="_s)) {
            bool isNumber = false;
            const uint port = argument.sliced(7).toUInt(&isNumber, 10);
            // Checked before the cast, which would wrap 65536 to 0 and so ask for any free port.
            if (!isNumber || port > 65535)
                return Invalid {u"--port takes a number from 0 to 65535"_s};
            run.port = static_cast<quint16>(port);
        } else if (argument.startsWith(u"--data-dir="_s)) {
            const QString directory = argument.sliced(11);
            if (directory.isEmpty())
                return Invalid {u"--data-dir takes a folder"_s};
            // A relative folder is resolved against the working directory at this moment.
            run.dataDirectory = QDir(directory).absolutePath();
        } else {
            return Invalid {u"unknown argument: "_s + argument};
        }
    }
    return run;
}

} // namespace quorvane
