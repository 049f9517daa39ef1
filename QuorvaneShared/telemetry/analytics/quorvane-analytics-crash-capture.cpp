/*
 * Leaves a small JSON report when the process dies of an uncaught exception or a fatal signal, and
 * reads it back in a later process. `install` copies the path into a static buffer and sets the
 * handlers. They write only while `isArmed` and `hasPath` are both set, and `isArmed` starts
 * false, so `setArmed(true)` is needed as well. `writeReport` spells by hand the keys that
 * `from_json` decodes for `takePendingReport`, so the two have to change together. A new crash
 * overwrites the report at the path, so a pending one has to be taken before the handlers are
 * armed.
 */
#include "quorvane-analytics-crash-capture.h"

#include "telemetry/telemetry-logging.h"

#include "foundation/json-coding.h"
#include "foundation/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace quorvane {

void to_json(Json &json, const QuorvaneAnalyticsCrashReport &report)
{
    json = Json::object();
    encode(json, "kind", report.kind);
    encode(json, "type", report.type);
    encodeOptional(json, "signal", report.signal);
    encode(json, "crashed_at_unix", static_cast<std::int64_t>(report.crashedAt.unixSeconds()));
}

void from_json(const Json &json, QuorvaneAnalyticsCrashReport &report)
{
    requireObject(json);
    // Decoding goes into a local first, so a decode that throws leaves `report` as it was.
    QuorvaneAnalyticsCrashReport decoded;
    decoded.kind = decode<QString>(json, "kind");
    decoded.type = decode<QString>(json, "type");
    decoded.signal = decodeOptional<int>(json, "signal");
    decoded.crashedAt = Date::fromUnixSeconds(static_cast<double>(decode<std::int64_t>(json, "crashed_at_unix")));
    report = std::move(decoded);
}

namespace {

// Everything the handlers touch is prepared ahead of time: they may run on a broken heap.
constexpr std::size_t maximumPathLength = 4096;
char reportPathBytes[maximumPathLength];
std::atomic<bool> isArmed {false};
std::atomic<bool> hasPath {false};
// Set once by `install`; `handleTerminate` hands over to it after the report is written.
std::terminate_handler previousTerminateHandler = nullptr;

constexpr int capturedSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

/// Appends with bounds and no allocation.
struct ReportBuffer {
    // Not zero-terminated: `length` marks the end, and text beyond the array is cut silently. The
    // type name comes from a 128-byte buffer, so the longest report still fits.
    char bytes[512];
    std::size_t length = 0;

    void append(const char *text)
    {
        while (*text && length < sizeof(bytes))
            bytes[length++] = *text++;
    }

    void appendNumber(long long number)
    {
        char digits[24];
        std::size_t count = 0;
        const bool isNegative = number < 0;
        // The negation is done in unsigned arithmetic, because negating the smallest `long long`
        // as a signed value would overflow.
        unsigned long long magnitude
            = isNegative ? 0ULL - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
        // Digits come out lowest first, so 139 is stored as "931" and the last loop writes it
        // backwards. Testing at the end gives 0 its one digit.
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0 && count < sizeof(digits));
        if (isNegative)
            append("-");
        while (count > 0 && length < sizeof(bytes))
            bytes[length++] = digits[--count];
    }
};

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "sigsegv";
    case SIGBUS:
        return "sigbus";
    case SIGFPE:
        return "sigfpe";
    case SIGILL:
        return "sigill";
    case SIGABRT:
        return "sigabrt";
    default:
        return "signal";
    }
}

