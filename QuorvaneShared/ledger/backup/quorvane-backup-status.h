#pragma once

#include "foundation/date.h"

#include <QString>

#include <optional>

namespace quorvane {

/// Where the user's backup stands, as the settings page's backup line shows it.
struct QuorvaneBackupStatus {
    enum class LocalReason {
        /// The container has no backup file yet.
        NoICloudSnapshot,
        /// There is no container.
        ICloudUnavailable,
        /// A backup file exists but cannot be read, decoded or accepted.
        UnreadableSnapshot
    };

    /// Local, for a reason, or in the cloud container.
    class Location {
    public:
        [[nodiscard]] static Location local(LocalReason reason) { return Location(reason); }
        [[nodiscard]] static Location iCloud() { return Location(std::nullopt); }

        [[nodiscard]] bool isICloud() const { return !m_localReason; }
        /// Present exactly when the location is local.
        [[nodiscard]] std::optional<LocalReason> localReason() const { return m_localReason; }

        friend bool operator==(const Location &, const Location &) = default;

    private:
        explicit Location(std::optional<LocalReason> localReason)
            : m_localReason(localReason)
        {
        }

        std::optional<LocalReason> m_localReason;
    };

    Location location = Location::local(LocalReason::NoICloudSnapshot);
    /// The `updatedAt` of the backup file, when it was read.
    std::optional<Date> updatedAt;

    [[nodiscard]] static const QuorvaneBackupStatus &noICloudSnapshot();
    [[nodiscard]] static const QuorvaneBackupStatus &iCloudUnavailable();

    /// The backup line, as "Backup saved to the backup folder 5m ago".
    [[nodiscard]] QString statusText(Date now) const;
    /// Whole seconds, minutes, hours or days from `updatedAt` to `now`, as "59s", "1m", "3d"; never less than "1s".
    [[nodiscard]] static QString compactElapsedText(Date updatedAt, Date now);

    friend bool operator==(const QuorvaneBackupStatus &, const QuorvaneBackupStatus &) = default;
};

} // namespace quorvane
