#include "defaults-database.h"

#include "defaults-logging.h"
#include "defaults-write-ahead-log.h"
#include "foundation/logging.h"
#include "user-defaults-error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace quorvane::detail {

namespace {

// Long enough to ride out another process's write to the same suite, short enough not to look hung.
constexpr int busyTimeoutMilliseconds = 5000;
constexpr qint64 sqliteHeaderSize = 100;
// "SQLite format 3" and its terminating zero byte open every SQLite database file.
constexpr char sqliteMagic[] = "SQLite format 3";

class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt *statement)
        : m_statement(statement)
    {
    }
    ~StatementReset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementReset(const StatementReset &) = delete;
    StatementReset &operator=(const StatementReset &) = delete;

private:
    sqlite3_stmt *m_statement;
};

// SQLite binds a null pointer as NULL, so empty text and empty blobs need a pointer of their own.
const char *nonNullData(QByteArrayView bytes)
{
    return bytes.isEmpty() ? "" : bytes.data();
}

int bindText(sqlite3_stmt *statement, int index, QByteArrayView bytes)
{
    return sqlite3_bind_text64(
        statement, index, nonNullData(bytes), static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

/// The cell's bytes are bound where they are, not copied: `cell` must outlive the statement's next reset.
int bindCell(sqlite3_stmt *statement, int index, const StoredDefaultsCell &cell)
{
    switch (cell.storage) {
    case StoredDefaultsCell::Storage::Null:
        return sqlite3_bind_null(statement, index);
    case StoredDefaultsCell::Storage::Integer:
        return sqlite3_bind_int64(statement, index, cell.integer);
    case StoredDefaultsCell::Storage::Real:
        return sqlite3_bind_double(statement, index, cell.real);
    case StoredDefaultsCell::Storage::Text:
        return sqlite3_bind_text64(statement, index, nonNullData(cell.bytes),
            static_cast<sqlite3_uint64>(cell.bytes.size()), SQLITE_STATIC, SQLITE_UTF8);
    case StoredDefaultsCell::Storage::Blob:
        return sqlite3_bind_blob64(
            statement, index, nonNullData(cell.bytes), static_cast<sqlite3_uint64>(cell.bytes.size()), SQLITE_STATIC);
    }
    Q_UNREACHABLE();
}

// Large enough that reading a value of megabytes takes few calls, small enough to cost nothing to hold.
constexpr int readBackChunkSize = 64 * 1024;

struct BlobCloser {
    void operator()(sqlite3_blob *blob) const { sqlite3_blob_close(blob); }
};

QByteArray columnBytes(sqlite3_stmt *statement, int column)
{
    // Text comes back as its stored UTF-8 bytes, unconverted.
    const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
    return QByteArray(data, sqlite3_column_bytes(statement, column));
}

/// The column's bytes where SQLite keeps them, valid until the statement steps or resets.
QByteArray borrowedColumnBytes(sqlite3_stmt *statement, int column)
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
    return QByteArray::fromRawData(data, sqlite3_column_bytes(statement, column));
}

/// `isBorrowed`: the bytes stay where SQLite keeps them (see `borrowedColumnBytes`), as for a comparison that
/// must not copy a value of megabytes once more.
StoredDefaultsCell columnCell(sqlite3_stmt *statement, int typeColumn, int valueColumn, bool isBorrowed = false)
{
    QByteArray (*const bytesOf)(sqlite3_stmt *, int) = isBorrowed ? &borrowedColumnBytes : &columnBytes;
    StoredDefaultsCell cell;
    cell.type = bytesOf(statement, typeColumn);
    switch (sqlite3_column_type(statement, valueColumn)) {
    case SQLITE_INTEGER:
        cell.storage = StoredDefaultsCell::Storage::Integer;
        cell.integer = sqlite3_column_int64(statement, valueColumn);
        break;
    case SQLITE_FLOAT:
        cell.storage = StoredDefaultsCell::Storage::Real;
        cell.real = sqlite3_column_double(statement, valueColumn);
        break;
    case SQLITE_TEXT:
        cell.storage = StoredDefaultsCell::Storage::Text;
        cell.bytes = bytesOf(statement, valueColumn);
        break;
    case SQLITE_BLOB:
        cell.storage = StoredDefaultsCell::Storage::Blob;
        cell.bytes = bytesOf(statement, valueColumn);
        break;
    default:
        cell.storage = StoredDefaultsCell::Storage::Null;
        break;
    }
    return cell;
}

bool isCorruption(int result)
{
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

void DefaultsDatabase::ConnectionCloser::operator()(sqlite3 *connection) const
{
    sqlite3_close_v2(connection);
}

void DefaultsDatabase::StatementFinalizer::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

DefaultsDatabase::DefaultsDatabase(QString suite, QString filePath)
    : m_suite(std::move(suite))
    , m_filePath(std::move(filePath))
{
    bool isNewFile = false;
    if (QFileInfo::exists(m_filePath))
        checkExistingFile();
    else
        isNewFile = createFile();

    // Everything that writes (the journal mode, the table) waits until a read-only look has shown that the file
    // is sound and holds our table or nothing at all: a database of some other program is never changed.
    lookReadOnly();
    openConnection(SQLITE_OPEN_READWRITE);
    m_begin = prepare("BEGIN IMMEDIATE");
    m_commit = prepare("COMMIT");
    m_rollback = prepare("ROLLBACK");
    verifyWriteAheadLog();
    configure(isNewFile);

    m_select = prepare("SELECT type, value FROM entries WHERE key = ?1");
    // typeof() tells text from a blob without loading the value.
    m_locate = prepare("SELECT rowid, type, typeof(value) FROM entries WHERE key = ?1");
    m_exists = prepare("SELECT 1 FROM entries WHERE key = ?1");
    m_upsert = prepare("INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    m_delete = prepare("DELETE FROM entries WHERE key = ?1");
    m_all = prepare("SELECT key, type, value FROM entries ORDER BY key");
}

DefaultsDatabase::~DefaultsDatabase() = default;

void DefaultsDatabase::checkExistingFile()
{
    // Read the header ourselves: SQLite would happily treat some files as new databases and write to them.
    if (!QFileInfo(m_filePath).isFile())
        failCorrupt(u"not a regular file"_s);
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw UserDefaultsError(UserDefaultsError::Case::StorageFailed, m_suite, {}, file.errorString());
    if (file.size() == 0)
        return;
    const QByteArray header = file.read(sqliteHeaderSize);
    if (header.size() < sqliteHeaderSize || !header.startsWith(QByteArrayView(sqliteMagic, sizeof sqliteMagic)))
        failCorrupt(u"not an SQLite database"_s);
}

bool DefaultsDatabase::createFile()
{
    // Created here rather than by SQLite so that it is owner-only from the start; SQLite gives its write-ahead log
    // and shared-memory files the database file's permissions.
    QFile file(m_filePath);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    if (QFileInfo::exists(m_filePath)) {
        // Another process created it first.
        checkExistingFile();
        return false;
    }
    throw UserDefaultsError(UserDefaultsError::Case::StorageFailed, m_suite, {}, file.errorString());
}

void DefaultsDatabase::openConnection(int access)
{
    sqlite3 *connection = nullptr;
    // Never SQLITE_OPEN_CREATE: the file exists by now, and a file that vanished in between is an error rather
    // than a reason to start over silently.
    const int opened = sqlite3_open_v2(QFile::encodeName(m_filePath).constData(), &connection,
        access | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    m_connection.reset(connection);
    if (opened != SQLITE_OK)
        fail(opened, {}, "open");
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);
}

void DefaultsDatabase::lookReadOnly()
{
    // Reading a file in write-ahead-log mode makes SQLite create its log and shared-memory companions, and a
    // read-only connection leaves them behind. Those it made for a file that is then refused go again, so nothing
    // is left beside a file that is not ours; companions that were there before belong to whoever made them.
    QStringList madeHere;
    for (const QString &companion : {m_filePath + u"-wal"_s, m_filePath + u"-shm"_s}) {
        if (!QFileInfo::exists(companion))
            madeHere.append(companion);
    }
    try {
        openConnection(SQLITE_OPEN_READONLY);
        verifyIntegrity();
        verifyShape();
        m_connection.reset();
    } catch (const UserDefaultsError &) {
        m_connection.reset();
        for (const QString &companion : std::as_const(madeHere)) {
            if (companion.endsWith(u"-shm"_s) || QFileInfo(companion).size() == 0)
                QFile::remove(companion);
        }
        throw;
    }
}

void DefaultsDatabase::verifyIntegrity()
{
    sqlite3_stmt *raw = nullptr;
    const int prepared = sqlite3_prepare_v2(m_connection.get(), "PRAGMA quick_check", -1, &raw, nullptr);
    const Statement check(raw);
    if (prepared != SQLITE_OK)
        fail(prepared, {}, "check");
    QStringList problems;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(check.get())) == SQLITE_ROW)
        problems.append(QString::fromUtf8(columnBytes(check.get(), 0)));
    if (stepped != SQLITE_DONE)
        fail(stepped, {}, "check");
    if (problems != QStringList {u"ok"_s})
        failCorrupt(problems.value(0, u"integrity check failed"_s));
}

void DefaultsDatabase::verifyWriteAheadLog()
{
    // Under the write lock, so that no other connection writes a frame while the log is read.
    execute(m_begin.get(), {}, "check");
    const std::optional<QString> damage = writeAheadLogDamage(m_filePath + u"-wal"_s);
    execute(m_rollback.get(), {}, "check");
    if (!damage)
        return;
    // The last connection to close would fold the sound part of the log into the file and delete the log: the
    // damaged file and its log are kept as they were found.
    sqlite3_db_config(m_connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    failCorrupt(*damage);
}

void DefaultsDatabase::verifyShape()
{
    // SQLite's own bookkeeping tables aside, the file holds nothing, or the entries table with its indexes and
    // triggers and nothing else.
    QStringList others;
    {
        const Statement objects = prepare("SELECT type, name FROM sqlite_schema "
                                          "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                          "AND (tbl_name <> 'entries' OR type NOT IN ('table', 'index', 'trigger')) "
                                          "ORDER BY name");
        int stepped = SQLITE_ROW;
        while ((stepped = sqlite3_step(objects.get())) == SQLITE_ROW)
            others.append(QString::fromUtf8(columnBytes(objects.get(), 0) + ' ' + columnBytes(objects.get(), 1)));
        if (stepped != SQLITE_DONE)
            fail(stepped, {}, "check");
    }
    if (!others.isEmpty())
        failCorrupt(u"not a defaults database: it holds "_s + others.mid(0, 3).join(u", "_s));

    QStringList columns;
    const Statement table
        = prepare("SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('entries') ORDER BY cid");
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(table.get())) == SQLITE_ROW) {
        columns.append(QString::fromUtf8(columnBytes(table.get(), 0) + ' ' + columnBytes(table.get(), 1) + ' '
            + QByteArray::number(sqlite3_column_int(table.get(), 2)) + ' '
            + QByteArray::number(sqlite3_column_int(table.get(), 3))));
    }
    if (stepped != SQLITE_DONE)
        fail(stepped, {}, "check");
    const QStringList ours {u"key TEXT 1 1"_s, u"type TEXT 1 0"_s, u"value BLOB 1 0"_s};
    if (!columns.isEmpty() && columns != ours)
        failCorrupt(u"not a defaults database: its entries table has other columns"_s);
}

