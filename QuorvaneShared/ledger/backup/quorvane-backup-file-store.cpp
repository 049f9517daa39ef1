#include "quorvane-backup-file-store.h"

#include "ledger-logging.h"
#include "quorvane-cloud-documents-container.h"

#include "foundation/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QFileDevice::Permissions ownerOnlyDirectory
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QuorvaneBackupStoreError fileFailure(
    QuorvaneBackupStoreError::Case errorCase, const QString &relativePath, QString detail)
{
    return QuorvaneBackupStoreError::fileFailure(errorCase, relativePath, std::move(detail));
}

/// Creates what is missing of `path`, each new folder owner-only. Folders that exist keep their permissions: the
/// root may be a synced folder the user set up.
bool ensureDirectory(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink())
        return false;
    const QString parent = info.absolutePath();
    if (parent != path && !ensureDirectory(parent))
        return false;
    // Another writer may have created it meanwhile.
    return QDir().mkdir(path, ownerOnlyDirectory) || QFileInfo(path).isDir();
}

} // namespace

QuorvaneBackupFileStore::QuorvaneBackupFileStore(RootProvider rootProvider)
    : m_rootProvider(std::move(rootProvider))
{
}

QuorvaneBackupFileStore QuorvaneBackupFileStore::cloudDocuments(SettingProvider configuredContainer)
{
    return QuorvaneBackupFileStore([configuredContainer = std::move(configuredContainer)] {
        return QuorvaneCloudDocumentsContainer::documentsDirectory(
            configuredContainer ? configuredContainer() : std::nullopt);
    });
}

QuorvaneBackupFileStore QuorvaneBackupFileStore::withRoot(QString rootDirectory)
{
    return QuorvaneBackupFileStore([rootDirectory = std::move(rootDirectory)] { return std::optional(rootDirectory); });
}

QString QuorvaneBackupFileStore::rootDirectory() const
{
    const auto root = m_rootProvider ? m_rootProvider() : std::nullopt;
    if (!root || root->isEmpty())
        throw QuorvaneBackupStoreError::unavailable();
    return *root;
}

QByteArray QuorvaneBackupFileStore::readFile(const QuorvaneBackupFile &file) const
{
    const QString path = rootDirectory() + u'/' + file.relativePath();
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            throw fileFailure(QuorvaneBackupStoreError::Case::NoSuchFile, file.relativePath(), input.errorString());
        throw fileFailure(QuorvaneBackupStoreError::Case::FileUnreadable, file.relativePath(), input.errorString());
    }
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        throw fileFailure(QuorvaneBackupStoreError::Case::FileUnreadable, file.relativePath(), input.errorString());
    return bytes;
}

void QuorvaneBackupFileStore::writeFile(const QuorvaneBackupFile &file, const QByteArray &bytes) const
{
    const QString path = rootDirectory() + u'/' + file.relativePath();
    const QString directory = QFileInfo(path).absolutePath();
    if (!ensureDirectory(directory)) {
        throw fileFailure(
            QuorvaneBackupStoreError::Case::DirectoryNotCreated, file.relativePath(), u"cannot create the folder"_s);
    }
    QSaveFile output(path);
    // Permissions set while open apply to the temporary file that replaces the old one on commit.
    if (!output.open(QIODevice::WriteOnly) || !output.setPermissions(ownerOnlyFile)
        || output.write(bytes) != bytes.size() || !output.commit()) {
        throw fileFailure(QuorvaneBackupStoreError::Case::FileNotWritten, file.relativePath(), output.errorString());
    }
    logDebug(lcLedger(), "backup_written", {{"file", file.relativePath()}, {"bytes", bytes.size()}});
}

void QuorvaneBackupFileStore::validate(
    std::int64_t schemaVersion, QuorvaneBackupPlatform platform, const QuorvaneBackupFile &file)
{
    if (schemaVersion != 1)
        throw QuorvaneBackupStoreError::unsupportedSchemaVersion(schemaVersion);
    if (platform != file.platform())
        throw QuorvaneBackupStoreError::platformMismatch(file.platform(), platform);
}

QuorvaneBackupStoreError QuorvaneBackupFileStore::keptUnreadable(const Error &reason, const QuorvaneBackupFile &file)
{
    if (const auto *storeError = dynamic_cast<const QuorvaneBackupStoreError *>(&reason);
        storeError && storeError->errorCase() == QuorvaneBackupStoreError::Case::Unavailable)
        return *storeError;
    logWarning(lcLedger(), "backup_write_refused", {{"file", file.relativePath()}, {"reason", reason.code()}});
    return fileFailure(QuorvaneBackupStoreError::Case::UnreadableFileKept, file.relativePath(), reason.code());
}

QuorvaneBackupStatus QuorvaneBackupFileStore::statusForFailure(const Error &error, const QuorvaneBackupFile &file)
{
    if (const auto *storeError = dynamic_cast<const QuorvaneBackupStoreError *>(&error)) {
        switch (storeError->errorCase()) {
        case QuorvaneBackupStoreError::Case::Unavailable:
            return QuorvaneBackupStatus::iCloudUnavailable();
        case QuorvaneBackupStoreError::Case::NoSuchFile:
            return QuorvaneBackupStatus::noICloudSnapshot();
        default:
            break;
        }
    }
    logWarning(lcLedger(), "backup_unreadable", {{"file", file.relativePath()}, {"code", error.code()}});
    return QuorvaneBackupStatus {
        .location = QuorvaneBackupStatus::Location::local(QuorvaneBackupStatus::LocalReason::UnreadableSnapshot),
        .updatedAt = std::nullopt};
}

} // namespace quorvane
