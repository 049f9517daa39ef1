/*
 * Reads and writes backup files below a root directory that is looked up again on each call, and
 * remembers what it wrote. A write creates missing folders, replaces the file through a temporary
 * one, then records the new file's stamp and the caller's content. Later, isOwnLatestWrite
 * compares that stamp with the disk, while isLatestContent compares only the remembered content.
 * The record lives in memory behind a mutex and is empty for a new store. The last functions check
 * an envelope's header and turn errors into store errors or a status.
 */
#include "quorvane-backup-file-store.h"

#include "ledger-logging.h"
#include "quorvane-cloud-documents-container.h"

#include "foundation/logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <mutex>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The execute bit is what lets the owner enter the folder; files do without it.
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
    // Something other than a folder holds the name. The link test is separate because exists() is
    // false for a link whose target is missing.
    if (info.exists() || info.isSymLink())
        return false;
    const QString parent = info.absolutePath();
    // Parents come first: with only /a present, /a/b/c makes /a/b and then /a/b/c. At the file
    // system root the parent equals the path, which ends the recursion.
    if (parent != path && !ensureDirectory(parent))
        return false;
    // Another writer may have created it meanwhile.
    return QDir().mkdir(path, ownerOnlyDirectory) || QFileInfo(path).isDir();
}

} // namespace

namespace detail {

/// What tells one version of a file from another without reading it: a replaced file is a new inode.
struct BackupFileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};

    // Written out because timespec has no equality operator, so a defaulted comparison would be
    // deleted.
    friend bool operator==(const BackupFileStamp &a, const BackupFileStamp &b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec
            && a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

std::optional<BackupFileStamp> backupFileStamp(const QString &path)
{
    struct stat status { };
    // A missing file, a failed call and anything but a regular file all give no stamp. Links are
    // followed, so the stamp describes the target.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return BackupFileStamp {
        .device = status.st_dev, .inode = status.st_ino, .size = status.st_size, .modified = status.st_mtim};
}

QByteArray backupContentDigest(const Json &document)
{
    // The time is dropped from a copy, so two documents that differ only in updatedAt get the same
    // digest. The document must be a JSON object, as erasing by key throws on other types.
    Json content = document;
    content.erase("updatedAt");
    return QCryptographicHash::hash(backupDocumentText(content), QCryptographicHash::Sha256);
}

/// The stamps of the files a store wrote, and the digests of what they held, by absolute path.
class BackupFilesWritten {
public:
    // Sets or removes both entries under one lock, so a path is in both maps or in neither. An
    // empty stamp means forget the path.
    void record(const QString &path, std::optional<BackupFileStamp> stamp, const QByteArray &content = {})
    {
        const std::lock_guard lock(m_lock);
        if (stamp) {
            m_stamps.insert(path, *stamp);
            m_contents.insert(path, content);
        } else {
            m_stamps.remove(path);
            m_contents.remove(path);
        }
    }
    // Looks only at memory: a file changed on disk by someone else still matches here, which
    // isUnchanged would notice.
    [[nodiscard]] bool holds(const QString &path, const QByteArray &content)
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_contents.constFind(path);
        return found != m_contents.cend() && *found == content;
    }
    [[nodiscard]] bool isUnchanged(const QString &path)
    {
        // The file is examined before the lock is taken, so a slow disk does not hold up other
        // threads.
        const std::optional<BackupFileStamp> current = backupFileStamp(path);
        const std::lock_guard lock(m_lock);
        const auto found = m_stamps.constFind(path);
        return current && found != m_stamps.cend() && *found == *current;
    }

private:
    std::mutex m_lock;
    QHash<QString, BackupFileStamp> m_stamps;
    QHash<QString, QByteArray> m_contents;
};

} // namespace detail

// The record sits behind a shared pointer, which also lets the const writeFile update it.
QuorvaneBackupFileStore::QuorvaneBackupFileStore(RootProvider rootProvider)
    : m_rootProvider(std::move(rootProvider))
    , m_written(std::make_shared<detail::BackupFilesWritten>())
{
}

bool QuorvaneBackupFileStore::isOwnLatestWrite(const QuorvaneBackupFile &file) const
{
    // A missing or empty root answers false here, where rootDirectory would throw.
    const auto root = m_rootProvider ? m_rootProvider() : std::nullopt;
    if (!root || root->isEmpty())
        return false;
    return m_written->isUnchanged(*root + u'/' + file.relativePath());
}

