#include "proc-running-applications.h"

#include "proc-process-parsing.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The kernel keeps this many bytes of a program's name.
constexpr qsizetype executableNameLength = 15;
// A remembered short name is read again after this long, so that a process id taken over by another program is
// seen even when no listing ever missed it.
constexpr auto nameFreshness = std::chrono::seconds(2);
// A held snapshot is read again after this long, so that a pass that waits on a slow browser still sees processes
// come and go.
constexpr auto snapshotFreshness = std::chrono::milliseconds(250);

// Plain system calls: these files are read for every process on every listing, several times a second.
std::optional<QByteArray> readProcFile(const QByteArray &path)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    QByteArray bytes;
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        if (count == 0)
            break;
        bytes.append(buffer, count);
    }
    ::close(descriptor);
    return bytes;
}

bool isLive(const ProcessStatus &status)
{
    return status.state != 'Z' && status.state != 'X' && status.state != 'x';
}

} // namespace

ProcRunningApplications::ProcRunningApplications(const WindowServer &windowServer, QString procRoot)
    : m_windowServer(windowServer)
    , m_procRoot(std::move(procRoot))
    , m_procRootBytes(QFile::encodeName(m_procRoot))
    , m_snapshotState(std::make_shared<SnapshotState>())
{
}

ProcRunningApplications::~ProcRunningApplications() = default;

QByteArray ProcRunningApplications::processPath(qint32 processIdentifier, const char *file) const
{
    return m_procRootBytes + '/' + QByteArray::number(processIdentifier) + '/' + file;
}

std::optional<QByteArray> ProcRunningApplications::executableNameBytes(qint32 processIdentifier) const
{
    auto bytes = readProcFile(processPath(processIdentifier, "comm"));
    if (!bytes)
        return std::nullopt;
    if (bytes->endsWith('\n'))
        bytes->chop(1);
    return bytes;
}

QList<qint32> ProcRunningApplications::processesNamed(
    const QList<qint32> &processIdentifiers, const QList<QByteArray> &wanted) const
{
    const auto now = std::chrono::steady_clock::now();
    QList<qint32> named;
    // Names not remembered, or remembered too long, are read outside the lock, then remembered all at once.
    QList<qint32> unknown;
    {
        const std::lock_guard lock(m_cacheMutex);
        for (const qint32 processIdentifier : processIdentifiers) {
            const auto remembered = m_names.find(processIdentifier);
            if (remembered == m_names.end() || now - remembered->second.readAt >= nameFreshness)
                unknown.append(processIdentifier);
            else if (wanted.contains(remembered->second.name))
                named.append(processIdentifier);
        }
    }
    if (unknown.isEmpty())
        return named;
    std::vector<std::pair<qint32, QByteArray>> read;
    read.reserve(static_cast<std::size_t>(unknown.size()));
    for (const qint32 processIdentifier : std::as_const(unknown)) {
        if (auto name = executableNameBytes(processIdentifier)) {
            if (wanted.contains(*name))
                named.append(processIdentifier);
            read.emplace_back(processIdentifier, std::move(*name));
        }
    }
    {
        const std::lock_guard lock(m_cacheMutex);
        for (auto &[processIdentifier, name] : read)
            m_names.insert_or_assign(processIdentifier, RememberedName {std::move(name), now});
    }
    // Each pass kept the order of the process list; together they need sorting again.
    std::sort(named.begin(), named.end());
    return named;
}

RunningApplicationsSnapshotHold ProcRunningApplications::holdSnapshot() const
{
    {
        const std::lock_guard lock(m_snapshotState->mutex);
        ++m_snapshotState->holds;
    }
    return RunningApplicationsSnapshotHold([state = m_snapshotState] {
        const std::lock_guard lock(state->mutex);
        if (--state->holds == 0)
            state->snapshot.reset();
    });
}

ProcRunningApplications::Snapshot *ProcRunningApplications::heldSnapshot() const
{
    SnapshotState &state = *m_snapshotState;
    if (state.holds == 0)
        return nullptr;
    const auto now = std::chrono::steady_clock::now();
    if (!state.snapshot || now - state.snapshot->takenAt >= snapshotFreshness)
        state.snapshot
            = Snapshot {.takenAt = now, .processIdentifiers = std::nullopt, .applications = {}, .listings = {}};
    return &*state.snapshot;
}

QList<qint32> ProcRunningApplications::processIdentifiers() const
{
    {
        const std::lock_guard lock(m_snapshotState->mutex);
        if (const Snapshot *snapshot = heldSnapshot(); snapshot && snapshot->processIdentifiers)
            return *snapshot->processIdentifiers;
    }
    QList<qint32> processIdentifiers;
    if (DIR *directory = ::opendir(m_procRootBytes.constData())) {
        while (const dirent *entry = ::readdir(directory)) {
            bool isNumber = false;
            const qint32 processIdentifier = QByteArrayView(entry->d_name).toInt(&isNumber);
            if (isNumber && processIdentifier > 0)
                processIdentifiers.append(processIdentifier);
        }
        ::closedir(directory);
    }
    // The kernel lists in ascending order already; sorting makes sure, and lets lookups below search.
    std::sort(processIdentifiers.begin(), processIdentifiers.end());
    {
        // Names of processes that are gone are forgotten, so the memory holds at most the live processes.
        const std::lock_guard lock(m_cacheMutex);
        const auto isGone = [&](qint32 processIdentifier) {
            return !std::binary_search(processIdentifiers.cbegin(), processIdentifiers.cend(), processIdentifier);
        };
        std::erase_if(m_names, [&](const auto &entry) { return isGone(entry.first); });
        std::erase_if(m_descriptions, [&](const auto &entry) { return isGone(entry.first.first); });
    }
    const std::lock_guard lock(m_snapshotState->mutex);
    if (Snapshot *snapshot = heldSnapshot())
        snapshot->processIdentifiers = processIdentifiers;
    return processIdentifiers;
}

