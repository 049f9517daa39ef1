#pragma once

#include "quorvane-backup-envelope.h"
#include "quorvane-backup-file.h"
#include "quorvane-backup-status.h"
#include "quorvane-backup-store-error.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvane {

/// Reads and writes backup envelopes under one root directory. It knows nothing of what it stores; the caller decides
/// which payload goes into which file, and serialises its calls.
///
namespace detail {
class BackupFilesWritten;
/// A digest of everything a backup document says but its date.
[[nodiscard]] QByteArray backupContentDigest(const Json &document);
}

/// Files are replaced whole and atomically, owner-only (directories 0700, files 0600). Dates are ISO 8601 text in whole
/// seconds with a "Z", which the other devices that read these files expect. A file that cannot be read is reported and
/// never replaced or removed. A file this store wrote and nobody has replaced since is known to be readable and is not
/// read again before the next write. Copies of a store share what they know of their writes.
class QuorvaneBackupFileStore {
public:
    /// Gives the root directory, or none when there is no container; asked afresh on every call, so that a container
    /// that comes or goes takes effect at the next read or write.
    using RootProvider = std::function<std::optional<QString>()>;
    /// Gives the container folder the user chose in the settings, if any.
    using SettingProvider = std::function<std::optional<QString>()>;

    explicit QuorvaneBackupFileStore(RootProvider rootProvider);

    /// Over the "Documents" folder of the cloud documents container.
    [[nodiscard]] static QuorvaneBackupFileStore cloudDocuments(SettingProvider configuredContainer = {});
    /// Over a fixed root directory.
    [[nodiscard]] static QuorvaneBackupFileStore withRoot(QString rootDirectory);

    /// The date coding of every backup document.
    static constexpr DateEncoding dateCoding = DateEncoding::Iso8601;

    /// Changes nothing on disk. Throws, in the order of checking: `QuorvaneBackupStoreError` unavailable, no such
    /// file or file unreadable; `DecodingError` for a file that is not an envelope of `Payload`;
    /// `QuorvaneBackupStoreError` unsupported schema version, then platform mismatch.
    template <QuorvaneBackupPayload Payload>
    [[nodiscard]] QuorvaneBackupEnvelope<Payload> read(const QuorvaneBackupFile &file) const
    {
        const QByteArray bytes = readFile(file);
        auto envelope = QuorvaneBackupEnvelope<Payload>::fromJson(
            QuorvaneScoreJSONValue::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
            dateCoding);
        validate(envelope.schemaVersion, envelope.platform, file);
        return envelope;
    }

    /// Replaces the file with an envelope of `payload`, creating the folders on the way. Throws
    /// `QuorvaneBackupStoreError`: unavailable (nothing written), unreadable file kept (an earlier file that cannot
    /// be read stays as it is), directory not created or file not written (the earlier file stays intact).
    template <QuorvaneBackupPayload Payload>
    void write(const Payload &payload, const QuorvaneBackupFile &file, Date updatedAt) const
    {
        const QuorvaneBackupEnvelope<Payload> envelope {
            .schemaVersion = QuorvaneBackupEnvelope<Payload>::currentSchemaVersion,
            .platform = file.platform(),
            .updatedAt = updatedAt,
            .payload = payload};
        const Json document = envelope.toJson(dateCoding);
        // Other devices read the file and the payload may be large: a write that would change nothing but the date
        // leaves the file as it is.
        const QByteArray content = detail::backupContentDigest(document);
        const bool isOwn = isOwnLatestWrite(file);
        if (isOwn && isLatestContent(file, content))
            return;
        // A file that cannot be read may be a newer application's backup or the only copy of damaged data; either way
        // it is the user's to resolve, not ours to overwrite.
        try {
            if (!isOwn)
                (void)read<Payload>(file);
        } catch (const QuorvaneBackupStoreError &error) {
            if (error.errorCase() != QuorvaneBackupStoreError::Case::NoSuchFile)
                throw keptUnreadable(error, file);
        } catch (const DecodingError &error) {
            throw keptUnreadable(error, file);
        }
        writeFile(file, detail::backupDocumentText(document), content);
    }

    /// Never throws: an envelope read gives its date, a missing container or file its local reason, anything else
    /// an unreadable snapshot, which is logged.
    template <QuorvaneBackupPayload Payload>
    [[nodiscard]] QuorvaneBackupStatus status(const QuorvaneBackupFile &file) const
    {
        try {
            return QuorvaneBackupStatus {
                .location = QuorvaneBackupStatus::Location::iCloud(), .updatedAt = read<Payload>(file).updatedAt};
        } catch (const QuorvaneBackupStoreError &error) {
            return statusForFailure(error, file);
        } catch (const DecodingError &error) {
            return statusForFailure(error, file);
        }
    }

private:
    [[nodiscard]] QString rootDirectory() const;
    /// Whether the file on disk is still the one this store (or a copy of it) wrote last.
    [[nodiscard]] bool isOwnLatestWrite(const QuorvaneBackupFile &file) const;
    /// Whether this store's last write of the file held the content with this digest.
    [[nodiscard]] bool isLatestContent(const QuorvaneBackupFile &file, const QByteArray &content) const;
    [[nodiscard]] QByteArray readFile(const QuorvaneBackupFile &file) const;
    void writeFile(const QuorvaneBackupFile &file, const QByteArray &bytes, const QByteArray &content) const;
    static void validate(std::int64_t schemaVersion, QuorvaneBackupPlatform platform, const QuorvaneBackupFile &file);
    [[nodiscard]] static QuorvaneBackupStoreError keptUnreadable(const Error &reason, const QuorvaneBackupFile &file);
    [[nodiscard]] static QuorvaneBackupStatus statusForFailure(const Error &error, const QuorvaneBackupFile &file);

    RootProvider m_rootProvider;
    std::shared_ptr<detail::BackupFilesWritten> m_written;
};

} // namespace quorvane
