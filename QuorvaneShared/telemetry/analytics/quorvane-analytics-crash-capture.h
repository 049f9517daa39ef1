#pragma once

#include "foundation/date.h"
#include "foundation/json-forward.h"

#include <QString>

#include <optional>

namespace quorvane {

/// What a crashed process left behind: only the kind of failure and its type, never a message.
struct QuorvaneAnalyticsCrashReport {
    /// "signal" or "uncaught_exception".
    QString kind;
    /// The signal's name ("sigsegv") or the exception's type name, lower case, without namespace.
    QString type;
    std::optional<int> signal;
    Date crashedAt;

    friend bool operator==(const QuorvaneAnalyticsCrashReport &, const QuorvaneAnalyticsCrashReport &) = default;
};

void to_json(Json &json, const QuorvaneAnalyticsCrashReport &report);
void from_json(const Json &json, QuorvaneAnalyticsCrashReport &report);

/// Process-wide handlers for uncaught C++ exceptions and fatal signals. A dying process cannot send anything, so
/// the handlers only write a small report file with async-signal-safe calls; the next launch sends it.
class QuorvaneAnalyticsCrashCapture {
public:
    QuorvaneAnalyticsCrashCapture() = delete;

    /// The analytics folder under the user's data directory.
    [[nodiscard]] static QString defaultReportPath();
    /// Installs the handlers once per process and points them at `reportPath`. Fatal signals keep their default
    /// action after the report is written.
    static void install(const QString &reportPath);
    /// While disarmed, as when the user opted out, a crash leaves no report.
    static void setArmed(bool armed);
    /// Reads and removes a report an earlier process left. A report that cannot be read is removed too.
    [[nodiscard]] static std::optional<QuorvaneAnalyticsCrashReport> takePendingReport(const QString &reportPath);
};

} // namespace quorvane