QList<RunningApplication> ProcRunningApplications::applications(const QStringList &executableNames) const
{
    // A pass asks for the same browsers' processes many times over: under a hold, the first answer serves them all.
    const QString listingKey = executableNames.join(u'\n');
    {
        const std::lock_guard lock(m_snapshotState->mutex);
        if (const Snapshot *snapshot = heldSnapshot()) {
            if (const auto known = snapshot->listings.find(listingKey); known != snapshot->listings.end())
                return known->second;
        }
    }

    const QList<qint32> processIdentifiers = this->processIdentifiers();
    QList<QByteArray> wanted;
    wanted.reserve(executableNames.size());
    for (const QString &name : executableNames)
        wanted.append(name.toUtf8().left(executableNameLength));
    // The short name alone is known for every process; the rest is read only for the few that match.
    const QList<qint32> named = processesNamed(processIdentifiers, wanted);
    QList<RunningApplication> found;
    found.reserve(named.size());
    for (const qint32 processIdentifier : named) {
        if (auto application = this->application(processIdentifier))
            found.append(std::move(*application));
    }

    const std::lock_guard lock(m_snapshotState->mutex);
    if (Snapshot *snapshot = heldSnapshot())
        snapshot->listings.insert_or_assign(listingKey, found);
    return found;
}

std::optional<RunningApplication> ProcRunningApplications::application(qint32 processIdentifier) const
{
    if (processIdentifier <= 0)
        return std::nullopt;
    {
        const std::lock_guard lock(m_snapshotState->mutex);
        if (const Snapshot *snapshot = heldSnapshot()) {
            if (const auto known = snapshot->applications.find(processIdentifier);
                known != snapshot->applications.end())
                return known->second;
        }
    }
    std::optional<RunningApplication> application = readApplication(processIdentifier);
    const std::lock_guard lock(m_snapshotState->mutex);
    if (Snapshot *snapshot = heldSnapshot())
        snapshot->applications.insert_or_assign(processIdentifier, application);
    return application;
}

std::optional<RunningApplication> ProcRunningApplications::readApplication(qint32 processIdentifier) const
{
    const auto statBytes = readProcFile(processPath(processIdentifier, "stat"));
    if (!statBytes)
        return std::nullopt;
    const auto status = parseProcessStatus(*statBytes);
    if (!status || !isLive(*status))
        return std::nullopt;
    // The same process, told by its start time, keeps its name and its environment's display, until it may have
    // started another program.
    const std::pair key {processIdentifier, status->startTime};
    {
        const std::lock_guard lock(m_cacheMutex);
        if (const auto known = m_descriptions.find(key);
            known != m_descriptions.end() && std::chrono::steady_clock::now() - known->second.readAt < nameFreshness)
            return RunningApplication {.processIdentifier = processIdentifier,
                .executableName = known->second.executableName,
                .launchTime = status->startTime,
                .activationPolicy = known->second.activationPolicy};
    }
    const auto name = executableNameBytes(processIdentifier);
    if (!name)
        return std::nullopt;
    // Another user's environment cannot be read; such a process is treated as one outside the session.
    const auto environment = readProcFile(processPath(processIdentifier, "environ"));
    const bool isRegular = environment && environmentNamesDisplay(*environment);
    const RunningApplication application {
        .processIdentifier = processIdentifier,
        .executableName = QString::fromUtf8(*name),
        .launchTime = status->startTime,
        .activationPolicy = isRegular ? ActivationPolicy::Regular : ActivationPolicy::Background,
    };
    const std::lock_guard lock(m_cacheMutex);
    m_descriptions[key]
        = Description {application.executableName, application.activationPolicy, std::chrono::steady_clock::now()};
    return application;
}

std::optional<RunningApplication> ProcRunningApplications::frontmostApplication() const
{
    const auto processIdentifier = m_windowServer.frontmostProcessIdentifier();
    if (!processIdentifier)
        return std::nullopt;
    return application(*processIdentifier);
}

bool ProcRunningApplications::isTerminated(const RunningApplication &application) const
{
    const auto current = this->application(application.processIdentifier);
    return !current || current->launchTime != application.launchTime;
}

std::optional<QStringList> ProcRunningApplications::readLaunchArguments(qint32 processIdentifier) const
{
    if (processIdentifier <= 0)
        return std::nullopt;
    const auto bytes = readProcFile(processPath(processIdentifier, "cmdline"));
    if (!bytes)
        return std::nullopt;
    return parseProcessArguments(*bytes);
}

} // namespace quorvane
