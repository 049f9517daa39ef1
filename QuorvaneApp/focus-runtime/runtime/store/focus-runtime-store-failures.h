#pragma once

#include "ledger/backup/quorvane-backup-store-error.h"

#include "foundation/error.h"

#include <QString>

#include <exception>

namespace quorvane::detail {

/// How the runtime store's source files tell the failures of the defaults, the archives and the backup files apart.

/// A backup file that does not exist is clean: it holds nobody's data.
[[nodiscard]] inline bool isMissingBackupFile(const std::exception &error)
{
    const auto *backupError = dynamic_cast<const QuorvaneBackupStoreError *>(&error);
    return backupError && backupError->errorCase() == QuorvaneBackupStoreError::Case::NoSuchFile;
}

/// Missing containers and missing files mean there is nothing to restore; any other failure means there is
/// something that cannot be read.
[[nodiscard]] inline bool isNothingStored(const std::exception &error)
{
    const auto *backupError = dynamic_cast<const QuorvaneBackupStoreError *>(&error);
    return backupError
        && (backupError->errorCase() == QuorvaneBackupStoreError::Case::Unavailable
            || backupError->errorCase() == QuorvaneBackupStoreError::Case::NoSuchFile);
}

} // namespace quorvane::detail
