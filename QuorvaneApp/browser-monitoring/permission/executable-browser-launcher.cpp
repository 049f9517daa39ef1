#include "executable-browser-launcher.h"

#include "browser-monitoring/browsers/browser-executable-names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <array>
#include <limits>

#include <csignal>

using namespace Qt::StringLiterals;

namespace quorvane {

ExecutableBrowserLauncher::Programs ExecutableBrowserLauncher::Programs::system()
{
    return Programs {.findExecutable = [](const QString &name) { return QStandardPaths::findExecutable(name); },
        .startDetached = [](const QString &program, const QStringList &arguments,
                             const QStringList &environment) -> std::optional<qint64> {
            QProcess process;
            process.setProgram(program);
            process.setArguments(arguments);
            if (!environment.isEmpty()) {
                QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
                for (const QString &variable : environment)
                    variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
                process.setProcessEnvironment(variables);
            }
            qint64 processIdentifier = 0;
            if (!process.startDetached(&processIdentifier))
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

// What a Chromium-based browser's launcher script tells the browser about itself: the desktop entry its windows
// belong to, the script to restart through, the line its About page adds. Nothing else of the earlier process's
// environment comes along: the rest is the session's, which the app has as well, or the terminal's it was typed in.
constexpr std::array identityVariables {"CHROME_DESKTOP"_L1, "CHROME_WRAPPER"_L1, "CHROME_VERSION_EXTRA"_L1};

std::optional<QString> variable(const QStringList &environment, QLatin1StringView name)
{
    const QString prefix = QString(name) + u'=';
    for (const QString &entry : environment) {
        if (entry.startsWith(prefix))
            return entry.sliced(prefix.size());
    }
    return std::nullopt;
}

// Whether `script` is a launcher script that starts `program`: the distributions' scripts sit beside the program
// they start (Google's, Brave's, Microsoft's) or carry its name (Debian's /usr/bin/chromium for
// /usr/lib/chromium/chromium). A program that is itself the browser, or a script of another installation, is not.
bool isLauncherScriptOf(const QString &script, const QString &program)
{
    const QFileInfo scriptFile(QFileInfo(script).canonicalFilePath());
    const QFileInfo programFile(QFileInfo(program).canonicalFilePath());
    if (scriptFile.filePath().isEmpty() || programFile.filePath().isEmpty() || scriptFile == programFile)
        return false;
    QFile file(scriptFile.filePath());
    if (!file.open(QIODevice::ReadOnly) || file.read(2) != "#!")
        return false;
    return scriptFile.fileName() == programFile.fileName() || scriptFile.absolutePath() == programFile.absolutePath();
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
    const QStringList &launchArguments, const QStringList &launchEnvironment,
    const std::function<QString(const QString &name)> &findExecutable)
{
    if (launchArguments.isEmpty())
        return std::nullopt;
    const QString &started = launchArguments.first();
    // The program must still be one of this browser's: a process can rewrite its command line and its environment,
    // and no other program is ever started from them.
    const QStringList names = browserExecutableNames(browser);
    if (!names.contains(QFileInfo(started).fileName()))
        return std::nullopt;
    QString program;
    if (!started.contains(u'/'))
        program = findExecutable(started);
    else if (QDir::isAbsolutePath(started))
        program = QDir::cleanPath(started);
    // A path relative to the browser's own working folder could name another file from ours.
    if (program.isEmpty())
        return std::nullopt;
    // The launcher script, when it is still there, sets up the browser as its first start did; else the program it
    // started, as it ran.
    const std::optional<QString> wrapper = variable(launchEnvironment, "CHROME_WRAPPER"_L1);
    if (wrapper && QDir::isAbsolutePath(*wrapper) && names.contains(QFileInfo(*wrapper).fileName())) {
        if (const QString found = findExecutable(QDir::cleanPath(*wrapper)); !found.isEmpty())
            program = found;
    }
    QStringList environment;
    for (const QLatin1StringView name : identityVariables) {
        if (const std::optional<QString> value = variable(launchEnvironment, name))
            environment.append(QString(name) + u'=' + *value);
    }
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
    return Command {.program = program, .arguments = arguments, .environment = environment};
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
        return processIdentifier(m_programs.startDetached(command->program, command->arguments, {}));
    for (const QString &name : browserExecutableNames(browser)) {
        // Only fixed program names are looked up, so nothing from outside chooses what runs.
        const QString program = m_programs.findExecutable(name);
        if (program.isEmpty())
            continue;
        return processIdentifier(m_programs.startDetached(program, launchArguments(), {}));
    }
    return std::nullopt;
}

bool ExecutableBrowserLauncher::requestQuit(const RunningApplication &application)
{
    return application.processIdentifier > 0 && m_programs.sendQuitSignal(application.processIdentifier);
}

std::optional<qint32> ExecutableBrowserLauncher::relaunch(
    SupportedBrowser browser, const QStringList &launchArguments, const QStringList &launchEnvironment)
{
    std::optional<Command> command
        = relaunchCommand(browser, launchArguments, launchEnvironment, m_programs.findExecutable);
    if (!command)
        return std::nullopt;
    // Chromium writes its title over the memory the kernel shows as its environment, so the launcher it came
    // through is mostly unknown; the menu's entry names it when the browser runs as the program that entry's
    // script starts.
    if (const std::optional<Command> entry = entryCommand(browser);
        entry && isLauncherScriptOf(entry->program, command->program))
        command->program = entry->program;
    return processIdentifier(m_programs.startDetached(command->program, command->arguments, command->environment));
}

} // namespace quorvane
