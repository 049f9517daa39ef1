#pragma once

#include "running-applications.h"
#include "window-server.h"

#include <chrono>
#include <map>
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

    [[nodiscard]] QByteArray processPath(qint32 processIdentifier, const char *file) const;
    [[nodiscard]] std::optional<QByteArray> executableNameBytes(qint32 processIdentifier) const;
    [[nodiscard]] std::optional<QByteArray> rememberedExecutableName(
        qint32 processIdentifier, std::chrono::steady_clock::time_point now) const;

    const WindowServer &m_windowServer;
    QString m_procRoot;
    QByteArray m_procRootBytes;
    // What listings learnt about live processes, so that the next listing, a moment later, reads no more than
    // the process list and the files of the processes it is after.
    mutable std::mutex m_cacheMutex;
    mutable std::map<qint32, RememberedName> m_names;
    mutable std::map<std::pair<qint32, quint64>, Description> m_descriptions;
};

} // namespace quorvane
