#pragma once

#include "app-shell/launch/unit-test-host.h"

#include "foundation/cancellation-token.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvane {

/// Guards against unbounded memory growth: every 15 seconds it reads the process's resident size, and when that
/// reaches the configured limit it lets the application save and permit its own termination, asks it to
/// terminate and, if the process is still alive 2 seconds later, exits it with status 173.
class AppMemoryWatchdog final : public QObject {
    Q_OBJECT
public:
    /// What the watchdog needs of the process.
    struct Process {
        /// Resident size in bytes; none when it cannot be read.
        std::function<std::optional<std::uint64_t>()> readResidentSize;
        /// Asks the application to terminate, through its usual termination decision.
        std::function<void()> requestTermination;
        /// Ends the process with the given status.
        std::function<void(int)> exit;
    };

    static constexpr TimeInterval checkInterval = 15.0;
    static constexpr TimeInterval exitGracePeriod = 2.0;
    static constexpr int exitStatus = 173;
    static constexpr std::uint64_t defaultLimitMebibytes = 768;

    /// `arguments` and `environment` are the launch's; they are read at every start.
    AppMemoryWatchdog(Scheduler &scheduler, Process process, QStringList arguments, ProcessEnvironment environment,
        QObject *parent = nullptr);
    ~AppMemoryWatchdog() override;

    /// Cancels a running check task, then starts a new one unless the launch is a unit-test host or no limit is
    /// configured. `onLimitReached` runs once, before the termination request.
    void start(std::function<void()> onLimitReached);
    [[nodiscard]] bool isRunning() const;

    /// False under a unit-test host.
    [[nodiscard]] static bool shouldRun(const ProcessEnvironment &environment);
    /// The limit in bytes from "--memory-limit-mb=", else "QUORVANE_MEMORY_LIMIT_MB", else 768 MiB; none when the
    /// configured value is 0. A value that is not a decimal number, or too large to express in bytes in 64 bits,
    /// is skipped, with a warning for each one skipped.
    [[nodiscard]] static std::optional<std::uint64_t> configuredLimitBytes(
        const QStringList &arguments, const ProcessEnvironment &environment);

    /// The resident set size from /proc/self/statm, in bytes.
    [[nodiscard]] static std::optional<std::uint64_t> readResidentSizeFromProc();

private:
    static QCoro::Task<> runChecks(Scheduler *scheduler, Process process, std::uint64_t limit,
        std::function<void()> onLimitReached, CancellationToken token);

    Scheduler &m_scheduler;
    Process m_process;
    QStringList m_arguments;
    ProcessEnvironment m_environment;
    std::optional<QCoro::Task<>> m_task;
    CancellationToken m_token;
    bool m_isRunning = false;
};

} // namespace quorvane
