/*
 * Ends the process in stages once its resident memory reaches a limit. `start` turns the launch's
 * arguments and environment into a limit in bytes, then hands it with the process hooks to the
 * coroutine `runChecks`, which sleeps, measures and, at the limit, calls the callback, requests
 * termination and at last forces the exit. The coroutine does not touch the watchdog object: the
 * two are tied by a cancellation token, which `start` and the destructor cancel to stop earlier
 * checks. `start` has to be called on the main thread.
 */
#include "app-memory-watchdog.h"

#include "app-shell/app-shell-logging.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QFile>

#include <unistd.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr std::uint64_t bytesPerMebibyte = 1024ull * 1024ull;

/// Plain ASCII decimal digits that fit 64 bits; anything else (signs, blanks, letters) is no number.
std::optional<std::uint64_t> parseUnsignedDecimal(QStringView text)
{
    // Without this test an empty text would come out as 0, and a bare "--memory-limit-mb=" would
    // turn the watchdog off.
    if (text.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar character : text) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(character.unicode() - u'0');
        // Tested before multiplying, because unsigned overflow wraps silently. For
        // 18446744073709551615 the last step has value 1844674407370955161 and digit 5; (max - 5)
        // / 10 is that same number, so it passes. A last digit of 6 lowers the bound by one and is
        // refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

/// A configured value that names a limit: parseable and expressible in bytes. 0 (off) is expressible. Anything
/// else is logged, once, as it is passed over.
std::optional<std::uint64_t> usableMebibytes(QStringView text, const char *source)
{
    const auto value = parseUnsignedDecimal(text);
    // The largest count that passes is 17592186044415 (2^44 - 1); one more, times 2^20, would wrap
    // to 0 bytes. `!value` comes first so that an empty optional is not dereferenced.
    const char *reason = !value                                                 ? "not_a_number"
        : *value > std::numeric_limits<std::uint64_t>::max() / bytesPerMebibyte ? "too_large"
                                                                                : nullptr;
    if (!reason)
        return value;
    // The text comes from outside: a short, quoted piece of it is enough to recognise the mistake.
    logWarning(lcAppShell(), "memory_limit_ignored",
        {{"source", source}, {"reason", reason}, {"value", text.left(32).toString()}});
    return std::nullopt;
}

} // namespace

AppMemoryWatchdog::AppMemoryWatchdog(
    Scheduler &scheduler, Process process, QStringList arguments, ProcessEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_process(std::move(process))
    , m_arguments(std::move(arguments))
    , m_environment(std::move(environment))
{
}

AppMemoryWatchdog::~AppMemoryWatchdog()
{
    m_token.cancel();
}

bool AppMemoryWatchdog::shouldRun(const ProcessEnvironment &environment)
{
    return !isUnitTestHost(environment);
}

std::optional<std::uint64_t> AppMemoryWatchdog::configuredLimitBytes(
    const QStringList &arguments, const ProcessEnvironment &environment)
{
    static const QString argumentPrefix = u"--memory-limit-mb="_s;
    std::optional<std::uint64_t> mebibytes;
    // The first usable argument wins and unusable ones are passed over: "abc" followed by "512"
    // gives 512 MiB. A 0 is usable too, so it ends the search and keeps the environment from being
    // read.
    for (const QString &argument : arguments) {
        if (!argument.startsWith(argumentPrefix))
            continue;
        mebibytes = usableMebibytes(QStringView(argument).mid(argumentPrefix.size()), "argument");
        if (mebibytes)
            break;
    }
    if (!mebibytes) {
        const auto variable = environment.constFind(u"QUORVANE_MEMORY_LIMIT_MB"_s);
        if (variable != environment.constEnd())
            mebibytes = usableMebibytes(*variable, "environment");
    }
    const std::uint64_t value = mebibytes.value_or(defaultLimitMebibytes);
    if (value == 0)
        return std::nullopt;
    // Cannot overflow, since `usableMebibytes` has bounded the value; the default of 768 gives
    // 805306368 bytes.
    return value * bytesPerMebibyte;
}

std::optional<std::uint64_t> AppMemoryWatchdog::readResidentSizeFromProc()
{
    QFile file(u"/proc/self/statm"_s);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "size resident shared text lib data dt", in pages.
    const QList<QByteArray> fields = file.readLine(256).simplified().split(' ');
    // The resident count is the second field; an empty or failed read yields fewer than two and
    // stops here.
    if (fields.size() < 2)
        return std::nullopt;
    bool isNumber = false;
    const qulonglong pages = fields.at(1).toULongLong(&isNumber);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // `sysconf` reports failure as -1, which would turn into a huge page size in the unsigned cast
    // below.
    if (!isNumber || pageSize <= 0)
        return std::nullopt;
    const auto pageBytes = static_cast<std::uint64_t>(pageSize);
    if (pages > std::numeric_limits<std::uint64_t>::max() / pageBytes)
        return std::nullopt;
    // For example, 50000 pages of 4096 bytes are 204800000 bytes.
    return pages * pageBytes;
}

void AppMemoryWatchdog::start(std::function<void()> onLimitReached)
{
    assertMainThread();
    // Cancelled before the early returns, so a restart that finds no limit still stops the earlier
    // checks.
    m_token.cancel();
    m_isRunning = false;
    if (!shouldRun(m_environment))
        return;
    const auto limit = configuredLimitBytes(m_arguments, m_environment);
    if (!limit) {
        logInfo(lcAppShell(), "memory_watchdog_off");
        return;
    }
    // The old token stays cancelled; without a fresh one the new coroutine would return at its
    // first test.
    m_token = CancellationToken {};
    m_isRunning = true;
    logInfo(lcAppShell(), "memory_watchdog_started", {{"limit_bytes", static_cast<qulonglong>(*limit)}});
    m_task = runChecks(&m_scheduler, m_process, *limit, std::move(onLimitReached), m_token);
}

bool AppMemoryWatchdog::isRunning() const
{
    // `m_isRunning` stays true when the coroutine ends by itself, so the task is asked as well.
    // The grace period still counts as running.
    return m_isRunning && !m_token.isCancelled() && m_task && !m_task->isReady();
}

// The parameters are values and a pointer because they live on in the coroutine's frame after
// `start` has returned; a reference to one of its locals would dangle. The scheduler must outlive
// the task.
QCoro::Task<> AppMemoryWatchdog::runChecks(Scheduler *scheduler, Process process, std::uint64_t limit,
    std::function<void()> onLimitReached, CancellationToken token)
{
    std::uint64_t resident = 0;
    for (;;) {
        if (token.isCancelled())
            co_return;
        try {
            co_await scheduler->sleep(checkInterval, token);
        } catch (const CancelledError &) {
            co_return;
        }
        const std::optional<std::uint64_t> measured = process.readResidentSize();
        // A size that could not be read counts as below the limit and is measured again after the
        // next sleep. Reaching the limit exactly is enough.
        if (measured && *measured >= limit) {
            resident = *measured;
            break;
        }
    }

    logCritical(lcAppShell(), "resident_memory_exceeded_limit",
        {{"resident_bytes", static_cast<qulonglong>(resident)}, {"limit_bytes", static_cast<qulonglong>(limit)}});
    if (onLimitReached)
        onLimitReached();
    process.requestTermination();
    try {
        co_await scheduler->sleep(exitGracePeriod, token);
    } catch (const CancelledError &) {
        // The owner went away: the application is ending on its own, so it must not end with the watchdog's status.
        co_return;
    }
    process.exit(exitStatus);
}

} // namespace quorvane
