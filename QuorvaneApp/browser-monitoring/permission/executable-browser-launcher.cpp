#include "executable-browser-launcher.h"

#include "browser-monitoring/automation/browser-executable-names.h"

#include <QProcess>
#include <QStandardPaths>

#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

ExecutableBrowserLauncher::Programs ExecutableBrowserLauncher::Programs::system()
{
    return Programs {.findExecutable = [](const QString &name) { return QStandardPaths::findExecutable(name); },
        .startDetached = [](const QString &program, const QStringList &arguments) -> std::optional<qint64> {
            qint64 processIdentifier = 0;
            if (!QProcess::startDetached(program, arguments, {}, &processIdentifier))
                return std::nullopt;
            return processIdentifier;
        }};
}

ExecutableBrowserLauncher::ExecutableBrowserLauncher()
    : m_programs(Programs::system())
{
}

ExecutableBrowserLauncher::ExecutableBrowserLauncher(Programs programs)
    : m_programs(std::move(programs))
{
}

QStringList ExecutableBrowserLauncher::launchArguments()
{
    // Port 0 lets the browser take a free port, so a port in use by anything else never stops it from starting.
    return {u"--remote-debugging-port=0"_s};
}

std::optional<qint32> ExecutableBrowserLauncher::launch(SupportedBrowser browser)
{
    for (const QString &name : browserExecutableNames(browser)) {
        // Only fixed program names are looked up, so nothing from outside chooses what runs.
        const QString program = m_programs.findExecutable(name);
        if (program.isEmpty())
            continue;
        const std::optional<qint64> processIdentifier = m_programs.startDetached(program, launchArguments());
        if (!processIdentifier || *processIdentifier <= 0 || *processIdentifier > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint32>(*processIdentifier);
    }
    return std::nullopt;
}

} // namespace quorvane
