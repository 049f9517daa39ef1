/*
 * Opens the service's SQLite file, checks that it is sound, brings its tables to the current
 * version and wraps prepared statements in typed binds and reads. The constructor takes four steps
 * in a fixed order: file checks, connection, integrity check, migration. Each relies on the one
 * before, and a throw from any of them ends the opening. From then on SQL goes through `prepare`,
 * whose Statement owns its compiled form but borrows the connection, so statements belong inside a
 * transaction. A failing prepare, bind or step becomes a WebServiceDatabaseError, sorted into
 * damage or plain failure by its result code.
 */
#include "web-service-database.h"

#include "web-secure-random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Kept in the file as `user_version`. A change to the tables needs a higher number here, the new
// form in `schema` for new files, and a step in `migrate` for files already in use.
constexpr int schemaVersion = 4;
// Long enough to ride out a checkpoint, short enough not to look hung.
constexpr int busyTimeoutMilliseconds = 5000;
// The array's closing zero byte counts too: 15 characters and the zero make the 16 bytes that open
// every non-empty SQLite database.
constexpr char fileHeader[] = "SQLite format 3";

// Codes issued before the key existed, kept as unsalted SHA-256 digests until they expire or are used.
constexpr char legacyPartnerCodes[]
    = "CREATE TABLE legacy_partner_codes ("
      " account_id TEXT PRIMARY KEY NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
      " code_digest TEXT NOT NULL,"
      " expires_at REAL NOT NULL)";

// Dates are seconds since 2001-01-01 UTC; identifiers are the service's own; secrets are kept only as digests.
constexpr std::string_view schema[] = {
    "CREATE TABLE accounts ("
    " id TEXT PRIMARY KEY NOT NULL,"
    " name TEXT NOT NULL,"
    " email TEXT,"
    " email_key TEXT UNIQUE,"
    " created_at REAL NOT NULL,"
    " deleted_at REAL,"
    " invite_slug TEXT UNIQUE,"
    " accountability_partner_id TEXT,"
    " pending_challenge_slug TEXT)",
    "CREATE TABLE account_providers ("
    " account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " provider TEXT NOT NULL,"
    " linked_at REAL NOT NULL,"
    " PRIMARY KEY (account_id, provider))",
    "CREATE TABLE sessions ("
    " token_digest TEXT PRIMARY KEY NOT NULL,"
    " account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " provider TEXT,"
    " created_at REAL NOT NULL,"
    " expires_at REAL NOT NULL)",
    "CREATE TABLE desktop_sign_ins ("
    " state_digest TEXT PRIMARY KEY NOT NULL,"
    " provider TEXT NOT NULL,"
    " operation TEXT NOT NULL,"
    " requester_id TEXT,"
    " status TEXT NOT NULL,"
    " account_id TEXT,"
    " chosen_provider TEXT,"
    " is_new_account INTEGER NOT NULL DEFAULT 0,"
    " expires_at REAL NOT NULL)",
    "CREATE TABLE streaks ("
    " account_id TEXT PRIMARY KEY NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " body TEXT NOT NULL,"
    " current_streak INTEGER NOT NULL,"
    " streak_phase TEXT NOT NULL,"
    " client_updated_at REAL NOT NULL)",
    "CREATE TABLE xp_projections ("
    " account_id TEXT PRIMARY KEY NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " body TEXT NOT NULL,"
    " current_week_key TEXT NOT NULL,"
    " current_week_xp INTEGER NOT NULL,"
    " all_time_xp INTEGER NOT NULL,"
    " client_updated_at REAL NOT NULL)",
    "CREATE TABLE push_devices ("
    " platform TEXT NOT NULL,"
    " environment TEXT NOT NULL,"
    " token TEXT NOT NULL,"
    " account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " registered_at REAL NOT NULL,"
    " PRIMARY KEY (platform, environment, token))",
    "CREATE TABLE acquisitions ("
    " account_id TEXT PRIMARY KEY NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " body TEXT NOT NULL,"
    " recorded_at REAL NOT NULL)",
    "CREATE TABLE connections ("
    " id TEXT PRIMARY KEY NOT NULL,"
    " user_a_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " user_b_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " inviter_user_id TEXT NOT NULL,"
    " accepted_by_user_id TEXT NOT NULL,"
    " status TEXT NOT NULL,"
    " hidden_at REAL,"
    " UNIQUE (user_a_id, user_b_id))",
    // The pair's unique index finds an account's connections as its first member; this one as its second.
    "CREATE INDEX connections_by_second_member ON connections (user_b_id)",
    // A code is kept as the key's digest, and as the seed its digits are drawn from under the key.
    "CREATE TABLE partner_codes ("
    " account_id TEXT PRIMARY KEY NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " code_digest TEXT NOT NULL,"
    " generated_at REAL NOT NULL,"
    " expires_at REAL NOT NULL,"
    " code_seed TEXT NOT NULL DEFAULT '')",
    legacyPartnerCodes,
    "CREATE TABLE partner_code_failures ("
    " account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " failed_at REAL NOT NULL)",
    "CREATE TABLE challenges ("
    " slug TEXT PRIMARY KEY NOT NULL,"
    " challenger_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,"
    " preset TEXT NOT NULL,"
    " created_at REAL NOT NULL)",
};