void DefaultsDatabase::configure(bool isNewFile)
{
    // A file made just now holds nothing to lose: its set-up (the log's mode, then the table) is written without
    // waiting for the disk at each of its steps, and made durable in one checkpoint at the end, before any row.
    if (isNewFile)
        execute(prepare("PRAGMA synchronous = OFF").get(), {}, "configure");
    Statement journal = prepare("PRAGMA journal_mode = WAL");
    const int stepped = sqlite3_step(journal.get());
    if (stepped != SQLITE_ROW)
        fail(stepped, {}, "configure");
    if (columnBytes(journal.get(), 0) != "wal")
        throw UserDefaultsError(
            UserDefaultsError::Case::StorageFailed, m_suite, {}, u"the write-ahead log could not be enabled"_s);
    journal.reset();

    // FULL makes every commit durable in write-ahead-log mode, which NORMAL does not.
    if (!isNewFile)
        execute(prepare("PRAGMA synchronous = FULL").get(), {}, "configure");
    // A table with row ids: in a table without them every row is a key of the tree, and a search that meets a
    // row of several megabytes on its way (the snapshot is one) reads that whole row to compare keys, so every
    // small read beside it cost as much as reading the history. Here the key index holds the keys alone.
    execute(prepare("CREATE TABLE IF NOT EXISTS entries ("
                    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value BLOB NOT NULL)")
                .get(),
        {}, "configure");
    if (isNewFile) {
        execute(prepare("PRAGMA synchronous = FULL").get(), {}, "configure");
        // The log is written to the disk, its frames copied into the file, and the file written to the disk.
        execute(prepare("PRAGMA wal_checkpoint(PASSIVE)").get(), {}, "configure");
    }
    convertToRowIDTable();
}