bool QuorvaneBackupFileStore::isLatestContent(const QuorvaneBackupFile &file, const QByteArray &content) const
{
    const auto root = m_rootProvider ? m_rootProvider() : std::nullopt;
    if (!root || root->isEmpty())
        return false;
    return m_written->holds(*root + u'/' + file.relativePath(), content);
}

QuorvaneBackupFileStore QuorvaneBackupFileStore::cloudDocuments(SettingProvider configuredContainer)
{
    // The setting is asked for on every lookup, so a changed container takes effect at the next
    // call without a new store.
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
    // An empty root must not pass, because appending "/" and the relative path would then point to
    // the top of the file system.
    if (!root || root->isEmpty())
        throw QuorvaneBackupStoreError::unavailable();
    return *root;
}

QByteArray QuorvaneBackupFileStore::readFile(const QuorvaneBackupFile &file) const
{
    const QString path = rootDirectory() + u'/' + file.relativePath();
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        // Existence is checked only after opening fails, to tell a file that is absent from one
        // that cannot be read.
        if (!QFileInfo::exists(path))
            throw fileFailure(QuorvaneBackupStoreError::Case::NoSuchFile, file.relativePath(), input.errorString());
        throw fileFailure(QuorvaneBackupStoreError::Case::FileUnreadable, file.relativePath(), input.errorString());
    }
    QByteArray bytes = input.readAll();
    // readAll has no failure result of its own; without this check a partly read file would pass
    // as complete.
    if (input.error() != QFileDevice::NoError)
        throw fileFailure(QuorvaneBackupStoreError::Case::FileUnreadable, file.relativePath(), input.errorString());
    return bytes;
}

// Writes only the bytes to disk. The content is kept in memory for isLatestContent and may differ
// from the bytes.
void QuorvaneBackupFileStore::writeFile(
    const QuorvaneBackupFile &file, const QByteArray &bytes, const QByteArray &content) const
{
    const QString path = rootDirectory() + u'/' + file.relativePath();
    const QString directory = QFileInfo(path).absolutePath();
    if (!ensureDirectory(directory)) {
        throw fileFailure(
            QuorvaneBackupStoreError::Case::DirectoryNotCreated, file.relativePath(), u"cannot create the folder"_s);
    }
    // Writes go to a temporary file that takes the place of the old one on commit. Leaving early
    // by an exception discards it and keeps the old file.
    QSaveFile output(path);
    // Forgotten first: should the commit fail halfway, the file on disk is no longer known to be ours.
    m_written->record(path, std::nullopt);
    // Permissions set while open apply to the temporary file that replaces the old one on commit.
    if (!output.open(QIODevice::WriteOnly) || !output.setPermissions(ownerOnlyFile)
        || output.write(bytes) != bytes.size() || !output.commit()) {
        throw fileFailure(QuorvaneBackupStoreError::Case::FileNotWritten, file.relativePath(), output.errorString());
    }
    // The stamp can be taken only after the commit, which puts a new inode at the path. If it
    // cannot be read, the path stays forgotten.
    m_written->record(path, detail::backupFileStamp(path), content);
    logDebug(lcLedger(), "backup_written", {{"file", file.relativePath()}, {"bytes", bytes.size()}});
}

void QuorvaneBackupFileStore::validate(
    std::int64_t schemaVersion, QuorvaneBackupPlatform platform, const QuorvaneBackupFile &file)
{
    // Has to match the envelope's currentSchemaVersion, or newly written envelopes would fail this
    // check.
    if (schemaVersion != 1)
        throw QuorvaneBackupStoreError::unsupportedSchemaVersion(schemaVersion);
    if (platform != file.platform())
        throw QuorvaneBackupStoreError::platformMismatch(file.platform(), platform);
}

// Returns the error for the caller to throw. An unavailable store passes through unchanged, since
// then no file was found unreadable; any other reason is logged and wrapped, keeping its code as
// the detail.
QuorvaneBackupStoreError QuorvaneBackupFileStore::keptUnreadable(const Error &reason, const QuorvaneBackupFile &file)
{
    if (const auto *storeError = dynamic_cast<const QuorvaneBackupStoreError *>(&reason);
        storeError && storeError->errorCase() == QuorvaneBackupStoreError::Case::Unavailable)
        return *storeError;
    logWarning(lcLedger(), "backup_write_refused", {{"file", file.relativePath()}, {"reason", reason.code()}});
    return fileFailure(QuorvaneBackupStoreError::Case::UnreadableFileKept, file.relativePath(), reason.code());
}

// An unavailable store and an absent file have their own status and are not logged. Other store
// errors leave the switch and join errors of other types below, as an unreadable snapshot without
// a date.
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
