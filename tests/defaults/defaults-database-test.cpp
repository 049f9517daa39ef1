#include "defaults/user-defaults.h"

#include "defaults-test-support.h"
#include "qt-printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>

using namespace quorvane;
using namespace quorvane::testing;
using namespace Qt::StringLiterals;

namespace {

using Case = UserDefaultsError::Case;

/// A second, plain connection to a suite's file, for doing what the class never would.
class RawDatabase {
public:
    explicit RawDatabase(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_connection, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            ADD_FAILURE() << sqlite3_errmsg(m_connection);
    }
    ~RawDatabase() { sqlite3_close_v2(m_connection); }
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    void execute(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_connection, sql, nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << error;
        sqlite3_free(error);
    }

    /// Each row's key, type and value as text, in key order.
    QStringList dumpRows()
    {
        QStringList rows;
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_connection, "SELECT quote(key), quote(type), quote(value) FROM entries ORDER BY key", -1,
            &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int column = 0; column < 3; ++column)
                columns.append(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column))));
            rows.append(columns.join(u' '));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    /// The first column of every row the query gives, as text.
    QStringList column(const char *sql)
    {
        QStringList values;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_connection, sql, -1, &statement, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_connection);
        while (sqlite3_step(statement) == SQLITE_ROW)
            values.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
        return values;
    }

private:
    sqlite3 *m_connection = nullptr;
};

/// Collects the lines logged in the defaults category while it lives.
class DefaultsLogCapture {
public:
    DefaultsLogCapture() { s_previous = qInstallMessageHandler(&DefaultsLogCapture::handle); }
    ~DefaultsLogCapture()
    {
        qInstallMessageHandler(s_previous);
        s_lines.clear();
    }
    DefaultsLogCapture(const DefaultsLogCapture &) = delete;
    DefaultsLogCapture &operator=(const DefaultsLogCapture &) = delete;

    [[nodiscard]] static QStringList linesAt(QtMsgType type)
    {
        QStringList lines;
        for (const auto &[lineType, text] : s_lines) {
            if (lineType == type)
                lines.append(text);
        }
        return lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && qstrcmp(context.category, "quorvane.defaults") == 0)
            s_lines.append({type, message});
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QList<std::pair<QtMsgType, QString>> s_lines;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// A real defaults database whose second page (where the rows live) is overwritten.
QByteArray damagedDatabase(const QString &directory)
{
    {
        UserDefaults defaults(u"damaged-source"_s, directory);
        defaults.set(u"value"_s, DefaultsValue::data(QByteArray(20000, 'x')));
    }
    QByteArray bytes = fileBytes(directory + u"/damaged-source.sqlite3"_s);
    if (bytes.size() >= 8192)
        bytes.replace(4096, 4096, QByteArray(4096, '\xa5'));
    return bytes;
}

TEST(DefaultsDatabase, refusesAFileThatIsNotASoundDatabaseAndLeavesItsBytes)
{
    const QTemporaryDir directory;
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"text_file", QByteArray("theme=dark\nnot a database\n")},
        {"short_header", QByteArray("SQLite format 3\0", 16) + QByteArray(20, '\0')},
        {"damaged_pages", damagedDatabase(directory.path())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.bytes.size(), 16);
        const QTemporaryDir suiteDirectory;
        const QString path = suiteDirectory.path() + u"/settings.sqlite3"_s;
        writeFile(path, c.bytes);
        const DefaultsLogCapture log;

        EXPECT_EQ(errorCaseOf([&] { static_cast<void>(UserDefaults(u"settings"_s, suiteDirectory.path())); }),
            Case::CorruptDatabase);
        EXPECT_EQ(errorCaseOf([&] { static_cast<void>(UserDefaults(u"settings"_s, suiteDirectory.path())); }),
            Case::CorruptDatabase);

        EXPECT_EQ(fileBytes(path), c.bytes);
        EXPECT_EQ(
            QDir(suiteDirectory.path()).entryList(QDir::Files | QDir::Hidden), QStringList {u"settings.sqlite3"_s});
        EXPECT_EQ(log.linesAt(QtCriticalMsg).size(), 2);
        EXPECT_TRUE(log.linesAt(QtCriticalMsg).value(0).startsWith(u"defaults_database_corrupt suite=settings"_s));
    }
}

