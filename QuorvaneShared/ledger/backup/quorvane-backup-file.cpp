/*
 * Binds each known backup file to its platform and its path under the backup root. Each accessor
 * hands out a reference to one function-local static, built on the first call and shared by later
 * callers. The store's write copies the platform into the envelope, so the pair chosen here
 * decides both where a backup lands and what it claims to be.
 */
#include "quorvane-backup-file.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

// Nothing here checks the platform against the folder named in the path, so a new accessor has to
// keep the two in step itself.
QuorvaneBackupFile::QuorvaneBackupFile(QuorvaneBackupPlatform platform, QString relativePath)
    : m_platform(platform)
    , m_relativePath(std::move(relativePath))
{
}

const QuorvaneBackupFile &QuorvaneBackupFile::iosAppSnapshot()
{
    // Initialised once even if several threads make the first call together, and const, so callers
    // may hold the reference for as long as the program runs normally.
    static const QuorvaneBackupFile file(QuorvaneBackupPlatform::Ios, u"Quorvane/ios/app-snapshot.json"_s);
    return file;
}

const QuorvaneBackupFile &QuorvaneBackupFile::iosRuntimeLedger()
{
    static const QuorvaneBackupFile file(QuorvaneBackupPlatform::Ios, u"Quorvane/ios/runtime-ledger.json"_s);
    return file;
}

const QuorvaneBackupFile &QuorvaneBackupFile::iosRuntimeLedgersByUser()
{
    static const QuorvaneBackupFile file(QuorvaneBackupPlatform::Ios, u"Quorvane/ios/runtime-ledgers-by-user.json"_s);
    return file;
}

const QuorvaneBackupFile &QuorvaneBackupFile::iosRuntimeDataByUser()
{
    static const QuorvaneBackupFile file(QuorvaneBackupPlatform::Ios, u"Quorvane/ios/runtime-data-by-user.json"_s);
    return file;
}

const QuorvaneBackupFile &QuorvaneBackupFile::iosAppDataByUser()
{
    static const QuorvaneBackupFile file(QuorvaneBackupPlatform::Ios, u"Quorvane/ios/app-data-by-user.json"_s);
    return file;
}

const QuorvaneBackupFile &QuorvaneBackupFile::macosFocusRuntimeSnapshot()
{
    static const QuorvaneBackupFile file(
        QuorvaneBackupPlatform::Macos, u"Quorvane/macos/focus-runtime-snapshot.json"_s);
    return file;
}

const QuorvaneBackupFile &QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser()
{
    static const QuorvaneBackupFile file(
        QuorvaneBackupPlatform::Macos, u"Quorvane/macos/focus-runtime-activities-by-user.json"_s);
    return file;
}

const QuorvaneBackupFile &QuorvaneBackupFile::macosFocusRuntimeDataByUser()
{
    static const QuorvaneBackupFile file(
        QuorvaneBackupPlatform::Macos, u"Quorvane/macos/focus-runtime-data-by-user.json"_s);
    return file;
}

} // namespace quorvane
