/*
 * Keeps one archive per account in the defaults, each under a key that encodes the account
 * identifier reversibly. Reads also cover the older combined archive under the bare archive key,
 * and an account's own entry wins over its combined one. Saving leaves the combined archive in
 * place, removing one account splits it into separate entries, and removing or replacing
 * everything drops it. Identifiers are trimmed and must not be blank before a key is built from
 * them.
 */
#include "quorvane-account-scoped-store.h"

#include "account/account-logging.h"
#include "defaults/user-defaults.h"
#include "foundation/logging.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Folds a missing value and one of another type into none, so callers treat both as no archive.
std::optional<QByteArray> dataValue(const std::optional<DefaultsValue> &value)
{
    if (!value || value->type() != DefaultsValueType::Data)
        return std::nullopt;
    return std::get<QByteArray>(value->storage());
}

/// The older layout: one JSON object from account identifier to that account's archive in Base64.
QList<std::pair<QString, QByteArray>> decodeCombinedArchive(const QByteArray &data)
{
    QList<std::pair<QString, QByteArray>> entries;
    try {
        const Json object = parseJson(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
        requireObject(object);
        for (const auto &[key, value] : object.items()) {
            // One bad entry fails the whole archive. Skipping it would let remove() rewrite the
            // other accounts and then delete the only copy of the skipped one.
            if (!value.is_string())
                throw QuorvaneAccountScopedStoreError(QuorvaneAccountScopedStoreError::Case::CorruptArchive);
            const auto decoded = QByteArray::fromBase64Encoding(
                QByteArray::fromStdString(value.get<std::string>()), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                throw QuorvaneAccountScopedStoreError(QuorvaneAccountScopedStoreError::Case::CorruptArchive);
            entries.append({toQString(key), *decoded});
        }
    } catch (const DecodingError &) {
        throw QuorvaneAccountScopedStoreError(QuorvaneAccountScopedStoreError::Case::CorruptArchive);
    }
    return entries;
}

} // namespace

QuorvaneAccountScopedStore::QuorvaneAccountScopedStore(UserDefaults &defaults, QString archiveKey)
    : m_defaults(defaults)
    , m_archiveKey(std::move(archiveKey))
{
}

// Returns the trimmed form that keys and lookups use, so " a1" and "a1" reach the same archive.
QString QuorvaneAccountScopedStore::validatedAccountID(const QString &accountID)
{
    QString normalized = accountID.trimmed();
    if (normalized.isEmpty())
        throw QuorvaneAccountScopedStoreError(QuorvaneAccountScopedStoreError::Case::InvalidAccountID);
    return normalized;
}

QString QuorvaneAccountScopedStore::prefix() const
{
    return m_archiveKey + u".account."_s;
}

QString QuorvaneAccountScopedStore::scopedKey(const QString &accountID) const
{
    // Base64url turns any identifier into plain ASCII that can be decoded again. For "a1" the
    // Base64 text is "YTE=", and without its padding the key ends in ".account.YTE".
    const QByteArray token = validatedAccountID(accountID).toUtf8().toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return prefix() + QString::fromLatin1(token);
}

// The inverse of scopedKey(). None means the key does not belong to this store or its token does
// not decode to a non-blank identifier; callers skip such keys.
std::optional<QString> QuorvaneAccountScopedStore::accountIDFromScopedKey(const QString &key) const
{
    if (!key.startsWith(prefix()))
        return std::nullopt;
    QByteArray token = key.sliced(prefix().size()).toUtf8();
    // Restores the standard alphabet and the padding that scopedKey() left out: "YTE" has three
    // characters, gets one "=" and decodes to "a1".
    token.replace('-', '+').replace('_', '/');
    while (token.size() % 4 != 0)
        token.append('=');
    const auto bytes = QByteArray::fromBase64Encoding(token, QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    // Stateless makes a multi-byte sequence cut off at the end count as an error instead of being
    // held for a next call. The conversion runs when the result is assigned to the QString, so
    // hasError() is meaningful only after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    const QString normalized = text.trimmed();
    if (normalized.isEmpty())
        return std::nullopt;
    return normalized;
}

QMap<QString, QList<QByteArray>> QuorvaneAccountScopedStore::readArchiveMap() const
{
    QMap<QString, QList<QByteArray>> map;
    const UserDefaults &defaults = m_defaults;
    // The combined archive has to be read first: archives() takes the last element of each list,
    // which must be the account's own entry when there is one.
    if (const auto combined = dataValue(defaults.value(m_archiveKey))) {
        for (auto &[accountID, data] : decodeCombinedArchive(*combined))
            map[accountID].append(std::move(data));
    }
    for (const QString &key : defaults.keys()) {
        const std::optional<QString> accountID = accountIDFromScopedKey(key);
        if (!accountID)
            continue;
        // An entry that is not data adds nothing, so an archive of the same account from the
        // combined layout stays in effect.
        if (const auto data = dataValue(defaults.value(key)))
            map[*accountID].append(*data);
    }
    return map;
}

QMap<QString, QByteArray> QuorvaneAccountScopedStore::archives() const
{
    QMap<QString, QByteArray> archives;
    const QMap<QString, QList<QByteArray>> map = readArchiveMap();
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        // With X from the combined archive and Y from the account's own key the list is X, Y, and
        // Y is returned. The check guards last(), which must not be called on an empty list.
        if (!entry.value().isEmpty())
            archives.insert(entry.key(), entry.value().last());
    }
    return archives;
}

std::optional<QByteArray> QuorvaneAccountScopedStore::loadData(const QString &accountID) const
{
    const QString normalized = validatedAccountID(accountID);
    // This reads every archive, so an unreadable combined archive fails the load even for an
    // account that has its own entry.
    const QMap<QString, QByteArray> stored = archives();
    const auto found = stored.constFind(normalized);
    if (found == stored.cend())
        return std::nullopt;
    return found.value();
}

void QuorvaneAccountScopedStore::writeConfirmed(const QString &key, const QByteArray &data, bool synchronize)
{
    UserDefaults &defaults = m_defaults;
    // Read first also so that a damaged value under the key fails the call rather than being overwritten.
    const std::optional<DefaultsValue> earlier = defaults.value(key);
    // Stays false when set() throws and when synchronize() reports failure, so both lead to the
    // same restore below.
    bool isConfirmed = false;
    try {
        // The defaults read the value back and compare it inside the write's transaction.
        defaults.set(key, DefaultsValue::data(data));
        isConfirmed = !synchronize || defaults.synchronize();
    } catch (const UserDefaultsError &error) {
        logWarning(lcAccount(), "account_archive_write_failed", {{"code", error.code()}});
    }
    if (isConfirmed)
        return;
    // Puts the earlier value back with its original type, or removes the key if there was none. A
    // failure here is only logged, since the caller gets WriteNotConfirmed either way.
    try {
        if (earlier)
            defaults.set(key, *earlier);
        else
            defaults.remove(key);
    } catch (const UserDefaultsError &error) {
        logCritical(lcAccount(), "account_archive_restore_failed", {{"code", error.code()}});
    }
    throw QuorvaneAccountScopedStoreError(QuorvaneAccountScopedStoreError::Case::WriteNotConfirmed);
}

void QuorvaneAccountScopedStore::saveData(const QString &accountID, const QByteArray &data, bool synchronize)
{
    const QString normalized = validatedAccountID(accountID);
    // A combined archive that cannot be read must fail the call before anything is written.
    const UserDefaults &defaults = m_defaults;
    if (const auto combined = dataValue(defaults.value(m_archiveKey)))
        static_cast<void>(decodeCombinedArchive(*combined));
    writeConfirmed(scopedKey(normalized), data, synchronize);
}

void QuorvaneAccountScopedStore::replaceAll(const QMap<QString, QByteArray> &archives)
{
    // All keys are built before anything is removed, so a blank identifier throws while the stored
    // archives are still intact. Identifiers that match after trimming share a key and the later
    // one in map order wins: of " a1" and "a1", the archive of "a1" stays.
    QList<std::pair<QString, QByteArray>> entries;
    for (auto entry = archives.cbegin(); entry != archives.cend(); ++entry)
        entries.append({scopedKey(entry.key()), entry.value()});
    removeAll();
    UserDefaults &defaults = m_defaults;
    for (const auto &[key, data] : std::as_const(entries))
        defaults.set(key, DefaultsValue::data(data));
}

void QuorvaneAccountScopedStore::removeAll()
{
    UserDefaults &defaults = m_defaults;
    // The combined archive is removed without being decoded, so one that cannot be parsed does not
    // stop the call.
    defaults.remove(m_archiveKey);
    for (const QString &key : defaults.keys()) {
        // Only keys that decode to an account are removed; other settings in the same defaults are
        // left alone.
        if (accountIDFromScopedKey(key))
            defaults.remove(key);
    }
}

void QuorvaneAccountScopedStore::remove(const QString &accountID)
{
    const QString normalized = validatedAccountID(accountID);
    UserDefaults &defaults = m_defaults;
    defaults.remove(scopedKey(normalized));
    // Without a combined archive the removal is complete. With one, the account could still be in
    // it and would reappear on the next read, so the archive has to be taken apart.
    if (!dataValue(defaults.value(m_archiveKey)))
        return;

    QList<std::pair<QString, QByteArray>> remaining;
    // Merges both layouts, so an account whose own entry is newer keeps that one when it is
    // written back. An unreadable combined archive throws here, before its key is removed.
    const QMap<QString, QByteArray> stored = archives();
    for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry) {
        // Identifiers from the combined archive were not trimmed on reading. Trimming them here
        // makes an entry " a1 " go when "a1" is removed.
        const QString entryAccountID = entry.key().trimmed();
        if (entryAccountID == normalized)
            continue;
        if (entryAccountID.isEmpty()) {
            // No key can hold an archive without an account, and no account could ever load it.
            logWarning(lcAccount(), "account_archive_without_account_dropped", {{"archive", m_archiveKey}});
            continue;
        }
        remaining.append({scopedKey(entryAccountID), entry.value()});
    }
    defaults.remove(m_archiveKey);
    for (const auto &[key, data] : std::as_const(remaining))
        defaults.set(key, DefaultsValue::data(data));
}

// Checks presence without decoding any archive: a combined value counts even if it is empty or
// unreadable, and an account key counts whatever type its value has.
bool QuorvaneAccountScopedStore::hasAnyArchive() const
{
    const UserDefaults &defaults = m_defaults;
    if (dataValue(defaults.value(m_archiveKey)))
        return true;
    const QStringList keys = defaults.keys();
    return std::any_of(keys.begin(), keys.end(), [&](const QString &key) { return accountIDFromScopedKey(key); });
}

} // namespace quorvane
