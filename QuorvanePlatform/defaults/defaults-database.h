#pragma once

#include "defaults-value-coding.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvane::detail {

/// The SQLite file of one defaults suite, over one connection. Every operation holds the object's mutex, so a
/// transaction and its read-back never interleave with another thread's statements.
class DefaultsDatabase {
public:
    struct Row {
        /// The key column's bytes; `isTextKey` is false for a key stored with another SQLite type.
        QByteArray key;
        bool isTextKey = true;
        StoredDefaultsCell cell;
    };

    /// Opens the file, creating it owner-only when missing. A file that is not a sound SQLite database, or one
    /// that holds anything besides the entries table, fails with `CorruptDatabase` and is left as it was.
    DefaultsDatabase(QString suite, QString filePath);
    ~DefaultsDatabase();
    DefaultsDatabase(const DefaultsDatabase &) = delete;
    DefaultsDatabase &operator=(const DefaultsDatabase &) = delete;

    [[nodiscard]] std::optional<StoredDefaultsCell> read(const QString &key);
    [[nodiscard]] bool contains(const QString &key);
    /// Ordered by the keys' bytes, which for UTF-8 is code point order.
    [[nodiscard]] std::vector<Row> rows();
    /// One transaction that commits only when the row read back inside it is the same cell, bit for bit.
    void write(const QString &key, const StoredDefaultsCell &cell);
    /// One transaction that commits only when the key is gone; a missing key is not an error.
    void remove(const QString &key);
    /// Folds the write-ahead log into the database file. Every commit is already synced to disk, so false means
    /// only that the database reported an error.
    [[nodiscard]] bool checkpoint();

private:
    struct ConnectionCloser {
        void operator()(sqlite3 *connection) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt *statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    void checkExistingFile();
    /// True when this call made the file, false when another process made it first.
    [[nodiscard]] bool createFile();
    void openConnection(int access);
    void lookReadOnly();
    void verifyIntegrity();
    void verifyShape();
    /// Refuses a file whose write-ahead log lost committed frames to damage, which SQLite would drop unreported.
    void verifyWriteAheadLog();
    /// `isNewFile`: the file was made by this opening and holds nothing yet.
    void configure(bool isNewFile);
    /// Moves the rows of a table without row ids, as earlier versions made it, into one with them.
    void convertToRowIDTable();
    [[nodiscard]] Statement prepare(const char *sql);
    void execute(sqlite3_stmt *statement, const QString &key, const char *operation);
    void beginWrite(const QString &key);
    void commitWrite(const QString &key);
    void rollbackWrite();
    [[nodiscard]] std::optional<StoredDefaultsCell> readLocked(const QString &key);
    [[nodiscard]] bool containsLocked(const QString &key);
    /// Throws `WriteNotConfirmed` unless the row of `key` holds `cell`, bit for bit.
    void confirmStoredLocked(const QString &key, const StoredDefaultsCell &cell);
    [[noreturn]] void fail(int result, const QString &key, const char *operation) const;
    [[noreturn]] void failCorrupt(const QString &reason) const;

    QString m_suite;
    QString m_filePath;
    std::mutex m_mutex;
    // Declared before the statements so that they are finalized before the connection closes.
    std::unique_ptr<sqlite3, ConnectionCloser> m_connection;
    Statement m_begin;
    Statement m_commit;
    Statement m_rollback;
    Statement m_select;
    Statement m_locate;
    Statement m_exists;
    Statement m_upsert;
    Statement m_delete;
    Statement m_all;
};

} // namespace quorvane::detail
