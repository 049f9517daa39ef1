#include "proc-running-applications.h"

#include "activation-evidence.h"
#include "proc-process-parsing.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The kernel keeps this many bytes of a program's name.
constexpr qsizetype executableNameLength = 15;
// A short name changes only when its process starts another program. A launcher's child does so at once, so a
// process seen only lately has its name read again soon; an established one rarely, each at its own moment, so that
// the processes of the machine do not all come due in the same tick. The rare reading also catches a process id
// taken over by another program between two listings.
constexpr TimeInterval youngProcessAge = 10;
constexpr TimeInterval youngNameFreshness = 2;
constexpr TimeInterval establishedNameFreshness = 20;
constexpr qint32 establishedNameSpread = 20;
// Where the process table tells when processes start, a name stays until its process is gone or its id is issued
// again. The counter of issued ids comes round to where it was only after every id in between was issued; a reading
// older than this might have missed a whole round, and its names are read again.
constexpr TimeInterval issuedRoundGuard = 2;
// A held snapshot is read again after this long, so that a pass that waits on a slow browser still sees processes
// come and go.
constexpr TimeInterval snapshotFreshness = 0.25;
// Each remembered description may hold a descriptor; a churn of frontmost applications must not pile them up.
constexpr std::size_t maximumDescriptions = 64;
// Far above the names of every supported browser together.
constexpr qsizetype maximumAskedNames = 64;

std::optional<QByteArray> readOpenProcFile(int descriptor);

// Plain system calls: a listing may read these files for hundreds of processes.
std::optional<QByteArray> readProcFile(const QByteArray &path)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    return readOpenProcFile(descriptor);
}

/// Reads the file to its end and closes it.
std::optional<QByteArray> readOpenProcFile(int descriptor)
{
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

bool isFresh(qint32 processIdentifier, TimeInterval firstSeenAt, TimeInterval readAt, TimeInterval now)
{
    const TimeInterval freshness = now - firstSeenAt < youngProcessAge
        ? youngNameFreshness
        : establishedNameFreshness + processIdentifier % establishedNameSpread;
    return now - readAt < freshness;
}

/// The moment from which a name read at `readAt` may be out of date. Where the process table tells when processes
/// start, an established process keeps its name until it is gone or its id is issued again.
TimeInterval nameStaleAt(
    qint32 processIdentifier, TimeInterval firstSeenAt, TimeInterval readAt, bool tellsNewProcesses)
{
    if (readAt + youngNameFreshness < firstSeenAt + youngProcessAge)
        return readAt + youngNameFreshness;
    if (tellsNewProcesses)
        return std::numeric_limits<TimeInterval>::infinity();
    return readAt + establishedNameFreshness + processIdentifier % establishedNameSpread;
}

/// Whether the kernel issued `processIdentifier` after `before`, up to `after`: ids are issued in ascending order,
/// starting again from the bottom past the largest.
bool isIssuedBetween(qint32 processIdentifier, qint32 before, qint32 after)
{
    return before <= after ? processIdentifier > before && processIdentifier <= after
                           : processIdentifier > before || processIdentifier <= after;
}

} // namespace

ProcRunningApplications::ProcessDescriptor::ProcessDescriptor(int descriptor)
    : m_descriptor(descriptor)
{
}

