#pragma once

#include "running-applications.h"
#include "window-server.h"

#include "foundation/clock.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace quorvane {

/// Running applications read from the proc file system. The frontmost application comes from the window server.
class ProcRunningApplications final : public RunningApplications {
public:
    /// `procRoot` is where the proc file system is mounted. `clock` decides when remembered readings grow stale.
    ProcRunningApplications(
        const WindowServer &windowServer, const Clock &clock, QString procRoot = QStringLiteral("/proc"));
    ~ProcRunningApplications() override;

    [[nodiscard]] QList<RunningApplication> applications(const QStringList &executableNames) const override;
    [[nodiscard]] std::optional<RunningApplication> application(qint32 processIdentifier) const override;
    [[nodiscard]] std::optional<RunningApplication> frontmostApplication() const override;
    [[nodiscard]] bool isTerminated(const RunningApplication &application) const override;
    [[nodiscard]] std::optional<QStringList> readLaunchArguments(qint32 processIdentifier) const override;
    [[nodiscard]] std::optional<QStringList> readLaunchEnvironment(qint32 processIdentifier) const override;
    [[nodiscard]] RunningApplicationsSnapshotHold holdSnapshot() const override;

private:
    /// A pidfd: names one process for as long as it is open, even after its id is taken by another.
    class ProcessDescriptor {
    public:
        ProcessDescriptor() = default;
        explicit ProcessDescriptor(int descriptor);
        ProcessDescriptor(ProcessDescriptor &&other) noexcept;
        ProcessDescriptor &operator=(ProcessDescriptor &&other) noexcept;
        ProcessDescriptor(const ProcessDescriptor &) = delete;
        ProcessDescriptor &operator=(const ProcessDescriptor &) = delete;
        ~ProcessDescriptor();

        [[nodiscard]] bool isOpen() const { return m_descriptor >= 0; }
        /// True once the process has exited (zombie or reaped), or when that cannot be told.
        [[nodiscard]] bool hasExited() const;

    private:
        int m_descriptor = -1;
    };

    struct RememberedName {
        QByteArray name;
        TimeInterval firstSeenAt = 0;
        TimeInterval readAt = 0;
    };
    /// The processes of one process list that carry a name asked for, found in one pass for every name.
    struct NamedProcesses {
        /// The list they were found in; held, so that the same storage means the same list.
        QList<qint32> listedFrom;
        /// Every name asked for when the pass was made.
        QList<QByteArray> names;
        /// Each process with the place of its name in `names`, in ascending process id order.
        std::vector<std::pair<qint32, qsizetype>> named;
        /// When the first of the names they were told by may have changed.
        TimeInterval staleAt = 0;
    };
    struct Description {
        quint64 startTime = 0;
        QString executableName;
        ActivationPolicy activationPolicy = ActivationPolicy::Background;
        TimeInterval firstSeenAt = 0;
        TimeInterval readAt = 0;
        /// Open only on the real proc file system, and only when the kernel gave one.
        ProcessDescriptor process;

        [[nodiscard]] RunningApplication application(qint32 processIdentifier) const
        {
            return {.processIdentifier = processIdentifier,
                .executableName = executableName,
                .launchTime = startTime,
                .activationPolicy = activationPolicy};
        }
    };

    /// One reading of the process table, shared by the calls made while a hold is alive.
    struct Snapshot {
        TimeInterval takenAt = 0;
        std::optional<QList<qint32>> processIdentifiers;
        std::map<qint32, std::optional<RunningApplication>> applications;
        /// The listings answered, by their executable names joined with line feeds.
        std::map<QString, QList<RunningApplication>> listings;
    };
    struct SnapshotState {
        std::mutex mutex;
        int holds = 0;
        std::optional<Snapshot> snapshot;
    };

    [[nodiscard]] QList<qint32> processIdentifiers() const;
    /// The id the kernel last gave a new process or thread; it moves whenever one starts. None where it can't be read.
    [[nodiscard]] std::optional<qint32> lastIssuedProcessIdentifier() const;
    [[nodiscard]] std::optional<RunningApplication> readApplication(qint32 processIdentifier) const;
    /// The start time of a live process (neither a zombie nor dead) from its stat; none otherwise.
    [[nodiscard]] std::optional<quint64> liveStartTime(qint32 processIdentifier) const;
    /// The description read from the files of a live process whose stat gave `startTime`; none once it is gone.
    [[nodiscard]] std::optional<RunningApplication> describe(qint32 processIdentifier, quint64 startTime) const;
    /// Whether the process's own arguments mark it as a browser's subprocess.
    [[nodiscard]] bool isBrowserSubprocessAt(qint32 processIdentifier) const;
    /// Whether the process is a browser's main process: not a subprocess itself, and the parent of one.
    [[nodiscard]] bool startsBrowserSubprocesses(qint32 processIdentifier) const;
    /// Remembers a description read at `now`, keeping when the same process was first seen.
    void rememberDescription(const RunningApplication &application, ProcessDescriptor process, TimeInterval now) const;
    void forgetDescription(qint32 processIdentifier) const;
    /// The held snapshot, renewed when too old; none without a hold. Call with the state's mutex locked.
    [[nodiscard]] Snapshot *heldSnapshot() const;
    [[nodiscard]] QByteArray processPath(qint32 processIdentifier, const char *file) const;
    [[nodiscard]] std::optional<QByteArray> executableNameBytes(qint32 processIdentifier) const;
    /// The processes among `processIdentifiers` whose short name is one of `wanted`, in ascending order.
    [[nodiscard]] QList<qint32> processesNamed(
        const QList<qint32> &processIdentifiers, const QList<QByteArray> &wanted) const;

    const WindowServer &m_windowServer;
    const Clock &m_clock;
    QString m_procRoot;
    QByteArray m_procRootBytes;
    /// Pid numbers under any other root are not this machine's processes.
    bool m_opensProcessDescriptors = false;
    /// Whether the process table tells when processes start, so that a list may serve until one does. Open on
    /// the kernel's counter of issued process ids when it does.
    bool m_tellsNewProcesses = false;
    int m_lastIssuedDescriptor = -1;
    // What listings learnt about live processes, so that the next listing, a moment later, reads no more than
    // the process list and the files of the processes it is after.
    mutable std::mutex m_cacheMutex;
    mutable std::map<qint32, RememberedName> m_names;
    mutable std::map<qint32, Description> m_descriptions;
    struct Listing {
        qint32 lastIssued = 0;
        /// When the counter was last found at `lastIssued`.
        TimeInterval checkedAt = 0;
        QList<qint32> processIdentifiers;
    };
    mutable std::optional<Listing> m_lastListing;
    /// Every name listings asked for, so that one pass over the processes serves them all.
    mutable QList<QByteArray> m_askedNames;
    mutable std::optional<NamedProcesses> m_namedProcesses;
    // Shared with the holds, which may outlive this object.
    std::shared_ptr<SnapshotState> m_snapshotState;
};

} // namespace quorvane