void DefaultsDatabase::convertToRowIDTable()
{
    {
        // Asked directly rather than through `prepare`: a library too old to answer keeps the table as it is.
        sqlite3_stmt *raw = nullptr;
        const int prepared = sqlite3_prepare_v2(m_connection.get(),
            "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = 'entries'", -1, &raw, nullptr);
        const Statement shape(raw);
        if (prepared != SQLITE_OK || sqlite3_step(shape.get()) != SQLITE_ROW || sqlite3_column_int(shape.get(), 0) == 0)
            return;
    }
    // One transaction: a file that an earlier version wrote is converted whole or not at all, and reads the same
    // to every version afterwards (same columns, same rows, same indexes and triggers). A conversion that fails
    // leaves the file as it was, still fully usable, and is tried again at the next start.
    try {
        execute(m_begin.get(), {}, "convert");
        try {
            QList<QByteArray> companions;
            {
                const Statement objects
                    = prepare("SELECT sql FROM sqlite_schema WHERE tbl_name = 'entries' "
                              "AND type IN ('index', 'trigger') AND sql IS NOT NULL ORDER BY rowid");
                int stepped = SQLITE_ROW;
                while ((stepped = sqlite3_step(objects.get())) == SQLITE_ROW)
                    companions.append(columnBytes(objects.get(), 0));
                if (stepped != SQLITE_DONE)
                    fail(stepped, {}, "convert");
            }
            execute(prepare("CREATE TABLE entries_with_row_ids ("
                            "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value BLOB NOT NULL)")
                        .get(),
                {}, "convert");
            execute(prepare("INSERT INTO entries_with_row_ids (key, type, value) "
                            "SELECT key, type, value FROM entries ORDER BY key")
                        .get(),
                {}, "convert");
            execute(prepare("DROP TABLE entries").get(), {}, "convert");
            execute(prepare("ALTER TABLE entries_with_row_ids RENAME TO entries").get(), {}, "convert");
            for (const QByteArray &companion : std::as_const(companions))
                execute(prepare(companion.constData()).get(), {}, "convert");
            execute(m_commit.get(), {}, "convert");
        } catch (...) {
            rollbackWrite();
            throw;
        }
        logInfo(lcDefaults(), "defaults_table_converted", {{"suite", m_suite}});
    } catch (const UserDefaultsError &error) {
        logWarning(lcDefaults(), "defaults_table_not_converted", {{"suite", m_suite}, {"reason", error.detail()}});
    }
}

