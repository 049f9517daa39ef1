#pragma once

#include "account/archives/quorvane-account-scoped-store-error.h"
#include "foundation/quorvane-json-date-coding.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace quorvane {

class UserDefaults;

/// One JSON archive per signed-in account in the user defaults, each under the base key, ".account." and the
/// account identifier's UTF-8 bytes in URL-safe Base64 without padding. An older layout kept every account's
/// archive in one JSON object under the base key itself; it is still read, the per-account keys win over it, and
/// the first removal of an account dissolves it into per-account keys.
///
/// A value over defaults that must outlive it. Account identifiers are trimmed of white space and line breaks
/// before any use; an identifier that is empty then fails with `InvalidAccountID` and changes nothing. Every
/// operation walks all keys of the defaults; two operations on the same base key must not overlap. Storage
/// failures of the defaults suite itself pass through as `UserDefaultsError`.
class QuorvaneAccountScopedStore {
public:
    QuorvaneAccountScopedStore(UserDefaults &defaults, QString archiveKey);

    [[nodiscard]] UserDefaults &defaults() const { return m_defaults; }
    [[nodiscard]] const QString &archiveKey() const { return m_archiveKey; }

    /// The trimmed identifier; throws `InvalidAccountID` when nothing is left.
    [[nodiscard]] static QString validatedAccountID(const QString &accountID);
    [[nodiscard]] QString scopedKey(const QString &accountID) const;
    /// The account a key of this store belongs to; none for any other key, or a remainder that is not URL-safe
    /// Base64 of UTF-8 text that is not blank.
    [[nodiscard]] std::optional<QString> accountIDFromScopedKey(const QString &key) const;

    /// Every account's archive data, combined entries first, so that a scoped key comes last and wins.
    [[nodiscard]] QMap<QString, QList<QByteArray>> readArchiveMap() const;
    [[nodiscard]] QMap<QString, QByteArray> archives() const;

    /// The account's archive decoded as `T` (dates as seconds since 2001); none when it has none. A decoding
    /// error of the stored value reaches the caller.
    template <class T> [[nodiscard]] std::optional<T> load(const QString &accountID) const
    {
        const std::optional<QByteArray> data = loadData(accountID);
        if (!data)
            return std::nullopt;
        return coder().decode<T>(*data);
    }
    [[nodiscard]] std::optional<QByteArray> loadData(const QString &accountID) const;

    /// Writes the account's archive and reads it back; with `synchronize` the defaults must also report a
    /// successful synchronisation. An unconfirmed write puts the earlier archive back and throws
    /// `WriteNotConfirmed`. The combined archive is never touched.
    template <class T> void save(const T &value, const QString &accountID, bool synchronize)
    {
        const QString normalized = validatedAccountID(accountID);
        // A combined archive that cannot be read must fail the call before anything is written.
        static_cast<void>(readArchiveMap());
        writeConfirmed(scopedKey(normalized), coder().encode(value), synchronize);
    }

    /// As `save`, with the archive already encoded. Only the combined archive is read first, so that the cost does
    /// not grow with the other accounts' archives.
    void saveData(const QString &accountID, const QByteArray &data, bool synchronize);

    /// Makes exactly these archives the store's content. Every identifier is checked before anything is removed.
    void replaceAll(const QMap<QString, QByteArray> &archives);
    /// Removes the combined archive and every key of this store.
    void removeAll();
    /// Removes the account's archive, moving every other account out of the combined archive when there is one.
    void remove(const QString &accountID);
    /// Whether the base key holds data (readable or not) or any key of this store exists, whatever its value.
    [[nodiscard]] bool hasAnyArchive() const;

private:
    [[nodiscard]] static constexpr QuorvaneJSONCoder coder()
    {
        return QuorvaneJSONCoder(DateEncoding::SecondsSinceReference);
    }
    [[nodiscard]] QString prefix() const;
    void writeConfirmed(const QString &key, const QByteArray &data, bool synchronize);

    std::reference_wrapper<UserDefaults> m_defaults;
    QString m_archiveKey;
};

} // namespace quorvane
