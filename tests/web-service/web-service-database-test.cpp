/*
 * Checks what the web service does with the files in its data directory, and with its port, when
 * it starts. The tests put a database or key file in place, construct a service over it, and
 * expect a typed error with the file unchanged byte for byte, or a start that keeps or renews the
 * right data. Results are read through a separate SQLite connection or as raw bytes, so the
 * service does not vouch for itself. One test asks SQLite for the plans of the leaderboard
 * statements.
 */
#include "running-web-service.h"

#include "social/web-leaderboards.h"
#include "web-api/web-service-database.h"
#include "web-api/web-service-key.h"
#include "web-service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

// Uses the service's own file name, so that a file prepared here is the one a service started on
// the directory will open.
QString databaseIn(const QTemporaryDir &directory)
{
    return QDir(directory.path()).filePath(QLatin1StringView(WebService::databaseFileName));
}

// Returns nothing because the ASSERT macros require it. A failed one leaves only this function,
// and the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives empty bytes for anything that cannot be opened, a folder included, so a before-and-after
// comparison still works there.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens a connection of its own and creates the file if there is none, which is how the foreign
// databases below come about.
void executeSQL(const QString &path, const char *sql)
{
    sqlite3 *connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &connection), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(connection);
}

TEST(WebServiceDatabase, aFileThatIsNotOursIsKeptAndReported)
{
    struct Case {
        const char *name;
        // Puts the file in place at the path it is given, before any service has seen the
        // directory.
        std::function<void(const QString &)> prepare;
        WebServiceDatabaseError::Case expected;
    };
    const Case cases[] = {
        {"text", [](const QString &path) { writeFile(path, "these are my notes, not a database\n"); },
            WebServiceDatabaseError::Case::Corrupt},
        {"another program's database",
            [](const QString &path) {
                executeSQL(path, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('x');");
            },
            WebServiceDatabaseError::Case::Corrupt},
        {"a newer service's database", [](const QString &path) { executeSQL(path, "PRAGMA user_version = 99;"); },
            WebServiceDatabaseError::Case::NewerSchema},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir directory;
        const QString path = databaseIn(directory);
        c.prepare(path);
        const QByteArray before = readFile(path);
        try {
            // Port 0 lets the system choose a free one, so only the database can be the cause of a
            // failure.
            WebService service({.dataDirectory = directory.path(), .port = 0, .clock = {}});
            ADD_FAILURE() << "the service opened it";
        } catch (const WebServiceDatabaseError &error) {
            EXPECT_EQ(error.errorCase(), c.expected);
            EXPECT_FALSE(error.message().isEmpty());
        }
        // The same bytes as before, so the refusal came before any table, version or journal
        // setting was written.
        EXPECT_EQ(readFile(path), before);
    }
}

TEST(WebServiceDatabase, isMadeOwnerOnlyAndKeepsItsDataAcrossRestarts)
{
    RunningWebService web;
    const QFileInfo database(web.databasePath());
    EXPECT_EQ(database.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
        QFileDevice::Permissions {});
    EXPECT_EQ(QFileInfo(web.dataDirectory()).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther),
        QFileDevice::Permissions {});

    // Written past the service while it is running; the row must still be there when the next one
    // has opened the file.
    executeSQL(web.databasePath(), "INSERT INTO accounts (id, name, created_at) VALUES ('kept', 'Kept', 0);");
    web.restart();
    sqlite3 *connection = nullptr;
    ASSERT_EQ(sqlite3_open(web.databasePath().toUtf8().constData(), &connection), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(connection, "SELECT name FROM accounts WHERE id = 'kept'", -1, &statement, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and is valid only until it is finalized, so it is compared
    // first.
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "Kept");
    sqlite3_finalize(statement);
    sqlite3_close(connection);
}

TEST(WebServiceDatabase, leaderboardStatementsReadTheTablesThroughIndexes)
{
    QTemporaryDir directory;
    // Constructing the database on an empty directory creates the schema, so the plans are made
    // for the real tables and indexes without a running service.
    WebServiceDatabase database(databaseIn(directory));
    // A table read row by row without an index; CTEs and subqueries of a few rows may be scanned.
    static const QRegularExpression tableScan(u"^SCAN (accounts|xp_projections|streaks|connections)\\b(?!.*INDEX)"_s);
    for (const std::string &sql : WebLeaderboards::statements()) {
        SCOPED_TRACE(sql);
        const QStringList plan = database.transaction([&](WebServiceDatabase &open) {
            auto explained = open.prepare("EXPLAIN QUERY PLAN " + sql);
            QStringList details;
            // Each row is one step of the plan, and its fourth column, index 3, holds the
            // description.
            while (explained.step())
                details.append(explained.text(3));
            return details;
        });
        const QString shown = plan.join(u'\n');
        EXPECT_TRUE(shown.contains(u"INDEX"_s)) << shown.toStdString();
        // "SCAN accounts" alone fails, while "SCAN accounts USING INDEX ..." and lines that begin
        // with SEARCH pass. The whole plan is printed on failure, since one line rarely tells
        // which join is to blame.
        for (const QString &detail : plan)
            EXPECT_FALSE(tableScan.match(detail).hasMatch()) << shown.toStdString();
    }
}

TEST(WebServiceKeyFile, aDamagedOrUnreadableKeyIsReportedAndLeftWithTheCodesItKeeps)
{
    RunningWebService web;
    const QString keyPath = QDir(web.dataDirectory()).filePath(QLatin1StringView(WebServiceKey::fileName));
    // One code bound to the present key. Its end, 9e9, is far ahead, so expiry cannot be what
    // removes it later.
    executeSQL(web.databasePath(),
        "INSERT INTO accounts (id, name, created_at) VALUES ('owner', 'Owner', 0); INSERT INTO partner_codes "
        "(account_id, code_digest, code_seed, generated_at, expires_at) VALUES ('owner', 'hmac-sha256:00', 's', 0, "
        "9e9);");
    const QByteArray sound = readFile(keyPath);
    // The cases below rely on this length: 40 bytes must be a shortened key, and position 30 must
    // lie inside it.
    ASSERT_EQ(sound.size(), 84);
    struct Case {
        const char *name;
        std::function<void()> damage;
        WebServiceKeyError::Case expected;
    };
    const Case cases[] = {
        {"cut short", [&] { writeFile(keyPath, sound.left(40)); }, WebServiceKeyError::Case::Damaged},
        {"another file's text", [&] { writeFile(keyPath, "my notes\n"); }, WebServiceKeyError::Case::Damaged},
        {"a digit changed to a letter",
            [&] {
                QByteArray changed = sound;
                // Leaves the length at 84, so the damage can be found only by looking at the
                // characters.
                changed[30] = 'z';
                writeFile(keyPath, changed);
            },
            WebServiceKeyError::Case::Damaged},
        {"a folder", [&] { QDir().mkdir(keyPath); }, WebServiceKeyError::Case::Damaged},
    };
    // Stopped before the files are tampered with, so that the services started below are the ones
    // that meet the damage.
    web.service().stop();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a folder or a file. Each of the two calls removes one kind
        // and does nothing to the other, which frees the path for the next damage.
        QDir(keyPath).removeRecursively();
        QFile::remove(keyPath);
        c.damage();
        const QByteArray before = readFile(keyPath);
        // The database is compared as well, because a refused start must not drop the codes that
        // the proper key could still confirm.
        const QByteArray database = readFile(web.databasePath());
        try {
            WebService service({.dataDirectory = web.dataDirectory(), .port = 0, .clock = {}});
            ADD_FAILURE() << "the service started over a damaged key";
        } catch (const WebServiceKeyError &error) {
            EXPECT_EQ(error.errorCase(), c.expected);
            EXPECT_TRUE(error.message().contains(keyPath)) << error.message().toStdString();
        }
        EXPECT_EQ(readFile(keyPath), before);
        EXPECT_EQ(readFile(web.databasePath()), database);
    }
    // Unreadable: only a user the permissions hold back can see it, never root.
    if (::geteuid() != 0) {
        QDir(keyPath).removeRecursively();
        writeFile(keyPath, sound);
        // Leaves the sound key in place but takes away the right to read it, which has to be told
        // apart from a damaged one.
        QFile::setPermissions(keyPath, QFileDevice::WriteOwner);
        try {
            WebService service({.dataDirectory = web.dataDirectory(), .port = 0, .clock = {}});
            ADD_FAILURE() << "the service started over an unreadable key";
        } catch (const WebServiceKeyError &error) {
            EXPECT_EQ(error.errorCase(), WebServiceKeyError::Case::Unreadable);
        }
        QFile::setPermissions(keyPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A key that is gone takes only the codes no key can confirm any more, and a new one is made owner-only.
    QDir(keyPath).removeRecursively();
    QFile::remove(keyPath);
    {
        // Starting is enough to make the key. The block ends the service before its files are
        // read.
        WebService service({.dataDirectory = web.dataDirectory(), .port = 0, .clock = {}});
    }
    const QByteArray made = readFile(keyPath);
    EXPECT_EQ(made.size(), 84);
    // Made afresh, so the old digests could not be confirmed with it; the count of 0 below shows
    // that their row went too.
    EXPECT_NE(made, sound);
    EXPECT_EQ(QFileInfo(keyPath).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    sqlite3 *connection = nullptr;
    ASSERT_EQ(sqlite3_open(web.databasePath().toUtf8().constData(), &connection), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(connection, "SELECT count(*) FROM partner_codes", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 0);
    sqlite3_finalize(statement);
    sqlite3_close(connection);
}

TEST(WebServiceListen, aTakenPortIsReportedWithItsNumber)
{
    RunningWebService web;
    QTemporaryDir other;
    try {
        // Has a data directory of its own, so the port is the only thing the two services compete
        // for.
        WebService second({.dataDirectory = other.path(), .port = web.port(), .clock = {}});
        ADD_FAILURE() << "two services listen on one port";
    } catch (const WebServiceListenError &error) {
        EXPECT_EQ(error.port(), web.port());
    }
}

} // namespace
} // namespace quorvane::testing