DefaultsDatabase::Statement DefaultsDatabase::prepare(const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    const int prepared
        = sqlite3_prepare_v3(m_connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    Statement owned(statement);
    if (prepared == SQLITE_OK)
        return owned;
    // A plain error here means the file is an SQLite database with tables of another shape.
    if ((prepared & 0xff) == SQLITE_ERROR)
        failCorrupt(u"not a defaults database: "_s + QString::fromUtf8(sqlite3_errmsg(m_connection.get())));
    fail(prepared, {}, "prepare");
}

void DefaultsDatabase::execute(sqlite3_stmt *statement, const QString &key, const char *operation)
{
    const StatementReset reset(statement);
    const int stepped = sqlite3_step(statement);
    if (stepped != SQLITE_DONE && stepped != SQLITE_ROW)
        fail(stepped, key, operation);
}

void DefaultsDatabase::beginWrite(const QString &key)
{
    execute(m_begin.get(), key, "begin");
}

void DefaultsDatabase::commitWrite(const QString &key)
{
    execute(m_commit.get(), key, "commit");
}

void DefaultsDatabase::rollbackWrite()
{
    // Some failures (a full disk, an I/O error) end the transaction by themselves.
    if (sqlite3_get_autocommit(m_connection.get()))
        return;
    const StatementReset reset(m_rollback.get());
    const int stepped = sqlite3_step(m_rollback.get());
    if (stepped != SQLITE_DONE)
        logCritical(lcDefaults(), "defaults_rollback_failed",
            {{"suite", m_suite}, {"error", QString::fromUtf8(sqlite3_errstr(stepped))}});
}

std::optional<StoredDefaultsCell> DefaultsDatabase::read(const QString &key)
{
    const std::lock_guard lock(m_mutex);
    return readLocked(key);
}

std::optional<StoredDefaultsCell> DefaultsDatabase::readLocked(const QString &key)
{
    const StatementReset reset(m_select.get());
    bindText(m_select.get(), 1, key.toUtf8());
    const int stepped = sqlite3_step(m_select.get());
    if (stepped == SQLITE_DONE)
        return std::nullopt;
    if (stepped != SQLITE_ROW)
        fail(stepped, key, "read");
    return columnCell(m_select.get(), 0, 1);
}

bool DefaultsDatabase::contains(const QString &key)
{
    const std::lock_guard lock(m_mutex);
    return containsLocked(key);
}

bool DefaultsDatabase::containsLocked(const QString &key)
{
    const StatementReset reset(m_exists.get());
    bindText(m_exists.get(), 1, key.toUtf8());
    const int stepped = sqlite3_step(m_exists.get());
    if (stepped != SQLITE_DONE && stepped != SQLITE_ROW)
        fail(stepped, key, "read");
    return stepped == SQLITE_ROW;
}

std::vector<DefaultsDatabase::Row> DefaultsDatabase::rows()
{
    const std::lock_guard lock(m_mutex);
    const StatementReset reset(m_all.get());
    std::vector<Row> rows;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(m_all.get())) == SQLITE_ROW) {
        rows.push_back({columnBytes(m_all.get(), 0), sqlite3_column_type(m_all.get(), 0) == SQLITE_TEXT,
            columnCell(m_all.get(), 1, 2)});
    }
    if (stepped != SQLITE_DONE)
        fail(stepped, {}, "enumerate");
    return rows;
}

