/*
 * Builds the store's errors and words them twice, as a distinct code for each case and as a
 * message that several cases share. The factories fill in only the details that belong to their
 * case, leaving the other optionals empty and the other strings null. Equality compares these
 * details too, so two errors of the same case can still differ.
 */
#include "quorvane-backup-store-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

// Sets the case alone; being private, it leaves outside code to go through the factories, which
// add the details.
QuorvaneBackupStoreError::QuorvaneBackupStoreError(Case errorCase)
    : m_case(errorCase)
{
}

QuorvaneBackupStoreError QuorvaneBackupStoreError::platformMismatch(
    QuorvaneBackupPlatform expected, QuorvaneBackupPlatform found)
{
    QuorvaneBackupStoreError error(Case::PlatformMismatch);
    error.m_expectedPlatform = expected;
    error.m_foundPlatform = found;
    return error;
}

QuorvaneBackupStoreError QuorvaneBackupStoreError::unsupportedSchemaVersion(std::int64_t version)
{
    QuorvaneBackupStoreError error(Case::UnsupportedSchemaVersion);
    error.m_schemaVersion = version;
    return error;
}

QuorvaneBackupStoreError QuorvaneBackupStoreError::unavailable()
{
    return QuorvaneBackupStoreError(Case::Unavailable);
}

// Serves several cases, and does not check that `errorCase` is one that concerns a file; the
// caller picks it.
QuorvaneBackupStoreError QuorvaneBackupStoreError::fileFailure(Case errorCase, QString relativePath, QString detail)
{
    QuorvaneBackupStoreError error(errorCase);
    error.m_relativePath = std::move(relativePath);
    error.m_detail = std::move(detail);
    return error;
}

QString QuorvaneBackupStoreError::code() const
{
    // No default label, so that a compiler with switch warnings on can point out a case added to
    // the enum but not here.
    switch (m_case) {
    case Case::PlatformMismatch:
        return u"platform_mismatch"_s;
    case Case::UnsupportedSchemaVersion:
        return u"unsupported_schema_version"_s;
    case Case::Unavailable:
        return u"unavailable"_s;
    case Case::NoSuchFile:
        return u"no_such_file"_s;
    case Case::FileUnreadable:
        return u"file_unreadable"_s;
    case Case::DirectoryNotCreated:
        return u"directory_not_created"_s;
    case Case::FileNotWritten:
        return u"file_not_written"_s;
    case Case::UnreadableFileKept:
        return u"unreadable_file_kept"_s;
    }
    // Reached only if `m_case` holds no listed value, which is undefined behaviour in a release
    // build; a new case therefore needs its own return above.
    Q_UNREACHABLE();
}

QString QuorvaneBackupStoreError::message() const
{
    switch (m_case) {
    case Case::Unavailable:
        return u"The backup folder isn\u2019t available."_s;
    case Case::NoSuchFile:
        return u"There is no backup yet."_s;
    case Case::DirectoryNotCreated:
    case Case::FileNotWritten:
        return u"The backup couldn\u2019t be saved. Try again."_s;
    case Case::UnreadableFileKept:
        return u"The existing backup couldn\u2019t be read, so it was kept as it is."_s;
    // A foreign platform, an unknown schema version and an unreadable file read the same to the
    // user; `code()` tells them apart.
    case Case::PlatformMismatch:
    case Case::UnsupportedSchemaVersion:
    case Case::FileUnreadable:
        return u"The backup couldn\u2019t be read."_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
