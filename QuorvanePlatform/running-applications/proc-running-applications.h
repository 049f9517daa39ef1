#pragma once

#include "running-applications.h"
#include "window-server.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace quorvane {

/// Running applications read from the proc file system. The frontmost application comes from the window server.
class ProcRunningApplications final : public RunningApplications {
public:
    /// `procRoot` is where the proc file system is mounted.
    explicit ProcRunningApplications(const WindowServer &windowServer, QString procRoot = QStringLiteral("/proc"));
    ~ProcRunningApplications() override;

    [[nodiscard]] QList<RunningApplication> applications(const QStringList &executableNames) const override;
    [[nodiscard]] std::optional<RunningApplication> application(qint32 processIdentifier) const override;
    [[nodiscard]] std::optional<RunningApplication> frontmostApplication() const override;
    [[nodiscard]] bool isTerminated(const RunningApplication &application) const override;
    [[nodiscard]] std::optional<QStringList> readLaunchArguments(qint32 processIdentifier) const override;
    [[nodiscard]] RunningApplicationsSnapshotHold holdSnapshot() const override;

private:
    struct RememberedName {
        QByteArray name;
        std::chrono::steady_clock::time_point readAt;
    };
    struct Description {
        QString executableName;
        ActivationPolicy activationPolicy;
        std::chrono::steady_clock::time_point readAt;
    };

    /// One reading of the process table, shared by the calls made while a hold is alive.
    struct Snapshot {
        std::chrono::steady_clock::time_point takenAt;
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
    [[nodiscard]] std::optional<RunningApplication> readApplication(qint32 processIdentifier) const;
    /// The held snapshot, renewed when too old; none without a hold. Call with the state's mutex locked.
    [[nodiscard]] Snapshot *heldSnapshot() const;
    [[nodiscard]] QByteArray processPath(qint32 processIdentifier, const char *file) const;
    [[nodiscard]] std::optional<QByteArray> executableNameBytes(qint32 processIdentifier) const;
    /// The processes among `processIdentifiers` whose short name is one of `wanted`, in ascending order.
    [[nodiscard]] QList<qint32> processesNamed(
        const QList<qint32> &processIdentifiers, const QList<QByteArray> &wanted) const;

    const WindowServer &m_windowServer;
    QString m_procRoot;
    QByteArray m_procRootBytes;
    // What listings learnt about live processes, so that the next listing, a moment later, reads no more than
    // the process list and the files of the processes it is after.
    mutable std::mutex m_cacheMutex;
    mutable std::map<qint32, RememberedName> m_names;
    mutable std::map<std::pair<qint32, quint64>, Description> m_descriptions;
    // Shared with the holds, which may outlive this object.
    std::shared_ptr<SnapshotState> m_snapshotState;
};

} // namespace quorvane