// Everyone's leaderboards are read through these rather than ranked whole: accounts with XP by their figure, the
// others by name, and the latest report of progress from either table.
constexpr std::string_view leaderboardIndexes[] = {
    "CREATE INDEX accounts_on_boards ON accounts (name, id) WHERE deleted_at IS NULL",
    "CREATE INDEX xp_projections_by_week ON xp_projections (current_week_key, current_week_xp)",
    "CREATE INDEX xp_projections_by_all_time ON xp_projections (all_time_xp)",
    "CREATE INDEX xp_projections_by_report ON xp_projections (client_updated_at)",
    "CREATE INDEX streaks_by_report ON streaks (client_updated_at)",
};

bool isCorruption(int result)
{
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff gives 11, SQLITE_CORRUPT. Comparing the whole number would miss such variants.
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The connection's own message names the table or syntax at fault. Without a connection, only the
// general text for the code is left.
QString sqliteMessage(sqlite3 *connection, int result)
{
    return connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString::fromUtf8(sqlite3_errstr(result));
}

// Call this straight after the failing call: the next SQLite call on the connection may replace
// its message.
[[noreturn]] void fail(sqlite3 *connection, int result)
{
    throw WebServiceDatabaseError(
        isCorruption(result) ? WebServiceDatabaseError::Case::Corrupt : WebServiceDatabaseError::Case::StatementFailed,
        sqliteMessage(connection, result));
}

} // namespace

WebServiceDatabaseError::WebServiceDatabaseError(Case errorCase, QString detail)
    : m_case(errorCase)
    , m_detail(std::move(detail))
{
}

// A fixed identifier for each case, without the detail, so it can be compared while the wording of
// `message` changes. The switch has no default, so a new case must be added both here and there.
QString WebServiceDatabaseError::code() const
{
    switch (m_case) {
    case Case::Unavailable:
        return u"database_unavailable"_s;
    case Case::Corrupt:
        return u"database_corrupt"_s;
    case Case::NewerSchema:
        return u"database_newer_schema"_s;
    case Case::StatementFailed:
        return u"database_statement_failed"_s;
    }
    Q_UNREACHABLE();
}

QString WebServiceDatabaseError::message() const
{
    switch (m_case) {
    case Case::Unavailable:
        return u"The service's database could not be opened: "_s + m_detail;
    case Case::Corrupt:
        return u"The service's database is damaged and was left as it is: "_s + m_detail;
    case Case::NewerSchema:
        return u"The service's database was written by a newer version and was left as it is: "_s + m_detail;
    case Case::StatementFailed:
        return u"The service's database failed: "_s + m_detail;
    }
    Q_UNREACHABLE();
}

void WebServiceDatabase::ConnectionCloser::operator()(sqlite3 *connection) const
{
    // Unlike `sqlite3_close`, this form puts off the closing while statements are still
    // unfinalized, instead of refusing and leaking the connection.
    sqlite3_close_v2(connection);
}

void WebServiceDatabase::Statement::Finalizer::operator()(sqlite3_stmt *statement) const
{
    // The result is dropped on purpose: it repeats the error of the last step, which `step` has
    // already thrown.
    sqlite3_finalize(statement);
}

// Takes ownership of the statement but not of the connection, which is kept for error messages.
WebServiceDatabase::Statement::Statement(sqlite3 *connection, sqlite3_stmt *statement)
    : m_connection(connection)
    , m_statement(statement)
{
}

