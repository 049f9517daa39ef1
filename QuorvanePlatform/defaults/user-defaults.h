#pragma once

#include "defaults-value.h"
#include "user-defaults-error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorvane {

namespace detail {
class DefaultsDatabase;
}

/// A suite of user defaults: typed values under text keys, kept in one SQLite file per suite.
///
/// Reads never convert between types: a value of another type than the one asked for is a `WrongType` error, and
/// a stored value that cannot be decoded is a `CorruptValue` error that leaves the row as it is. Every write is
/// one transaction that is read back and compared bit for bit before it commits; when anything fails, the earlier
/// value stays. One object may be used from several threads.
class UserDefaults {
public:
    static constexpr QStringView standardSuiteName = u"standard";

    /// `quorvane/defaults` under the user's data directory; empty when the system names none.
    [[nodiscard]] static QString defaultDirectory();
    /// The standard suite in the default directory.
    [[nodiscard]] static UserDefaults openStandard();

    /// Set in the suite after `setAsideDamagedFile`: the path of what was set aside. A launch reads it to tell a
    /// recovered store from the store of a new installation, which starts empty as well.
    static constexpr QStringView recoveredFromDamagedFileKey = u"quorvane.linux.defaults.recovered-from.v1";

    /// What `setAsideDamagedFile` moved out of the way.
    struct DamagedFileSetAside {
        /// Where the damaged part is kept: the suite's write-ahead log alone when the file was sound without it,
        /// else the file, its log (if any) beside it with "-wal" appended.
        QString keptPath;
        /// Whether the suite's file stayed in place with every row it held, only its log set aside.
        bool hasKeptFile = false;
        bool operator==(const DamagedFileSetAside &) const = default;
    };

    /// Moves what makes a suite unusable (`CorruptDatabase`) out of the way, to "<suite>.damaged-<UTC time>.sqlite3"
    /// in the same directory, keeping it as it was. The write-ahead log goes first: when the file opens soundly
    /// without it, the file stays with its rows and only what the log alone held is lost; otherwise the file follows
    /// its log and the suite starts afresh. Either way the move is noted in the suite under
    /// `recoveredFromDamagedFileKey`. Throws `StorageFailed` when the file or its log cannot be moved; then nothing
    /// was moved.
    [[nodiscard]] static DamagedFileSetAside setAsideDamagedFile(
        const QString &suite, const QString &directory, Date now);

    /// Opens the suite in the default directory, creating it when missing. Throws `UserDefaultsError`:
    /// `InvalidSuiteName` for a name that is empty, holds "/", ".." or a zero character; `CorruptDatabase` for a
    /// file that is not a sound defaults database (it is left untouched); `StorageFailed` otherwise.
    explicit UserDefaults(const QString &suite);
    /// Opens the suite in `directory` instead, for previews and tests that keep their data apart.
    UserDefaults(const QString &suite, const QString &directory);
    ~UserDefaults();
    UserDefaults(UserDefaults &&) noexcept;
    UserDefaults &operator=(UserDefaults &&) noexcept;

    [[nodiscard]] const QString &suiteName() const { return m_suite; }
    [[nodiscard]] const QString &filePath() const { return m_filePath; }

    /// Replaces whatever the key holds, a damaged value included.
    void set(const QString &key, const DefaultsValue &value);
    /// Removing a missing key does nothing.
    void remove(const QString &key);

    /// No value when the key is missing.
    [[nodiscard]] std::optional<DefaultsValue> value(const QString &key) const;
    [[nodiscard]] std::optional<QString> string(const QString &key) const;
    [[nodiscard]] std::optional<bool> boolean(const QString &key) const;
    [[nodiscard]] std::optional<std::int64_t> integer(const QString &key) const;
    [[nodiscard]] std::optional<double> real(const QString &key) const;
    [[nodiscard]] std::optional<Date> date(const QString &key) const;
    [[nodiscard]] std::optional<QByteArray> data(const QString &key) const;
    [[nodiscard]] std::optional<QStringList> stringArray(const QString &key) const;
    /// Always a JSON object.
    [[nodiscard]] std::optional<Json> dictionary(const QString &key) const;

    /// Whether anything is stored under the key, a damaged value included.
    [[nodiscard]] bool contains(const QString &key) const;
    /// The keys of every sound value, in code point order. Damaged rows are logged and left out.
    [[nodiscard]] QStringList keys() const;
    /// Writes the database's log into its main file. Every write is durable once it returns, so this is true
    /// unless the database reports an error.
    [[nodiscard]] bool synchronize();

private:
    QString m_suite;
    QString m_filePath;
    std::unique_ptr<detail::DefaultsDatabase> m_database;
};

} // namespace quorvane
