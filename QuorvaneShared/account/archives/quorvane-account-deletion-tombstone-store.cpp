/*
 * Keeps hashes of deleted account identifiers as one string array in the defaults and filters
 * archive maps against them. Recording or removing one reads the whole list, edits the copy and
 * hands it to store(), which restores the sorted form before writing.
 */
#include "quorvane-account-deletion-tombstone-store.h"

#include "defaults/user-defaults.h"

#include <openssl/evp.h>

#include <array>

namespace quorvane {

QuorvaneAccountDeletionTombstoneStore::QuorvaneAccountDeletionTombstoneStore(UserDefaults &defaults, QString key)
    : m_defaults(defaults)
    , m_key(std::move(key))
{
}

QString QuorvaneAccountDeletionTombstoneStore::tombstoneHash(const QString &accountID)
{
    // Trimming comes before hashing, so " a1 " and "a1" share one tombstone.
    const QByteArray bytes = accountID.trimmed().toUtf8();
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    // EVP_Digest returns 1 on success. Any other result ends the process, so a failed digest is
    // never stored or compared as a hash.
    if (EVP_Digest(
            bytes.constData(), static_cast<std::size_t>(bytes.size()), digest.data(), &length, EVP_sha256(), nullptr)
        != 1)
        qFatal("SHA-256 is unavailable");
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest.data()), static_cast<qsizetype>(length)).toHex());
}

QStringList QuorvaneAccountDeletionTombstoneStore::tombstones() const
{
    const UserDefaults &defaults = m_defaults;
    const std::optional<DefaultsValue> value = defaults.value(m_key);
    // A missing value and one of another type both count as no tombstones.
    if (!value || value->type() != DefaultsValueType::StringArray)
        return {};
    return std::get<QStringList>(value->storage());
}

void QuorvaneAccountDeletionTombstoneStore::store(QStringList tombstones)
{
    // Sorting and removing duplicates makes the stored form independent of the order of deletions:
    // b, a, b is written as a, b.
    tombstones.sort();
    tombstones.removeDuplicates();
    UserDefaults &defaults = m_defaults;
    if (tombstones.isEmpty())
        defaults.remove(m_key);
    else
        defaults.set(m_key, DefaultsValue::stringArray(std::move(tombstones)));
}

bool QuorvaneAccountDeletionTombstoneStore::hasTombstones() const
{
    return !tombstones().isEmpty();
}

void QuorvaneAccountDeletionTombstoneStore::recordDeletion(const QString &accountID)
{
    QStringList current = tombstones();
    current.append(tombstoneHash(accountID));
    store(std::move(current));
}

void QuorvaneAccountDeletionTombstoneStore::removeTombstone(const QString &accountID)
{
    QStringList current = tombstones();
    // When the hash is not in the list, nothing is taken out and the same entries are written
    // back.
    current.removeAll(tombstoneHash(accountID));
    store(std::move(current));
}

void QuorvaneAccountDeletionTombstoneStore::removeAll()
{
    UserDefaults &defaults = m_defaults;
    defaults.remove(m_key);
}

QMap<QString, QByteArray> QuorvaneAccountDeletionTombstoneStore::removingTombstonedArchives(
    const QMap<QString, QByteArray> &archives) const
{
    const QStringList current = tombstones();
    QMap<QString, QByteArray> kept;
    for (auto entry = archives.cbegin(); entry != archives.cend(); ++entry) {
        // A hash cannot be turned back into an identifier, so each map key is hashed for the
        // comparison. The keys must therefore be plain account identifiers, not storage keys.
        if (!current.contains(tombstoneHash(entry.key())))
            kept.insert(entry.key(), entry.value());
    }
    return kept;
}

} // namespace quorvane
