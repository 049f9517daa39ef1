#include "app-shell/launch/local-web-service-launch.h"

#include "app-shell/launch/unit-test-host.h"

#include "web-api/hosts/quorvane-hosts.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane::LocalWebServiceLaunch {

namespace {

/// Where the build put the service it made with the app; a build folder that moved leaves only the one beside it.
QString builtExecutable()
{
#ifdef QUORVANE_WEB_BUILT_EXECUTABLE
    return QString::fromUtf8(QUORVANE_WEB_BUILT_EXECUTABLE);
#else
    return {};
#endif
}

bool isUsersOwnLaunch(const QStringList &arguments, const ProcessEnvironment &environment)
{
    if (isUnitTestHost(environment))
        return false;
    return std::none_of(arguments.begin(), arguments.end(), [](const QString &argument) {
        return argument.startsWith(u"--preview-"_s) || argument.startsWith(u"--e2e-"_s);
    });
}

} // namespace

LocalWebServiceSetup setup(quint16 port, const QString &applicationDirectory, const ProcessEnvironment &environment)
{
    const QString home = environment.value(u"HOME"_s);
    return LocalWebServiceSetup {.port = port,
        .executables = LocalWebService::executableCandidates(applicationDirectory, builtExecutable()),
        .logFile = LocalWebService::logFileFor(
            environment.value(u"XDG_STATE_HOME"_s), QDir::isAbsolutePath(home) ? home : QDir::homePath())};
}

std::shared_ptr<LocalWebService> make(const QuorvaneHostOverrideContext &hosts, const QStringList &arguments,
    const ProcessEnvironment &environment, Scheduler &scheduler)
{
    if (!isUsersOwnLaunch(arguments, environment))
        return nullptr;
    std::optional<quint16> port;
    try {
        port = LocalWebService::servedPort(QuorvaneHosts::apiOrigin(hosts), QuorvaneHosts::websiteOrigin(hosts));
    } catch (const std::exception &) {
        // An origin override that does not parse was reported where it is read; no service is named then.
    }
    if (!port)
        return nullptr;
    return std::make_shared<LocalWebService>(
        setup(*port, QCoreApplication::applicationDirPath(), environment), scheduler);
}

} // namespace quorvane::LocalWebServiceLaunch
