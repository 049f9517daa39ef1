#pragma once

#include "quorvane-backup-platform.h"

#include <QString>

namespace quorvane {

/// One of the fixed backup files. Only the files named here exist, so no path under the backup root is ever built
/// from outside input. This application reads and writes the three macOS files; the phone's are named so that they
/// are known and left alone.
class QuorvaneBackupFile {
public:
    [[nodiscard]] static const QuorvaneBackupFile &iosAppSnapshot();
    [[nodiscard]] static const QuorvaneBackupFile &iosRuntimeLedger();
    [[nodiscard]] static const QuorvaneBackupFile &iosRuntimeLedgersByUser();
    [[nodiscard]] static const QuorvaneBackupFile &iosRuntimeDataByUser();
    [[nodiscard]] static const QuorvaneBackupFile &iosAppDataByUser();
    [[nodiscard]] static const QuorvaneBackupFile &macosFocusRuntimeSnapshot();
    [[nodiscard]] static const QuorvaneBackupFile &macosFocusRuntimeActivitiesByUser();
    [[nodiscard]] static const QuorvaneBackupFile &macosFocusRuntimeDataByUser();

    [[nodiscard]] QuorvaneBackupPlatform platform() const { return m_platform; }
    /// Relative to the backup root, "/"-separated, as "Quorvane/macos/focus-runtime-snapshot.json".
    [[nodiscard]] const QString &relativePath() const { return m_relativePath; }

    friend bool operator==(const QuorvaneBackupFile &, const QuorvaneBackupFile &) = default;

private:
    QuorvaneBackupFile(QuorvaneBackupPlatform platform, QString relativePath);

    QuorvaneBackupPlatform m_platform;
    QString m_relativePath;
};

} // namespace quorvane