// For prepare and bind results alone. SQLITE_ROW and SQLITE_DONE are not SQLITE_OK and would be
// thrown as failures, so `step` sorts its own results.
void WebServiceDatabase::Statement::check(int result) const
{
    if (result != SQLITE_OK)
        fail(m_connection, result);
}

int WebServiceDatabase::Statement::parameterCount() const
{
    // This is the largest number, not a count of places: a statement that uses ?1 twice and ?3
    // once gives 3.
    return sqlite3_bind_parameter_count(m_statement.get());
}

WebServiceDatabase::Statement &WebServiceDatabase::Statement::bind(int index, const QString &text)
{
    // These bytes are gone when the method returns, so SQLITE_TRANSIENT below makes SQLite take
    // its own copy. A null QString is bound as empty text; NULL is bound through `std::nullopt`.
    const QByteArray bytes = text.toUtf8();
    // A null pointer would bind NULL, so empty text needs a pointer of its own.
    check(sqlite3_bind_text64(m_statement.get(), index, bytes.isEmpty() ? "" : bytes.constData(),
        static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

WebServiceDatabase::Statement &WebServiceDatabase::Statement::bind(int index, qint64 number)
{
    check(sqlite3_bind_int64(m_statement.get(), index, number));
    return *this;
}

WebServiceDatabase::Statement &WebServiceDatabase::Statement::bind(int index, Date date)
{
    // Stored as a REAL number of seconds, so dates compare and sort in SQL as plain numbers.
    // `date` reads the same form back.
    check(sqlite3_bind_double(m_statement.get(), index, date.secondsSinceReference()));
    return *this;
}

WebServiceDatabase::Statement &WebServiceDatabase::Statement::bind(int index, std::nullopt_t)
{
    check(sqlite3_bind_null(m_statement.get(), index));
    return *this;
}

bool WebServiceDatabase::Statement::step()
{
    // A lock still held by another connection after the busy timeout also arrives here as a
    // failure. Once this has returned false, don't call it again: SQLite would start the statement
    // over.
    const int result = sqlite3_step(m_statement.get());
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    fail(m_connection, result);
}

void WebServiceDatabase::Statement::run()
{
    while (step()) { }
}

bool WebServiceDatabase::Statement::isNull(int column) const
{
    // Ask before reading the value: a read may convert the column, after which SQLite leaves its
    // type undefined. The optional readers keep to this order.
    return sqlite3_column_type(m_statement.get(), column) == SQLITE_NULL;
}

QString WebServiceDatabase::Statement::text(int column) const
{
    // The text is fetched before its length, so that the length is that of the UTF-8 form. The
    // pointer lasts only until the next step or conversion, hence the copy into a QString. NULL
    // comes back as an empty string; `optionalText` tells the two apart.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement.get(), column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement.get(), column));
}

std::optional<QString> WebServiceDatabase::Statement::optionalText(int column) const
{
    return isNull(column) ? std::nullopt : std::optional(text(column));
}

qint64 WebServiceDatabase::Statement::integer(int column) const
{
    // NULL reads as 0 here; use `optionalInteger` where the column may be empty.
    return sqlite3_column_int64(m_statement.get(), column);
}

std::optional<qint64> WebServiceDatabase::Statement::optionalInteger(int column) const
{
    return isNull(column) ? std::nullopt : std::optional(integer(column));
}

Date WebServiceDatabase::Statement::date(int column) const
{
    // NULL reads as 0 seconds, a real date, so columns that may be NULL need `optionalDate`.
    return Date {sqlite3_column_double(m_statement.get(), column)};
}

std::optional<Date> WebServiceDatabase::Statement::optionalDate(int column) const
{
    return isNull(column) ? std::nullopt : std::optional(date(column));
}

WebServiceDatabase::WebServiceDatabase(QString filePath)
    : m_filePath(std::move(filePath))
{
    // The order matters: the header is checked before SQLite touches the file, and damage is
    // looked for before `migrate` makes its changes. If a step throws, the members already built
    // are destroyed, which closes the connection.
    prepareFile();
    open();
    checkIntegrity();
    migrate();
}

WebServiceDatabase::~WebServiceDatabase() = default;

void WebServiceDatabase::prepareFile()
{
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw WebServiceDatabaseError(WebServiceDatabaseError::Case::Unavailable,
            u"the folder "_s + info.absolutePath() + u" could not be made"_s);
    // Done at every opening, also for a folder that was already there, so the folder should be the
    // service's own: other users lose their access to it. The owner's execute right is needed to
    // enter it.
    QFile::setPermissions(
        info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QFile file(m_filePath);
    if (!info.exists()) {
        // Made here rather than by SQLite so that it is owner-only from the start; SQLite gives its log files the
        // database file's permissions.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw WebServiceDatabaseError(WebServiceDatabaseError::Case::Unavailable, file.errorString());
        // The empty file left here is a valid new database to SQLite: it has version 0 and no
        // objects, so `migrate` builds the whole schema.
        return;
    }
    // SQLite would take some foreign files for new databases and write to them; the header tells them apart.
    if (!info.isFile())
        throw WebServiceDatabaseError(WebServiceDatabaseError::Case::Corrupt, u"not a regular file"_s);
    if (!file.open(QIODevice::ReadOnly))
        throw WebServiceDatabaseError(WebServiceDatabaseError::Case::Unavailable, file.errorString());
    // An empty file passes, since an earlier start may have stopped between making the file and
    // filling it. A file of 1 to 15 bytes fails, as it cannot hold the whole header.
    if (file.size() > 0 && !file.read(sizeof fileHeader).startsWith(QByteArrayView(fileHeader, sizeof fileHeader)))
        throw WebServiceDatabaseError(WebServiceDatabaseError::Case::Corrupt, u"not an SQLite database"_s);
}

void WebServiceDatabase::open()
{
    sqlite3 *connection = nullptr;
    // Without SQLITE_OPEN_CREATE, a file that vanished since `prepareFile` is an error rather than
    // a new file with looser permissions. SQLITE_OPEN_NOMUTEX turns off SQLite's own lock on the
    // connection, so `m_mutex` is what keeps threads apart. Extended result codes are on from the
    // start.
    const int opened = sqlite3_open_v2(QFile::encodeName(m_filePath).constData(), &connection,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    // Owned before the result is looked at, because SQLite usually hands out a connection even
    // when opening fails, and it must still be closed.
    m_connection.reset(connection);
    if (opened != SQLITE_OK)
        throw WebServiceDatabaseError(
            isCorruption(opened) ? WebServiceDatabaseError::Case::Corrupt : WebServiceDatabaseError::Case::Unavailable,
            sqliteMessage(connection, opened));
    // Lets a statement such as BEGIN IMMEDIATE wait for another connection's lock instead of
    // failing at once.
    sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);
}

void WebServiceDatabase::checkIntegrity()
{
    // A sound file gives the single row "ok", a damaged one a row for each problem found. The
    // quick form doesn't compare indexes with their tables, which keeps the start short.
    Statement check = prepare("PRAGMA quick_check");
    QStringList problems;
    while (check.step())
        problems.append(check.text(0));
    // Comparing the whole list also refuses an empty result, for which the fallback text is used.
    // Otherwise the first problem is reported.
    if (problems != QStringList {u"ok"_s})
        throw WebServiceDatabaseError(
            WebServiceDatabaseError::Case::Corrupt, problems.value(0, u"integrity check failed"_s));
}

void WebServiceDatabase::migrate()
{
    // Reads one number, or 0 when there is no row. The statement is finalized on return.
    const auto number = [this](std::string_view sql) {
        Statement statement = prepare(sql);
        return statement.step() ? statement.integer(0) : 0;
    };
    // Each statement is finished before the next, so that no read is still open when the journal mode changes.
    const qint64 found = number("PRAGMA user_version");
    const qint64 objects = number("SELECT count(*) FROM sqlite_schema");
    // Both refusals come before the journal mode is set, since that already writes to the file.
    if (found > schemaVersion)
        throw WebServiceDatabaseError(WebServiceDatabaseError::Case::NewerSchema, u"schema version %1"_s.arg(found));
    // Version 0 is what any SQLite file has until someone sets it, so with objects present it
    // marks another program's database, and without them a new one.
    if (found == 0 && objects > 0)
        throw WebServiceDatabaseError(WebServiceDatabaseError::Case::Corrupt, u"not a database of this service"_s);

    {
        // SQLite answers with the mode now in force rather than an error when it can't switch, so
        // the answer has to be read. The block finalizes the statement before the next ones run.
        Statement journal = prepare("PRAGMA journal_mode = WAL");
        if (!journal.step() || journal.text(0) != u"wal"_s)
            throw WebServiceDatabaseError(
                WebServiceDatabaseError::Case::Unavailable, u"the write-ahead log could not be enabled"_s);
    }
    // This setting belongs to the connection, not the file, and is ignored inside a transaction.
    // It therefore runs at every opening, before the early return and before BEGIN; without it the
    // ON DELETE CASCADE clauses do nothing.
    execute("PRAGMA foreign_keys = ON");
    if (found == schemaVersion)
        return;

    const std::scoped_lock lock(m_mutex);
    // SQLite can undo table changes as well, so a stop halfway leaves the file at its old version
    // and the next start begins again from there.
    execute("BEGIN IMMEDIATE");
    try {
        // The steps by version found: 0 runs the schema and the indexes; 1 the first upgrade, the
        // indexes and the keyed codes; 2 the indexes and the keyed codes; 3 the keyed codes alone.
        // A new file skips the upgrades because `schema` already has their results.
        if (found == 0) {
            for (const std::string_view statement : schema)
                execute(statement);
        }
        // Must come before `upgradeToKeyedCodes`, which reads the `code_digest` column that exists
        // only after this renaming.
        if (found == 1)
            upgradeFirstSchema();
        if (found < 3) {
            for (const std::string_view statement : leaderboardIndexes)
                execute(statement);
        }
        if (found > 0)
            upgradeToKeyedCodes();
        execute("PRAGMA user_version = " + std::to_string(schemaVersion));
        execute("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
}

void WebServiceDatabase::upgradeFirstSchema()
{
    // The first schema kept partner codes in the clear (the codes in force keep working as digests), and found an
    // account's connections as their second member by reading them all.
    execute("ALTER TABLE partner_codes RENAME COLUMN code TO code_digest");
    execute("CREATE INDEX connections_by_second_member ON connections (user_b_id)");
    // The rows are gathered first and the reading statement finalized, so that no row is changed
    // while the table is still being read.
    QList<std::pair<QString, QString>> codes;
    {
        Statement rows = prepare("SELECT account_id, code_digest FROM partner_codes");
        while (rows.step())
            codes.append({rows.text(0), rows.text(1)});
    }
    for (const auto &[account, code] : codes) {
        query("UPDATE partner_codes SET code_digest = ?2 WHERE account_id = ?1", account, WebSecureRandom::digest(code))
            .run();
    }
}

void WebServiceDatabase::upgradeToKeyedCodes()
{
    // The codes in force keep working in their unsalted form until they expire or are used; every new code is a
    // keyed digest.
    execute(legacyPartnerCodes);
    // A digest can't be turned back into its code, so these can't be redone under the key and move
    // to a table of their own. The copy must precede the DELETE below.
    execute("INSERT INTO legacy_partner_codes (account_id, code_digest, expires_at) "
            "SELECT account_id, code_digest, expires_at FROM partner_codes");
    execute("DELETE FROM partner_codes");
    // SQLite accepts a new NOT NULL column only with a default that isn't NULL. `schema` declares
    // the same one, so new and upgraded files agree.
    execute("ALTER TABLE partner_codes ADD COLUMN code_seed TEXT NOT NULL DEFAULT ''");
}

WebServiceDatabase::Statement WebServiceDatabase::prepare(std::string_view sql)
{
    sqlite3_stmt *statement = nullptr;
    // The length is passed because a string_view need not end in a zero byte. Just the first
    // statement in the text is compiled; anything after it is ignored, so give one at a time.
    const int prepared
        = sqlite3_prepare_v2(m_connection.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    Statement owned(m_connection.get(), statement);
    owned.check(prepared);
    return owned;
}

qint64 WebServiceDatabase::changes() const
{
    // Counts the rows an INSERT, UPDATE or DELETE touched itself, without those removed by a
    // cascade. A SELECT leaves the number as it was, so read it right after the change.
    return sqlite3_changes64(m_connection.get());
}

void WebServiceDatabase::execute(std::string_view sql)
{
    prepare(sql).run();
}

void WebServiceDatabase::rollback() noexcept
{
    // The result is ignored: after some errors, such as a full disk, SQLite may have rolled back
    // already and this fails harmlessly. Throwing here would hide the error being handled.
    sqlite3_exec(m_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace quorvane
