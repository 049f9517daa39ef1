#include "running-web-service.h"

#include "social/web-leaderboards.h"
#include "web-api/web-service-database.h"
#include "web-api/web-service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

QString databaseIn(const QTemporaryDir &directory)
{
    return QDir(directory.path()).filePath(QLatin1StringView(WebService::databaseFileName));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void runSQL(const QString &path, const char *sql)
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
        std::function<void(const QString &)> prepare;
        WebServiceDatabaseError::Case expected;
    };
    const Case cases[] = {
        {"text", [](const QString &path) { writeFile(path, "these are my notes, not a database\n"); },
            WebServiceDatabaseError::Case::Corrupt},
        {"another program's database",
            [](const QString &path) {
                runSQL(path, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('x');");
            },
            WebServiceDatabaseError::Case::Corrupt},
        {"a newer service's database", [](const QString &path) { runSQL(path, "PRAGMA user_version = 99;"); },
            WebServiceDatabaseError::Case::NewerSchema},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir directory;
        const QString path = databaseIn(directory);
        c.prepare(path);
        const QByteArray before = readFile(path);
        try {
            WebService service({.dataDirectory = directory.path(), .port = 0, .clock = {}});
            ADD_FAILURE() << "the service opened it";
        } catch (const WebServiceDatabaseError &error) {
            EXPECT_EQ(error.errorCase(), c.expected);
            EXPECT_FALSE(error.message().isEmpty());
        }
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

    runSQL(web.databasePath(), "INSERT INTO accounts (id, name, created_at) VALUES ('kept', 'Kept', 0);");
    web.restart();
    sqlite3 *connection = nullptr;
    ASSERT_EQ(sqlite3_open(web.databasePath().toUtf8().constData(), &connection), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(connection, "SELECT name FROM accounts WHERE id = 'kept'", -1, &statement, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "Kept");
    sqlite3_finalize(statement);
    sqlite3_close(connection);
}

TEST(WebServiceDatabase, leaderboardStatementsReadTheTablesThroughIndexes)
{
    QTemporaryDir directory;
    WebServiceDatabase database(databaseIn(directory));
    // A table read row by row without an index; CTEs and subqueries of a few rows may be scanned.
    static const QRegularExpression tableScan(u"^SCAN (accounts|xp_projections|streaks|connections)\\b(?!.*INDEX)"_s);
    for (const std::string &sql : WebLeaderboards::statements()) {
        SCOPED_TRACE(sql);
        const QStringList plan = database.transaction([&](WebServiceDatabase &open) {
            auto explained = open.prepare("EXPLAIN QUERY PLAN " + sql);
            QStringList details;
            while (explained.step())
                details.append(explained.text(3));
            return details;
        });
        const QString shown = plan.join(u'\n');
        EXPECT_TRUE(shown.contains(u"INDEX"_s)) << shown.toStdString();
        for (const QString &detail : plan)
            EXPECT_FALSE(tableScan.match(detail).hasMatch()) << shown.toStdString();
    }
}

TEST(WebServiceListen, aTakenPortIsReportedWithItsNumber)
{
    RunningWebService web;
    QTemporaryDir other;
    try {
        WebService second({.dataDirectory = other.path(), .port = web.port(), .clock = {}});
        ADD_FAILURE() << "two services listen on one port";
    } catch (const WebServiceListenError &error) {
        EXPECT_EQ(error.port(), web.port());
    }
}

} // namespace
} // namespace quorvane::testing
