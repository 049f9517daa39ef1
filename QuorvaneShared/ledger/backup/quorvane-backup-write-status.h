#pragma once

#include "foundation/json-forward.h"

#include "foundation/raw-value-enum.h"

#include <QString>

#include <optional>

namespace quorvane {

enum class QuorvaneBackupWriteState { NotAttempted, Synced, PendingRetry, Failed };

template <> struct RawValueTable<QuorvaneBackupWriteState> {
    static constexpr std::array entries {
        std::pair {QuorvaneBackupWriteState::NotAttempted, std::u16string_view(u"notAttempted")},
        std::pair {QuorvaneBackupWriteState::Synced, std::u16string_view(u"synced")},
        std::pair {QuorvaneBackupWriteState::PendingRetry, std::u16string_view(u"pendingRetry")},
        std::pair {QuorvaneBackupWriteState::Failed, std::u16string_view(u"failed")}};
};

/// The outcome of the last backup write, kept by its caller. A status never stored is not attempted.
struct QuorvaneBackupWriteStatus {
    QuorvaneBackupWriteState state = QuorvaneBackupWriteState::NotAttempted;
    std::optional<Date> lastAttemptAt;
    std::optional<Date> lastSuccessfulAt;
    /// The message of the last failure.
    std::optional<QString> lastError;

    [[nodiscard]] static QuorvaneBackupWriteStatus synced(Date at);
    /// Keeps the last success; clears the error.
    [[nodiscard]] QuorvaneBackupWriteStatus markingPendingRetry(Date at) const;
    /// Keeps the last success.
    [[nodiscard]] QuorvaneBackupWriteStatus markingFailed(Date at, QString error) const;

    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    [[nodiscard]] static QuorvaneBackupWriteStatus fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const QuorvaneBackupWriteStatus &, const QuorvaneBackupWriteStatus &) = default;
};

void to_json(Json &json, const QuorvaneBackupWriteStatus &status);
void from_json(const Json &json, QuorvaneBackupWriteStatus &status);

} // namespace quorvane