void DefaultsDatabase::write(const QString &key, const StoredDefaultsCell &cell)
{
    const std::lock_guard lock(m_mutex);
    beginWrite(key);
    try {
        {
            const StatementReset reset(m_upsert.get());
            bindText(m_upsert.get(), 1, key.toUtf8());
            bindText(m_upsert.get(), 2, cell.type);
            bindCell(m_upsert.get(), 3, cell);
            const int stepped = sqlite3_step(m_upsert.get());
            if (stepped != SQLITE_DONE)
                fail(stepped, key, "write");
        }
        confirmStoredLocked(key, cell);
        commitWrite(key);
    } catch (...) {
        rollbackWrite();
        throw;
    }
}

void DefaultsDatabase::confirmStoredLocked(const QString &key, const StoredDefaultsCell &cell)
{
    const auto notConfirmed = [&](const QString &reason) {
        return UserDefaultsError(UserDefaultsError::Case::WriteNotConfirmed, m_suite, key, reason);
    };
    const bool isBytes
        = cell.storage == StoredDefaultsCell::Storage::Text || cell.storage == StoredDefaultsCell::Storage::Blob;
    if (!isBytes) {
        const StatementReset reset(m_select.get());
        bindText(m_select.get(), 1, key.toUtf8());
        const int stepped = sqlite3_step(m_select.get());
        if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
            fail(stepped, key, "read");
        if (stepped == SQLITE_DONE)
            throw notConfirmed(u"the value read back is missing"_s);
        if (!isSameStoredCell(columnCell(m_select.get(), 0, 1, true), cell))
            throw notConfirmed(u"the value read back differs"_s);
        return;
    }

    // Text and blobs are compared piece by piece where SQLite keeps them. Loading a value of megabytes whole would
    // take a block as large as the value for every write, and the allocator keeps what it once handed out.
    sqlite3_int64 rowID = 0;
    {
        const StatementReset reset(m_locate.get());
        bindText(m_locate.get(), 1, key.toUtf8());
        const int stepped = sqlite3_step(m_locate.get());
        if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
            fail(stepped, key, "read");
        if (stepped == SQLITE_DONE)
            throw notConfirmed(u"the value read back is missing"_s);
        const char *const storage = cell.storage == StoredDefaultsCell::Storage::Text ? "text" : "blob";
        if (borrowedColumnBytes(m_locate.get(), 1) != cell.type || borrowedColumnBytes(m_locate.get(), 2) != storage)
            throw notConfirmed(u"the value read back differs"_s);
        rowID = sqlite3_column_int64(m_locate.get(), 0);
    }
    sqlite3_blob *raw = nullptr;
    const int opened = sqlite3_blob_open(m_connection.get(), "main", "entries", "value", rowID, 0, &raw);
    const std::unique_ptr<sqlite3_blob, BlobCloser> blob(raw);
    if (opened != SQLITE_OK)
        fail(opened, key, "read");
    if (sqlite3_blob_bytes(blob.get()) != cell.bytes.size())
        throw notConfirmed(u"the value read back differs"_s);
    QByteArray chunk(std::min<qsizetype>(readBackChunkSize, cell.bytes.size()), Qt::Uninitialized);
    for (qsizetype offset = 0; offset < cell.bytes.size(); offset += chunk.size()) {
        const auto length = static_cast<int>(std::min<qsizetype>(chunk.size(), cell.bytes.size() - offset));
        const int read = sqlite3_blob_read(blob.get(), chunk.data(), length, static_cast<int>(offset));
        if (read != SQLITE_OK)
            fail(read, key, "read");
        if (std::memcmp(chunk.constData(), cell.bytes.constData() + offset, static_cast<std::size_t>(length)) != 0)
            throw notConfirmed(u"the value read back differs"_s);
    }
}