/// `type` must already be made of lower-case letters, digits and "_", so it needs no JSON escaping.
void writeReport(const char *kind, const char *type, int signal)
{
    // Either flag unset means no report: capture is disarmed, or the path is not set or is just
    // being replaced.
    if (!isArmed.load() || !hasPath.load())
        return;
    ReportBuffer buffer;
    buffer.append(R"({"kind":")");
    buffer.append(kind);
    buffer.append(R"(","type":")");
    buffer.append(type);
    buffer.append("\"");
    if (signal != 0) {
        buffer.append(R"(,"signal":)");
        buffer.appendNumber(signal);
    }
    buffer.append(R"(,"crashed_at_unix":)");
    buffer.appendNumber(static_cast<long long>(std::time(nullptr)));
    buffer.append("}");
    const int file = ::open(reportPathBytes, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    const char *cursor = buffer.bytes;
    std::size_t remaining = buffer.length;
    // `write` may take fewer bytes than asked, so the loop goes on from where it stopped. Zero or
    // an error ends it and leaves the report cut short.
    while (remaining > 0) {
        const ssize_t written = ::write(file, cursor, remaining);
        if (written <= 0)
            break;
        cursor += written;
        remaining -= static_cast<std::size_t>(written);
    }
    ::close(file);
}

void handleFatalSignal(int signal)
{
    writeReport("signal", signalName(signal), signal);
    // The handler was installed to run once; the default action now ends the process as it would have.
    ::raise(signal);
}

/// The exception's type name without namespaces, lower case, other characters as "_".
void uncaughtTypeName(char *out, std::size_t capacity)
{
    std::strncpy(out, "unknown", capacity - 1);
    out[capacity - 1] = '\0';
    const std::type_info *type = abi::__cxa_current_exception_type();
    if (!type)
        return;
    int status = 0;
    char *demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const char *name = status == 0 && demangled ? demangled : type->name();
    const char *start = name;
    // Only a "::" outside template arguments moves the start, so "a::Box<b::C>" is read from "Box"
    // and comes out as "box_b__c_".
    int depth = 0;
    for (const char *cursor = name; *cursor; ++cursor) {
        if (*cursor == '<')
            ++depth;
        else if (*cursor == '>')
            --depth;
        else if (depth == 0 && cursor[0] == ':' && cursor[1] == ':')
            start = cursor + 2;
    }
    std::size_t length = 0;
    for (const char *cursor = start; *cursor && length + 1 < capacity; ++cursor) {
        const char character = *cursor;
        const bool isKept = (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9');
        if (character >= 'A' && character <= 'Z')
            out[length++] = static_cast<char>(character - 'A' + 'a');
        else
            out[length++] = isKept ? character : '_';
    }
    out[length] = '\0';
    // `__cxa_demangle` returns memory from `malloc`, or null on failure, which `free` accepts.
    std::free(demangled);
}

[[noreturn]] void handleTerminate()
{
    char type[128];
    uncaughtTypeName(type, sizeof(type));
    writeReport("uncaught_exception", type, 0);
    // abort() must not write a second report over this one.
    isArmed.store(false);
    if (previousTerminateHandler)
        previousTerminateHandler();
    std::abort();
}

} // namespace

QString QuorvaneAnalyticsCrashCapture::defaultReportPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return data + u"/quorvane/analytics/pending-crash-report.json"_s;
}

void QuorvaneAnalyticsCrashCapture::install(const QString &reportPath)
{
    const QByteArray encoded = QFile::encodeName(reportPath);
    // Using `>=` leaves room for the terminating zero, so at most 4095 encoded bytes fit. After a
    // refusal an earlier path stays in use.
    if (reportPath.isEmpty() || static_cast<std::size_t>(encoded.size()) >= maximumPathLength) {
        logWarning(lcTelemetry(), "crash_capture_unavailable", {{"reason", "path"}});
        return;
    }
    QDir().mkpath(QFileInfo(reportPath).absolutePath());
    // The flag is down while the bytes change, so a handler that starts meanwhile writes nothing
    // instead of opening a half-copied path.
    hasPath.store(false);
    std::memcpy(reportPathBytes, encoded.constData(), static_cast<std::size_t>(encoded.size()) + 1);
    hasPath.store(true);

    static std::once_flag installed;
    // Later calls change only the path. A second `set_terminate` would return `handleTerminate`
    // itself as the previous handler, which would then call itself without end.
    std::call_once(installed, [] {
        previousTerminateHandler = std::set_terminate(handleTerminate);
        struct sigaction action { };
        action.sa_handler = handleFatalSignal;
        // `SA_RESETHAND` restores the default action on entry and `SA_NODEFER` leaves the signal
        // unblocked, so the `raise` in `handleFatalSignal` takes effect at once instead of waiting
        // for the handler to return.
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (const int signal : capturedSignals)
            ::sigaction(signal, &action, nullptr);
    });
}

void QuorvaneAnalyticsCrashCapture::setArmed(bool armed)
{
    isArmed.store(armed);
}

std::optional<QuorvaneAnalyticsCrashReport> QuorvaneAnalyticsCrashCapture::takePendingReport(const QString &reportPath)
{
    QFile file(reportPath);
    if (reportPath.isEmpty() || !file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        logWarning(lcTelemetry(), "crash_report_unreadable", {{"error", file.errorString()}});
        return std::nullopt;
    }
    const QByteArray contents = file.readAll();
    file.close();
    try {
        auto report = parseJson(contents.toStdString()).get<QuorvaneAnalyticsCrashReport>();
        // Removal comes after decoding. If it fails, the report is still returned, so the same one
        // may be read again next time.
        if (!file.remove())
            logWarning(lcTelemetry(), "crash_report_not_removed", {{"error", file.errorString()}});
        return report;
    } catch (const DecodingError &error) {
        // Kept aside for inspection rather than lost, and out of the way so it is not read again every launch.
        logWarning(lcTelemetry(), "crash_report_unreadable", {{"code", error.code()}});
        const QString asidePath = reportPath + u".unreadable"_s;
        // `QFile::rename` does not overwrite, so a report set aside earlier has to go first.
        QFile::remove(asidePath);
        if (!file.rename(asidePath))
            logWarning(lcTelemetry(), "crash_report_not_moved", {{"error", file.errorString()}});
        return std::nullopt;
    }
}

} // namespace quorvane
