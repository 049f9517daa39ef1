#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>

namespace quorvane {

class UserDefaults;

/// The accounts deleted on this computer whose local data is still to be dropped, remembered only as the SHA-256
/// of their identifiers: a sorted array of 64-digit lower-case hex strings without duplicates under one key, the
/// key removed when none is left. A value over defaults that must outlive it; storage failures of the defaults
/// suite pass through as `UserDefaultsError`.
class QuorvaneAccountDeletionTombstoneStore {
public:
    QuorvaneAccountDeletionTombstoneStore(UserDefaults &defaults, QString key);

    [[nodiscard]] const QString &key() const { return m_key; }

    [[nodiscard]] bool hasTombstones() const;
    void recordDeletion(const QString &accountID);
    void removeTombstone(const QString &accountID);
    void removeAll();
    /// The archives whose account has no tombstone.
    [[nodiscard]] QMap<QString, QByteArray> removingTombstonedArchives(const QMap<QString, QByteArray> &archives) const;

    /// SHA-256 of the trimmed identifier's UTF-8 bytes in lower-case hex; a blank identifier hashes empty input.
    [[nodiscard]] static QString tombstoneHash(const QString &accountID);

private:
    [[nodiscard]] QStringList tombstones() const;
    void store(QStringList tombstones);

    std::reference_wrapper<UserDefaults> m_defaults;
    QString m_key;
};

} // namespace quorvane