void DefaultsDatabase::remove(const QString &key)
{
    const std::lock_guard lock(m_mutex);
    beginWrite(key);
    try {
        {
            const StatementReset reset(m_delete.get());
            bindText(m_delete.get(), 1, key.toUtf8());
            const int stepped = sqlite3_step(m_delete.get());
            if (stepped != SQLITE_DONE)
                fail(stepped, key, "remove");
        }
        if (containsLocked(key))
            throw UserDefaultsError(
                UserDefaultsError::Case::WriteNotConfirmed, m_suite, key, u"the key is still present"_s);
        commitWrite(key);
    } catch (...) {
        rollbackWrite();
        throw;
    }
}

bool DefaultsDatabase::checkpoint()
{
    const std::lock_guard lock(m_mutex);
    int logFrames = 0;
    int checkpointedFrames = 0;
    const int result = sqlite3_wal_checkpoint_v2(
        m_connection.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &checkpointedFrames);
    if (result != SQLITE_OK) {
        logWarning(lcDefaults(), "defaults_synchronize_failed",
            {{"suite", m_suite}, {"error", QString::fromUtf8(sqlite3_errstr(result))}});
        return false;
    }
    return true;
}

void DefaultsDatabase::fail(int result, const QString &key, const char *operation) const
{
    const QString reason = QString::fromUtf8(operation) + u": "_s
        + QString::fromUtf8(m_connection ? sqlite3_errmsg(m_connection.get()) : sqlite3_errstr(result));
    if (isCorruption(result))
        failCorrupt(reason);
    throw UserDefaultsError(UserDefaultsError::Case::StorageFailed, m_suite, key, reason);
}

void DefaultsDatabase::failCorrupt(const QString &reason) const
{
    logCritical(lcDefaults(), "defaults_database_corrupt",
        {{"suite", m_suite}, {"file", QFileInfo(m_filePath).fileName()}, {"reason", reason}});
    throw UserDefaultsError(UserDefaultsError::Case::CorruptDatabase, m_suite, {}, reason);
}

} // namespace quorvane::detail
