#include "executable-browser-launcher.h"

#include "browser-monitoring/browsers/browser-executable-names.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <limits>

#include <csignal>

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
        },
        // SIGTERM is what a desktop sends at logout: the browser closes its windows normally and saves its session.
        .sendQuitSignal = [](qint32 processIdentifier) { return ::kill(processIdentifier, SIGTERM) == 0; }};
}

namespace {

// Switches that give DevTools some other way in, or ask for the restore we add ourselves.
bool isReplacedSwitch(const QString &argument)
{
    for (const QLatin1StringView name :
        {"--remote-debugging-port"_L1, "--remote-debugging-pipe"_L1, "--restore-last-session"_L1}) {
        if (argument == name || argument.startsWith(QString(name) + u'='))
            return true;
    }
    return false;
}

} // namespace

ExecutableBrowserLauncher::ExecutableBrowserLauncher()
    : m_programs(Programs::system())
{
}

ExecutableBrowserLauncher::ExecutableBrowserLauncher(
    Programs programs, std::shared_ptr<const BrowserDesktopEntries> entries)
    : m_programs(std::move(programs))
    , m_entries(std::move(entries))
{
}

QStringList ExecutableBrowserLauncher::launchArguments()
{
    // Port 0 lets the browser take a free port, so a port in use by anything else never stops it from starting.
    return {u"--remote-debugging-port=0"_s};
}

std::optional<ExecutableBrowserLauncher::Command> ExecutableBrowserLauncher::relaunchCommand(SupportedBrowser browser,
    const QStringList &launchArguments, const std::function<QString(const QString &name)> &findExecutable)
{
    if (launchArguments.isEmpty())
        return std::nullopt;
    const QString &started = launchArguments.first();
    // The program must still be one of this browser's: a process can rewrite its command line, and no other
    // program is ever started from it.
    if (!browserExecutableNames(browser).contains(QFileInfo(started).fileName()))
        return std::nullopt;
    QString program;
    if (!started.contains(u'/'))
        program = findExecutable(started);
    else if (QDir::isAbsolutePath(started))
        program = QDir::cleanPath(started);
    // A path relative to the browser's own working folder could name another file from ours.
    if (program.isEmpty())
        return std::nullopt;
    QStringList arguments;
    for (const QString &argument : launchArguments.sliced(1)) {
        // The browser reads everything after "--" as addresses.
        if (argument == u"--"_s)
            break;
        if (!argument.startsWith(u'-') || isReplacedSwitch(argument))
            continue;
        arguments.append(argument);
    }
    arguments.append(ExecutableBrowserLauncher::launchArguments());
    arguments.append(u"--restore-last-session"_s);
    return Command {.program = program, .arguments = arguments};
}

std::optional<qint32> ExecutableBrowserLauncher::processIdentifier(std::optional<qint64> started)
{
    if (!started || *started <= 0 || *started > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(*started);
}

std::optional<ExecutableBrowserLauncher::Command> ExecutableBrowserLauncher::entryCommand(
    SupportedBrowser browser) const
{
    if (!m_entries)
        return std::nullopt;
    const std::optional<QString> entry = m_entries->entryWithAccess(browser);
    if (!entry)
        return std::nullopt;
    std::optional<Command> command = BrowserDesktopEntries::launchCommand(*entry);
    if (!command)
        return std::nullopt;
    if (!command->program.contains(u'/'))
        command->program = m_programs.findExecutable(command->program);
    else if (!QDir::isAbsolutePath(command->program))
        return std::nullopt;
    if (command->program.isEmpty())
        return std::nullopt;
    return command;
}

std::optional<qint32> ExecutableBrowserLauncher::launch(SupportedBrowser browser)
{
    // The system's entry is what the menu starts; the program named there is the installed browser's own.
    if (const std::optional<Command> command = entryCommand(browser))
        return processIdentifier(m_programs.startDetached(command->program, command->arguments));
    for (const QString &name : browserExecutableNames(browser)) {
        // Only fixed program names are looked up, so nothing from outside chooses what runs.
        const QString program = m_programs.findExecutable(name);
        if (program.isEmpty())
            continue;
        return processIdentifier(m_programs.startDetached(program, launchArguments()));
    }
    return std::nullopt;
}

bool ExecutableBrowserLauncher::requestQuit(const RunningApplication &application)
{
    return application.processIdentifier > 0 && m_programs.sendQuitSignal(application.processIdentifier);
}

std::optional<qint32> ExecutableBrowserLauncher::relaunch(SupportedBrowser browser, const QStringList &launchArguments)
{
    const std::optional<Command> command = relaunchCommand(browser, launchArguments, m_programs.findExecutable);
    if (!command)
        return std::nullopt;
    return processIdentifier(m_programs.startDetached(command->program, command->arguments));
}

} // namespace quorvane
