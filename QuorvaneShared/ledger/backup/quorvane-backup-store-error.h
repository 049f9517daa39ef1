#pragma once

#include "quorvane-backup-platform.h"

#include "foundation/error.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quorvane {

/// A backup file that cannot be read or written. Callers turn it into the backup status rather than showing it, so
/// the message is generic; the code is for logs. A file that is not a backup envelope is a `DecodingError` instead.
class QuorvaneBackupStoreError final : public Error {
public:
    enum class Case {
        /// The file names another platform than the one it belongs to.
        PlatformMismatch,
        /// The file's schema version is not one this application writes.
        UnsupportedSchemaVersion,
        /// There is no cloud documents container.
        Unavailable,
        /// The file does not exist yet.
        NoSuchFile,
        /// The file exists but cannot be opened or read.
        FileUnreadable,
        /// A directory on the way to the file cannot be created.
        DirectoryNotCreated,
        /// The new file cannot be written; the earlier one is intact.
        FileNotWritten,
        /// A file that cannot be read is in the way of a write; it is left as it is rather than replaced.
        UnreadableFileKept
    };

    [[nodiscard]] static QuorvaneBackupStoreError platformMismatch(
        QuorvaneBackupPlatform expected, QuorvaneBackupPlatform found);
    [[nodiscard]] static QuorvaneBackupStoreError unsupportedSchemaVersion(std::int64_t version);
    [[nodiscard]] static QuorvaneBackupStoreError unavailable();
    /// `detail` is the system's reason, or the code of what made an existing file unreadable.
    [[nodiscard]] static QuorvaneBackupStoreError fileFailure(Case errorCase, QString relativePath, QString detail);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] std::optional<QuorvaneBackupPlatform> expectedPlatform() const { return m_expectedPlatform; }
    [[nodiscard]] std::optional<QuorvaneBackupPlatform> foundPlatform() const { return m_foundPlatform; }
    [[nodiscard]] std::optional<std::int64_t> schemaVersion() const { return m_schemaVersion; }
    /// The backup file or directory concerned, relative to the backup root.
    [[nodiscard]] const QString &relativePath() const { return m_relativePath; }
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    friend bool operator==(const QuorvaneBackupStoreError &a, const QuorvaneBackupStoreError &b)
    {
        return a.m_case == b.m_case && a.m_expectedPlatform == b.m_expectedPlatform
            && a.m_foundPlatform == b.m_foundPlatform && a.m_schemaVersion == b.m_schemaVersion
            && a.m_relativePath == b.m_relativePath && a.m_detail == b.m_detail;
    }

private:
    explicit QuorvaneBackupStoreError(Case errorCase);

    Case m_case;
    std::optional<QuorvaneBackupPlatform> m_expectedPlatform;
    std::optional<QuorvaneBackupPlatform> m_foundPlatform;
    std::optional<std::int64_t> m_schemaVersion;
    QString m_relativePath;
    QString m_detail;
};

} // namespace quorvane