/// An SQLite file made by some other program: it is never ours to change.
QByteArray foreignDatabase(const QString &path, const char *schema)
{
    sqlite3 *connection = nullptr;
    sqlite3_open_v2(
        QFile::encodeName(path).constData(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char *error = nullptr;
    if (sqlite3_exec(connection, schema, nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << schema << ": " << error;
    sqlite3_free(error);
    sqlite3_close_v2(connection);
    return fileBytes(path);
}

TEST(DefaultsDatabase, neverChangesADatabaseThatIsNotItsOwn)
{
    const struct {
        const char *name;
        const char *schema;
    } cases[] = {
        {"another_entries_table",
            "CREATE TABLE entries (id INTEGER PRIMARY KEY, title TEXT); "
            "INSERT INTO entries (title) VALUES ('kept');"},
        {"entries_without_not_null",
            "CREATE TABLE entries (key TEXT PRIMARY KEY, type TEXT, value BLOB) WITHOUT ROWID;"},
        {"unrelated_tables",
            "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('kept'); "
            "CREATE TABLE tags (name TEXT);"},
        {"entries_and_an_unrelated_table",
            "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value BLOB NOT NULL) "
            "WITHOUT ROWID; CREATE TABLE notes (body TEXT);"},
        {"a_view_named_entries", "CREATE TABLE notes (body TEXT); CREATE VIEW entries AS SELECT body FROM notes;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir directory;
        const QString path = directory.path() + u"/settings.sqlite3"_s;
        const QByteArray bytes = foreignDatabase(path, c.schema);
        ASSERT_FALSE(bytes.isEmpty());
        const DefaultsLogCapture log;

        EXPECT_EQ(errorCaseOf([&] { static_cast<void>(UserDefaults(u"settings"_s, directory.path())); }),
            Case::CorruptDatabase);

        EXPECT_EQ(fileBytes(path), bytes);
        EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList {u"settings.sqlite3"_s});
        ASSERT_EQ(log.linesAt(QtCriticalMsg).size(), 1);
        EXPECT_TRUE(log.linesAt(QtCriticalMsg).value(0).contains(u"not a defaults database"_s));
    }

    // A database that holds nothing yet, or our table with an index of its own, is ours to use.
    const QTemporaryDir directory;
    foreignDatabase(directory.path() + u"/empty.sqlite3"_s, "PRAGMA user_version = 1;");
    UserDefaults empty(u"empty"_s, directory.path());
    empty.set(u"key"_s, DefaultsValue::boolean(true));
    foreignDatabase(directory.path() + u"/indexed.sqlite3"_s,
        "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value BLOB NOT NULL) "
        "WITHOUT ROWID; CREATE INDEX entries_by_type ON entries (type);");
    UserDefaults indexed(u"indexed"_s, directory.path());
    indexed.set(u"key"_s, DefaultsValue::boolean(true));
    EXPECT_EQ(UserDefaults(u"indexed"_s, directory.path()).boolean(u"key"_s), true);
}

TEST(DefaultsDatabase, takesAnEarlierTableWithoutRowIDsIntoOneWithThem)
{
    // The table as earlier versions made it, with rows sound and damaged, a key that is not text, and an index and
    // a trigger of its own.
    const QTemporaryDir directory;
    const QString path = directory.path() + u"/earlier.sqlite3"_s;
    foreignDatabase(path,
        "PRAGMA journal_mode = WAL; "
        "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value BLOB NOT NULL) WITHOUT ROWID; "
        "CREATE INDEX entries_by_type ON entries (type); "
        "CREATE TRIGGER refuse_locked BEFORE UPDATE ON entries WHEN OLD.key = 'locked' "
        "BEGIN SELECT RAISE(ABORT, 'locked'); END; "
        "INSERT INTO entries VALUES ('name', 'string', 'Ada'), ('count', 'integer', 42), ('locked', 'bool', 1), "
        "('blob', 'data', zeroblob(70000)), ('broken', 'colour', x'01'), (x'ff00', 'string', 'odd');");
    QStringList rowsBefore;
    {
        RawDatabase raw(path);
        rowsBefore = raw.dumpRows();
    }
    ASSERT_EQ(rowsBefore.size(), 6);

    const DefaultsLogCapture log;
    {
        UserDefaults defaults(u"earlier"_s, directory.path());
        EXPECT_EQ(defaults.string(u"name"_s), u"Ada"_s);
        EXPECT_EQ(defaults.integer(u"count"_s), 42);
        EXPECT_EQ(defaults.data(u"blob"_s), QByteArray(70000, '\0'));
        EXPECT_EQ(errorCaseOf([&] { defaults.set(u"locked"_s, DefaultsValue::boolean(false)); }), Case::StorageFailed);
        defaults.set(u"name"_s, DefaultsValue::string(u"Grace"_s));
    }
    EXPECT_TRUE(log.linesAt(QtCriticalMsg).isEmpty());

    RawDatabase raw(path);
    EXPECT_EQ(raw.column("SELECT wr FROM pragma_table_list WHERE name = 'entries'"), QStringList {u"0"_s});
    EXPECT_EQ(raw.column("SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite%' ORDER BY name"),
        (QStringList {u"entries"_s, u"entries_by_type"_s, u"refuse_locked"_s}));
    QStringList rowsAfter = rowsBefore;
    rowsAfter.replaceInStrings(u"'Ada'"_s, u"'Grace'"_s);
    EXPECT_EQ(raw.dumpRows(), rowsAfter);
    EXPECT_EQ(raw.column("PRAGMA integrity_check"), QStringList {u"ok"_s});
    // Opened again, it is taken as it is.
    EXPECT_EQ(UserDefaults(u"earlier"_s, directory.path()).string(u"name"_s), u"Grace"_s);
    EXPECT_EQ(raw.dumpRows(), rowsAfter);
}

TEST(DefaultsDatabase, reportsAndKeepsRowsThatDoNotDecode)
{
    const QTemporaryDir directory;
    UserDefaults defaults(u"rows"_s, directory.path());
    defaults.set(u"good"_s, DefaultsValue::string(u"fine"_s));

    const struct {
        const char *key;
        const char *row;
        DefaultsValueType readAs;
    } cases[] = {
        {"unknown-type", "'unknown-type', 'colour', x'01'", DefaultsValueType::Data},
        {"bool-out-of-range", "'bool-out-of-range', 'bool', 7", DefaultsValueType::Boolean},
        {"date-as-text", "'date-as-text', 'date', 'yesterday'", DefaultsValueType::Date},
        {"string-not-utf8", "'string-not-utf8', 'string', CAST(x'c328' AS TEXT)", DefaultsValueType::String},
        {"array-with-number", "'array-with-number', 'string-array', '[\"a\",1]'", DefaultsValueType::StringArray},
        {"dictionary-array", "'dictionary-array', 'dictionary', '[1,2]'", DefaultsValueType::Dictionary},
        {"dictionary-broken", "'dictionary-broken', 'dictionary', '{\"a\":'", DefaultsValueType::Dictionary},
    };
    RawDatabase raw(defaults.filePath());
    for (const auto &c : cases)
        raw.execute(("INSERT INTO entries (key, type, value) VALUES (" + std::string(c.row) + ")").c_str());
    const QStringList rowsBefore = raw.dumpRows();

    const DefaultsLogCapture log;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(errorCaseOf([&] { static_cast<void>(defaults.value(key)); }), Case::CorruptValue);
        EXPECT_EQ(errorCaseOf([&] { static_cast<void>(readTyped(defaults, key, c.readAs)); }), Case::CorruptValue);
        EXPECT_TRUE(defaults.contains(key));
    }
    EXPECT_EQ(log.linesAt(QtCriticalMsg).size(), 2 * std::size(cases));
    EXPECT_TRUE(log.linesAt(QtCriticalMsg).value(0).startsWith(u"defaults_value_corrupt suite=rows"_s));

    EXPECT_EQ(defaults.keys(), QStringList {u"good"_s});
    EXPECT_EQ(log.linesAt(QtWarningMsg).size(), std::size(cases));
    EXPECT_EQ(defaults.string(u"good"_s), u"fine"_s);
    EXPECT_EQ(UserDefaults(u"rows"_s, directory.path()).keys(), QStringList {u"good"_s});
    EXPECT_EQ(raw.dumpRows(), rowsBefore);
}

/// What a process killed while it had the suite open leaves on disk: the file and its log, taken while still open.
struct CrashedSuite {
    QByteArray file;
    QByteArray log;
};

CrashedSuite crashedSuite(const std::function<void(UserDefaults &)> &writes)
{
    const QTemporaryDir live;
    UserDefaults defaults(u"settings"_s, live.path());
    writes(defaults);
    return {fileBytes(defaults.filePath()), fileBytes(defaults.filePath() + u"-wal"_s)};
}

TEST(DefaultsDatabase, refusesALogThatLostCommittedFramesAndKeepsItAsItWas)
{
    // Pages of 4,096 bytes, each frame with its header of 24.
    constexpr qsizetype frameSize = 24 + 4096;
    constexpr qsizetype firstFrame = 32;
    const auto threeWrites = [](UserDefaults &defaults) {
        for (const char *key : {"a", "b", "c"})
            defaults.set(QString::fromLatin1(key), DefaultsValue::data(QByteArray(3000, key[0])));
    };
    const auto withEarlierRound = [](UserDefaults &defaults) {
        defaults.set(u"a"_s, DefaultsValue::data(QByteArray(40000, 'a')));
        defaults.set(u"b"_s, DefaultsValue::data(QByteArray(3000, 'b')));
        // Folded into the file, so the next write starts the log over in front of the frames before it.
        ASSERT_TRUE(defaults.synchronize());
        defaults.set(u"c"_s, DefaultsValue::data(QByteArray(3000, 'c')));
    };
    // Two rows folded into the file itself, then three writes in the log alone.
    const auto foldThenThreeWrites = [](UserDefaults &defaults) {
        for (const char *key : {"kept-a", "kept-b"})
            defaults.set(QString::fromLatin1(key), DefaultsValue::data(QByteArray(3000, key[5])));
        ASSERT_TRUE(defaults.synchronize());
        for (const char *key : {"c", "d", "e"})
            defaults.set(QString::fromLatin1(key), DefaultsValue::data(QByteArray(3000, key[0])));
    };
    const auto hit = [](qsizetype offset, qsizetype length) {
        return [=](QByteArray &log) { log.replace(offset, length, QByteArray(length, '\xa5')); };
    };
    const struct {
        const char *name;
        std::function<void(UserDefaults &)> writes;
        std::function<void(QByteArray &)> damage;
        /// None: refused as damaged.
        std::optional<QStringList> keys;
        /// Refused: the rows the file held without its log.
        QStringList fileKeys = {};
    } cases[] = {
        {"whole_log", threeWrites, [](QByteArray &) {}, QStringList {u"a"_s, u"b"_s, u"c"_s}},
        // A crash while the last transaction was written: it was never confirmed, and goes.
        {"last_frame_cut_short", threeWrites, [](QByteArray &log) { log.chop(100); }, QStringList {u"a"_s, u"b"_s}},
        {"earlier_round_behind", withEarlierRound, [](QByteArray &) {}, QStringList {u"a"_s, u"b"_s, u"c"_s}},
        {"first_frame_hit", threeWrites, hit(firstFrame + 24 + 1000, 64), std::nullopt},
        {"middle_frame_hit", threeWrites, hit(firstFrame + frameSize + 24 + 100, 8), std::nullopt},
        {"frame_header_hit", threeWrites, hit(firstFrame + frameSize + 16, 8), std::nullopt},
        {"log_header_hit", threeWrites, hit(24, 8), std::nullopt},
        {"log_header_overwritten", threeWrites, hit(0, 32), std::nullopt},
        {"first_frame_hit_after_a_fold", foldThenThreeWrites, hit(firstFrame + 24 + 1000, 64), std::nullopt,
            QStringList {u"kept-a"_s, u"kept-b"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CrashedSuite crashed = crashedSuite(c.writes);
        ASSERT_GT(crashed.log.size(), firstFrame + 2 * frameSize);
        c.damage(crashed.log);
        const QTemporaryDir directory;
        const QString path = directory.path() + u"/settings.sqlite3"_s;
        writeFile(path, crashed.file);
        writeFile(path + u"-wal"_s, crashed.log);
        const DefaultsLogCapture log;

        if (c.keys) {
            EXPECT_EQ(UserDefaults(u"settings"_s, directory.path()).keys(), *c.keys);
            EXPECT_TRUE(log.linesAt(QtCriticalMsg).isEmpty());
            continue;
        }
        EXPECT_EQ(errorCaseOf([&] { static_cast<void>(UserDefaults(u"settings"_s, directory.path())); }),
            Case::CorruptDatabase);
        EXPECT_EQ(fileBytes(path), crashed.file);
        EXPECT_EQ(fileBytes(path + u"-wal"_s), crashed.log);
        ASSERT_EQ(log.linesAt(QtCriticalMsg).size(), 1);
        EXPECT_TRUE(log.linesAt(QtCriticalMsg).value(0).contains(u"write-ahead log"_s));

        // The log alone is set aside and kept as it was; the file, sound without it, stays with its own rows
        // instead of starting afresh, and the log is never replayed into it.
        const UserDefaults::DamagedFileSetAside setAside
            = UserDefaults::setAsideDamagedFile(u"settings"_s, directory.path(), Date {8.0e8});
        EXPECT_TRUE(setAside.hasKeptFile);
        EXPECT_TRUE(setAside.keptPath.endsWith(u".sqlite3-wal"_s)) << setAside.keptPath.toStdString();
        EXPECT_EQ(fileBytes(setAside.keptPath), crashed.log);
        EXPECT_FALSE(QFileInfo::exists(setAside.keptPath.chopped(4)));
        EXPECT_EQ(UserDefaults(u"settings"_s, directory.path()).keys(),
            c.fileKeys + QStringList {UserDefaults::recoveredFromDamagedFileKey.toString()});
    }
}

TEST(DefaultsDatabase, aFailedWriteLeavesTheEarlierValue)
{
    const DefaultsValue earlier = DefaultsValue::string(u"earlier"_s);
    const DefaultsValue later = DefaultsValue::string(u"later"_s);
    // Read back in pieces: one byte changed far into a long value, at the same length, is still told apart.
    const DefaultsValue large = DefaultsValue::data(QByteArray(200 * 1024, 'a'));
    const struct {
        const char *name;
        const char *trigger;
        QString key;
        std::function<void(UserDefaults &, const QString &)> action;
        Case expected;
    } cases[] = {
        {"update_refused", "BEFORE UPDATE ON entries BEGIN SELECT RAISE(ABORT, 'refused'); END", u"stored"_s,
            [&](UserDefaults &d, const QString &key) { d.set(key, later); }, Case::StorageFailed},
        {"update_altered", "AFTER UPDATE ON entries BEGIN UPDATE entries SET value = 'other' WHERE key = NEW.key; END",
            u"stored"_s, [&](UserDefaults &d, const QString &key) { d.set(key, later); }, Case::WriteNotConfirmed},
        {"type_altered", "AFTER UPDATE ON entries BEGIN UPDATE entries SET type = 'data' WHERE key = NEW.key; END",
            u"stored"_s, [&](UserDefaults &d, const QString &key) { d.set(key, later); }, Case::WriteNotConfirmed},
        {"large_value_altered_in_place",
            "AFTER UPDATE ON entries BEGIN UPDATE entries "
            "SET value = CAST(substr(value, 1, 150000) || 'b' || substr(value, 150002) AS BLOB) "
            "WHERE key = NEW.key; END",
            u"stored"_s, [&](UserDefaults &d, const QString &key) { d.set(key, large); }, Case::WriteNotConfirmed},
        {"insert_altered", "AFTER INSERT ON entries BEGIN UPDATE entries SET value = x'00' WHERE key = NEW.key; END",
            u"new"_s, [&](UserDefaults &d, const QString &key) { d.set(key, later); }, Case::WriteNotConfirmed},
        {"remove_refused", "BEFORE DELETE ON entries BEGIN SELECT RAISE(ABORT, 'refused'); END", u"stored"_s,
            [](UserDefaults &d, const QString &key) { d.remove(key); }, Case::StorageFailed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir directory;
        UserDefaults defaults(u"failing"_s, directory.path());
        defaults.set(u"stored"_s, earlier);
        RawDatabase raw(defaults.filePath());
        raw.execute(("CREATE TRIGGER interfere " + std::string(c.trigger)).c_str());

        EXPECT_EQ(errorCaseOf([&] { c.action(defaults, c.key); }), c.expected);
        EXPECT_TRUE(isIdentical(defaults.value(u"stored"_s), earlier));
        EXPECT_FALSE(defaults.contains(u"new"_s));
        EXPECT_EQ(UserDefaults(u"failing"_s, directory.path()).keys(), QStringList {u"stored"_s});

        // The failed transaction is over: once the interference stops, the same object writes again.
        raw.execute("DROP TRIGGER interfere");
        c.action(defaults, c.key);
    }
}

} // namespace

// A new suite's set-up is written without waiting for the disk at each step, and made durable at the end of the
// opening: it is then in the file itself, so a crash that loses the log still leaves a file in log mode with its
// table.
TEST(DefaultsDatabase, aNewSuitesSetUpIsInTheFileItselfOnceItOpened)
{
    const QTemporaryDir directory;
    const QString path = directory.path() + u"/fresh.sqlite3"_s;
    const UserDefaults opened(u"fresh"_s, directory.path());

    // The file alone, as a crash that lost its log would leave it: copied while the suite is still open.
    const QString alone = directory.path() + u"/alone.sqlite3"_s;
    ASSERT_TRUE(QFile::copy(path, alone));
    QFile header(alone);
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QByteArray bytes = header.read(100);
    ASSERT_EQ(bytes.size(), 100);
    // The file format's read and write versions: 2 for the write-ahead log.
    EXPECT_EQ(bytes.at(18), 2);
    EXPECT_EQ(bytes.at(19), 2);
    header.close();

    sqlite3 *connection = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(alone).constData(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(
                  connection, "SELECT count(*) FROM sqlite_schema WHERE name = 'entries'", -1, &statement, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
    sqlite3_finalize(statement);
    sqlite3_close_v2(connection);
}