ProcRunningApplications::ProcessDescriptor::ProcessDescriptor(ProcessDescriptor &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

ProcRunningApplications::ProcessDescriptor &ProcRunningApplications::ProcessDescriptor::operator=(
    ProcessDescriptor &&other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

ProcRunningApplications::ProcessDescriptor::~ProcessDescriptor()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool ProcRunningApplications::ProcessDescriptor::hasExited() const
{
    pollfd entry {.fd = m_descriptor, .events = POLLIN, .revents = 0};
    while (true) {
        const int ready = ::poll(&entry, 1, 0);
        if (ready < 0 && errno == EINTR)
            continue;
        // A failed poll cannot vouch for the process: it is read afresh.
        return ready != 0;
    }
}

ProcRunningApplications::ProcRunningApplications(const WindowServer &windowServer, const Clock &clock, QString procRoot)
    : m_windowServer(windowServer)
    , m_clock(clock)
    , m_procRoot(std::move(procRoot))
    , m_procRootBytes(QFile::encodeName(m_procRoot))
    , m_opensProcessDescriptors(m_procRoot == u"/proc"_s)
    , m_snapshotState(std::make_shared<SnapshotState>())
{
    // The kernel numbers new processes in the reader's own namespace; the proc file system must show that one.
    char self[32] = {};
    const ssize_t length = ::readlink((m_procRootBytes + "/self").constData(), self, sizeof self - 1);
    bool isNumber = false;
    if (length > 0 && QByteArrayView(self, length).toInt(&isNumber) == ::getpid() && isNumber)
        m_lastIssuedDescriptor
            = ::open((m_procRootBytes + "/sys/kernel/ns_last_pid").constData(), O_RDONLY | O_CLOEXEC);
    m_tellsNewProcesses = m_lastIssuedDescriptor >= 0;
}

ProcRunningApplications::~ProcRunningApplications()
{
    if (m_lastIssuedDescriptor >= 0)
        ::close(m_lastIssuedDescriptor);
}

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
    const TimeInterval now = m_clock.monotonicNow();
    const auto namedAmong = [&wanted](const NamedProcesses &found) {
        QList<qint32> named;
        for (const auto &[processIdentifier, place] : found.named) {
            if (wanted.contains(found.names.at(place)))
                named.append(processIdentifier);
        }
        return named;
    };
    NamedProcesses found;
    // Names not remembered, or remembered too long, are read outside the lock, then remembered all at once.
    QList<qint32> unknown;
    {
        const std::lock_guard lock(m_cacheMutex);
        // Listings ask for the few names of the browsers, again and again: one pass finds the processes of them all.
        if (m_askedNames.size() + wanted.size() > maximumAskedNames)
            m_askedNames.clear();
        bool isAskedAnew = false;
        for (const QByteArray &name : wanted) {
            if (!m_askedNames.contains(name)) {
                m_askedNames.append(name);
                isAskedAnew = true;
            }
        }
        if (!isAskedAnew && m_namedProcesses
            && m_namedProcesses->listedFrom.constData() == processIdentifiers.constData()
            && m_namedProcesses->listedFrom.size() == processIdentifiers.size() && now < m_namedProcesses->staleAt)
            return namedAmong(*m_namedProcesses);
        found = NamedProcesses {.listedFrom = processIdentifiers,
            .names = m_askedNames,
            .named = {},
            .staleAt = std::numeric_limits<TimeInterval>::infinity()};
        // Both in ascending order: one walk through the remembered names serves the whole list.
        auto remembered = m_names.begin();
        for (const qint32 processIdentifier : processIdentifiers) {
            while (remembered != m_names.end() && remembered->first < processIdentifier)
                ++remembered;
            if (remembered == m_names.end() || remembered->first != processIdentifier) {
                unknown.append(processIdentifier);
                continue;
            }
            const RememberedName &name = remembered->second;
            const TimeInterval staleAt
                = nameStaleAt(processIdentifier, name.firstSeenAt, name.readAt, m_tellsNewProcesses);
            if (now >= staleAt) {
                unknown.append(processIdentifier);
                continue;
            }
            found.staleAt = std::min(found.staleAt, staleAt);
            if (const qsizetype place = found.names.indexOf(name.name); place >= 0)
                found.named.emplace_back(processIdentifier, place);
        }
    }
    if (unknown.isEmpty()) {
        const std::lock_guard lock(m_cacheMutex);
        m_namedProcesses = found;
        return namedAmong(found);
    }
    std::vector<std::pair<qint32, QByteArray>> read;
    read.reserve(static_cast<std::size_t>(unknown.size()));
    for (const qint32 processIdentifier : std::as_const(unknown)) {
        if (auto name = executableNameBytes(processIdentifier))
            read.emplace_back(processIdentifier, std::move(*name));
    }
    QList<qint32> newlyNamed;
    {
        const std::lock_guard lock(m_cacheMutex);
        for (auto &[processIdentifier, name] : read) {
            const qsizetype place = found.names.indexOf(name);
            if (place >= 0)
                found.named.emplace_back(processIdentifier, place);
            const auto [remembered, isNew] = m_names.try_emplace(processIdentifier, RememberedName {{}, now, now});
            if (isNew && place >= 0)
                newlyNamed.append(processIdentifier);
            // Another program means another description: the remembered one would hide the process from a listing
            // of its new name.
            if (!isNew && remembered->second.name != name)
                m_descriptions.erase(processIdentifier);
            remembered->second.name = std::move(name);
            remembered->second.readAt = now;
            found.staleAt = std::min(found.staleAt,
                nameStaleAt(processIdentifier, remembered->second.firstSeenAt, now, m_tellsNewProcesses));
        }
    }
    // A process that starts another program in its own place, as a shell's "exec" does, keeps its id and issues
    // none, so its remembered name would stand. A browser starts its helper processes at once: the parent of a new
    // process that carries a name asked for has its name read again.
    std::vector<std::pair<qint32, QByteArray>> parents;
    for (const qint32 processIdentifier : std::as_const(newlyNamed)) {
        const auto statBytes = readProcFile(processPath(processIdentifier, "stat"));
        const auto status = statBytes ? parseProcessStatus(*statBytes) : std::nullopt;
        const qint32 parent = status ? status->parentProcessIdentifier : 0;
        if (parent <= 0 || !std::binary_search(processIdentifiers.cbegin(), processIdentifiers.cend(), parent)
            || std::any_of(
                parents.cbegin(), parents.cend(), [parent](const auto &read) { return read.first == parent; }))
            continue;
        if (auto name = executableNameBytes(parent))
            parents.emplace_back(parent, std::move(*name));
    }
    const std::lock_guard lock(m_cacheMutex);
    for (auto &[parent, name] : parents) {
        const auto remembered = m_names.find(parent);
        if (remembered == m_names.end())
            continue;
        remembered->second.readAt = now;
        if (remembered->second.name == name)
            continue;
        m_descriptions.erase(parent);
        std::erase_if(found.named, [parent](const auto &named) { return named.first == parent; });
        if (const qsizetype place = found.names.indexOf(name); place >= 0)
            found.named.emplace_back(parent, place);
        remembered->second.name = std::move(name);
    }
    // The names read keep the order of the process list, but not of the names remembered.
    std::sort(found.named.begin(), found.named.end());
    m_namedProcesses = found;
    return namedAmong(found);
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
    const TimeInterval now = m_clock.monotonicNow();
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
    const TimeInterval now = m_clock.monotonicNow();
    // Read before the directory: a process that starts while it is read moves the number on for the next call.
    const std::optional<qint32> lastIssued = lastIssuedProcessIdentifier();
    // No process or thread has started since the last reading, so its list still holds every live process.
    // Some of those may have ended since; the descriptions read for them will tell.
    std::optional<QList<qint32>> unchanged;
    if (lastIssued) {
        const std::lock_guard lock(m_cacheMutex);
        if (m_lastListing && m_lastListing->lastIssued == *lastIssued
            && now - m_lastListing->checkedAt < issuedRoundGuard) {
            unchanged = m_lastListing->processIdentifiers;
            m_lastListing->checkedAt = now;
        }
    }
    if (unchanged) {
        const std::lock_guard lock(m_snapshotState->mutex);
        if (Snapshot *snapshot = heldSnapshot())
            snapshot->processIdentifiers = *unchanged;
        return *unchanged;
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
        std::erase_if(m_descriptions, [&](const auto &entry) { return isGone(entry.first); });
        // An id issued since the last reading names another process than the one whose name is remembered. Without
        // a recent reading to go by, every name is read again, each process keeping its age.
        if (lastIssued && m_lastListing && now - m_lastListing->checkedAt < issuedRoundGuard) {
            const qint32 before = m_lastListing->lastIssued;
            std::erase_if(
                m_names, [&](const auto &entry) { return isIssuedBetween(entry.first, before, *lastIssued); });
        } else if (m_tellsNewProcesses) {
            for (auto &[processIdentifier, name] : m_names)
                name.readAt = -std::numeric_limits<TimeInterval>::infinity();
        }
        if (lastIssued)
            m_lastListing = Listing {*lastIssued, now, processIdentifiers};
        else
            m_lastListing.reset();
    }
    const std::lock_guard lock(m_snapshotState->mutex);
    if (Snapshot *snapshot = heldSnapshot())
        snapshot->processIdentifiers = processIdentifiers;
    return processIdentifiers;
}

std::optional<qint32> ProcRunningApplications::lastIssuedProcessIdentifier() const
{
    if (!m_tellsNewProcesses)
        return std::nullopt;
    // Kept open and read from its start each time: opening it again would cost more than the reading.
    char buffer[32];
    ssize_t count = 0;
    do
        count = ::pread(m_lastIssuedDescriptor, buffer, sizeof buffer, 0);
    while (count < 0 && errno == EINTR);
    if (count <= 0)
        return std::nullopt;
    bool isNumber = false;
    const qint32 value = QByteArrayView(buffer, count).trimmed().toInt(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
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
    QStringList wantedNames;
    wanted.reserve(executableNames.size());
    wantedNames.reserve(executableNames.size());
    for (const QString &name : executableNames) {
        wanted.append(name.toUtf8().left(executableNameLength));
        // As a description decodes the kernel's bytes, a name cut inside a character included.
        wantedNames.append(QString::fromUtf8(wanted.constLast()));
    }
    // The short name alone is known for every process; the rest is read only for the few that match.
    const QList<qint32> named = processesNamed(processIdentifiers, wanted);
    QList<RunningApplication> found;
    found.reserve(named.size());
    for (const qint32 processIdentifier : named) {
        // A remembered name may belong to a process whose id was taken over since; the description is the truth.
        if (auto application = this->application(processIdentifier);
            application && wantedNames.contains(application->executableName))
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
    const TimeInterval now = m_clock.monotonicNow();
    {
        const std::lock_guard lock(m_cacheMutex);
        if (const auto known = m_descriptions.find(processIdentifier);
            known != m_descriptions.end() && known->second.process.isOpen()) {
            const Description &description = known->second;
            // The pidfd stands for the very process described, so while it runs, nothing of it needs reading.
            if (description.process.hasExited())
                m_descriptions.erase(known);
            else if (isFresh(processIdentifier, description.firstSeenAt, description.readAt, now))
                return description.application(processIdentifier);
        }
    }

    if (m_opensProcessDescriptors) {
        // Opened before the files are read, and asked after: if the process exited in between, the files may
        // already be another process's that took over its id.
        const auto descriptor = static_cast<int>(::syscall(SYS_pidfd_open, processIdentifier, 0));
        if (descriptor < 0 && errno == ESRCH) {
            forgetDescription(processIdentifier);
            return std::nullopt;
        }
        if (descriptor >= 0) {
            ProcessDescriptor process(descriptor);
            const std::optional<quint64> startTime = liveStartTime(processIdentifier);
            auto application = startTime ? describe(processIdentifier, *startTime) : std::nullopt;
            if (!application || process.hasExited()) {
                forgetDescription(processIdentifier);
                return std::nullopt;
            }
            rememberDescription(*application, std::move(process), now);
            return application;
        }
        // No pidfd to be had (an older kernel, no descriptors left): the stat is read on every call instead.
    }

    const std::optional<quint64> startTime = liveStartTime(processIdentifier);
    if (!startTime)
        return std::nullopt;
    // The same process, told by its start time, keeps its name and its kind, until it may have started another
    // program or opened its first window.
    {
        const std::lock_guard lock(m_cacheMutex);
        if (const auto known = m_descriptions.find(processIdentifier); known != m_descriptions.end()
            && known->second.startTime == *startTime
            && isFresh(processIdentifier, known->second.firstSeenAt, known->second.readAt, now))
            return known->second.application(processIdentifier);
    }
    auto application = describe(processIdentifier, *startTime);
    if (application)
        rememberDescription(*application, ProcessDescriptor(), now);
    return application;
}

std::optional<quint64> ProcRunningApplications::liveStartTime(qint32 processIdentifier) const
{
    const auto statBytes = readProcFile(processPath(processIdentifier, "stat"));
    const auto status = statBytes ? parseProcessStatus(*statBytes) : std::nullopt;
    if (!status || !isLive(*status))
        return std::nullopt;
    return status->startTime;
}

std::optional<RunningApplication> ProcRunningApplications::describe(qint32 processIdentifier, quint64 startTime) const
{
    const auto name = executableNameBytes(processIdentifier);
    if (!name)
        return std::nullopt;
    // Only the user's own processes are the user's applications: another user's browser is not one to watch or to
    // ask for access, and its DevTools endpoint is not ours to use. The real id is read rather than the owner of the
    // process's folder, which the kernel gives to root for any process that made itself undumpable.
    const auto statusBytes = readProcFile(processPath(processIdentifier, "status"));
    const auto userID = statusBytes ? parseProcessRealUserID(*statusBytes) : std::nullopt;
    if (!userID || *userID != ::getuid())
        return std::nullopt;
    // Read from the strongest hint down, and no further than needed.
    ActivationEvidence evidence;
    const QList<qint32> windowOwners = m_windowServer.clientWindowOwners();
    evidence.ownsClientWindow = std::binary_search(windowOwners.cbegin(), windowOwners.cend(), processIdentifier);
    if (!evidence.ownsClientWindow)
        evidence.startsBrowserSubprocesses = startsBrowserSubprocesses(processIdentifier);
    if (!evidence.ownsClientWindow && !evidence.startsBrowserSubprocesses)
        evidence.environment = readProcFile(processPath(processIdentifier, "environ"));
    return RunningApplication {
        .processIdentifier = processIdentifier,
        .executableName = QString::fromUtf8(*name),
        .launchTime = startTime,
        .activationPolicy = decideActivationPolicy(evidence),
    };
}

bool ProcRunningApplications::isBrowserSubprocessAt(qint32 processIdentifier) const
{
    const auto bytes = readProcFile(processPath(processIdentifier, "cmdline"));
    const auto arguments = bytes ? parseProcessArguments(*bytes) : std::nullopt;
    return arguments && isBrowserSubprocess(*arguments);
}

bool ProcRunningApplications::startsBrowserSubprocesses(qint32 processIdentifier) const
{
    if (isBrowserSubprocessAt(processIdentifier))
        return false;
    // The kernel lists children by the thread that started them, and browsers start theirs from helper threads.
    const QByteArray tasks = processPath(processIdentifier, "task");
    DIR *directory = ::opendir(tasks.constData());
    if (!directory)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(directory)) {
        if (entry->d_name[0] == '.')
            continue;
        const auto children = readProcFile(tasks + '/' + entry->d_name + "/children");
        if (!children)
            continue;
        const QList<qint32> identifiers = parseChildProcessIdentifiers(*children);
        found = std::any_of(
            identifiers.cbegin(), identifiers.cend(), [this](qint32 child) { return isBrowserSubprocessAt(child); });
        if (found)
            break;
    }
    ::closedir(directory);
    return found;
}

void ProcRunningApplications::rememberDescription(
    const RunningApplication &application, ProcessDescriptor process, TimeInterval now) const
{
    const qint32 processIdentifier = application.processIdentifier;
    const quint64 startTime = application.launchTime.value_or(0);
    const std::lock_guard lock(m_cacheMutex);
    TimeInterval firstSeenAt = now;
    if (const auto known = m_descriptions.find(processIdentifier); known != m_descriptions.end()) {
        if (known->second.startTime == startTime)
            firstSeenAt = known->second.firstSeenAt;
    } else if (m_descriptions.size() >= maximumDescriptions) {
        m_descriptions.clear();
    }
    m_descriptions.insert_or_assign(processIdentifier,
        Description {.startTime = startTime,
            .executableName = application.executableName,
            .activationPolicy = application.activationPolicy,
            .firstSeenAt = firstSeenAt,
            .readAt = now,
            .process = std::move(process)});
    // The name just read is the newest: listings go by it too. The kernel's bytes stay when they decode the same.
    if (const auto name = m_names.find(processIdentifier); name != m_names.end()) {
        if (QString::fromUtf8(name->second.name) != application.executableName) {
            name->second.name = application.executableName.toUtf8();
            m_namedProcesses.reset();
        }
        name->second.readAt = now;
    }
}

void ProcRunningApplications::forgetDescription(qint32 processIdentifier) const
{
    const std::lock_guard lock(m_cacheMutex);
    m_descriptions.erase(processIdentifier);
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

std::optional<QStringList> ProcRunningApplications::readLaunchEnvironment(qint32 processIdentifier) const
{
    if (processIdentifier <= 0)
        return std::nullopt;
    // Opened before the owner is checked: should the id pass to another process in between, the open file still
    // belongs to the one that exited and reads as empty, never as the newcomer's environment.
    const int descriptor = ::open(processPath(processIdentifier, "environ").constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    const auto statusBytes = readProcFile(processPath(processIdentifier, "status"));
    const auto userID = statusBytes ? parseProcessRealUserID(*statusBytes) : std::nullopt;
    if (!userID || *userID != ::getuid()) {
        ::close(descriptor);
        return std::nullopt;
    }
    const auto bytes = readOpenProcFile(descriptor);
    if (!bytes)
        return std::nullopt;
    QStringList entries;
    for (const QByteArray &entry : bytes->split('\0')) {
        if (!entry.isEmpty())
            entries.append(QString::fromUtf8(entry));
    }
    return entries;
}

} // namespace quorvane
