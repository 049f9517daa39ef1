/*
 * Damages a real suite on disk in each of the ways defaultsDamages() lists, runs
 * setAsideDamagedStandardDefaults over it and checks what is left. The first test reopens the
 * suite and reads the notification built from the result; the second passes in an opening function
 * of its own and counts its calls. Both write the suite in an inner scope, so that it is closed
 * before its file is damaged.
 */
#include "app-shell/launch/damaged-defaults-recovery.h"

#include "defaults-damage.h"
#include "defaults/user-defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

// The standard suite found damaged at launch, in each of the ways a file gets damaged: what the launch keeps, where
// the damaged part goes, and what the notification tells the user about it.
TEST(DamagedDefaultsRecovery, aSoundFileKeepsItsRowsAndTheNotificationSaysWhatWasKept)
{
    for (const DefaultsDamage &kind : defaultsDamages()) {
        SCOPED_TRACE(kind.name);
        const QTemporaryDir directory;
        const QString path = directory.path() + u"/standard.sqlite3"_s;
        {
            UserDefaults standard(u"standard"_s, directory.path());
            standard.set(u"pending-challenge"_s, DefaultsValue::string(u"C-1234"_s));
            // The large value makes the file much bigger than the one short string would, so the
            // damage has more than a single small row to land in.
            standard.set(u"weight"_s, DefaultsValue::data(QByteArray(20000, 'x')));
            ASSERT_TRUE(standard.synchronize());
        }
        kind.apply(path);

        const std::optional<UserDefaults::DamagedFileSetAside> setAside
            = setAsideDamagedStandardDefaults(directory.path(), Date {8.0e8});
        ASSERT_TRUE(setAside);
        // A file that is sound without its log stays in place and only the log moves, so the kept
        // path ends in -wal and C-1234 can still be read. Otherwise the whole file moves and the
        // reopened suite has no such key.
        EXPECT_EQ(setAside->hasKeptFile, kind.isFileSoundWithoutLog);
        EXPECT_TRUE(QFileInfo::exists(setAside->keptPath));
        EXPECT_EQ(setAside->keptPath.endsWith(u"-wal"_s), kind.isFileSoundWithoutLog)
            << setAside->keptPath.toStdString();
        const UserDefaults recovered(u"standard"_s, directory.path());
        EXPECT_EQ(recovered.string(u"pending-challenge"_s),
            kind.isFileSoundWithoutLog ? std::optional(u"C-1234"_s) : std::nullopt);

        const DesktopNotification notice = damagedDefaultsNotification(*setAside);
        EXPECT_EQ(notice.title, u"Quorvane\u2019s saved data was damaged"_s);
        EXPECT_TRUE(notice.body.contains(QDir::toNativeSeparators(setAside->keptPath))) << notice.body.toStdString();
        // Each damage gets one of the two explanations and not the other: lost log changes when
        // the file was kept, the backup when it was not.
        EXPECT_EQ(notice.body.contains(u"log of its latest changes"_s), kind.isFileSoundWithoutLog)
            << notice.body.toStdString();
        EXPECT_EQ(notice.body.contains(u"come back from the latest backup"_s), !kind.isFileSoundWithoutLog)
            << notice.body.toStdString();

        // The next launch finds the suite sound.
        EXPECT_EQ(setAsideDamagedStandardDefaults(directory.path(), Date {8.1e8}), std::nullopt);
    }
}

// The check is the opening the launch keeps: a sound suite is opened once, and a damaged one leaves nothing opened
// over the damaged file, so the next opening is of what the recovery left.
TEST(DamagedDefaultsRecovery, theLaunchGoesOnWithTheOpeningThatFoundTheSuiteSound)
{
    struct Case {
        std::string name;
        std::function<void(const QString &path)> damage;
    };
    // An empty function marks the sound case: it tests false below, so nothing is damaged.
    std::vector<Case> cases {{"sound", nullptr}};
    for (const DefaultsDamage &kind : defaultsDamages())
        cases.push_back({std::string("damaged: ") + kind.name, kind.apply});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir directory;
        {
            UserDefaults standard(u"standard"_s, directory.path());
            standard.set(u"pending-challenge"_s, DefaultsValue::string(u"C-1234"_s));
            standard.set(u"weight"_s, DefaultsValue::data(QByteArray(20000, 'x')));
            ASSERT_TRUE(standard.synchronize());
        }
        if (c.damage)
            c.damage(directory.path() + u"/standard.sqlite3"_s);
        std::optional<UserDefaults> opened;
        int openings = 0;
        const auto open = [&] {
            ++openings;
            opened.emplace(u"standard"_s, directory.path());
        };

        const std::optional<UserDefaults::DamagedFileSetAside> setAside
            = setAsideDamagedStandardDefaults(open, directory.path(), Date {8.0e8});
        // Counted before the test calls open itself further down, so this covers the launch's
        // check alone.
        EXPECT_EQ(openings, 1);
        if (!c.damage) {
            EXPECT_EQ(setAside, std::nullopt);
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->string(u"pending-challenge"_s), u"C-1234"_s);
            continue;
        }
        ASSERT_TRUE(setAside);
        // The opening was counted, yet the optional is empty: the constructor threw, and emplace
        // then leaves no value behind.
        EXPECT_FALSE(opened);
        open();
        ASSERT_TRUE(opened);
        // The recovered suite itself records where the damaged part went, whether that was the log
        // or the whole file.
        EXPECT_EQ(opened->string(UserDefaults::recoveredFromDamagedFileKey.toString()), setAside->keptPath);
    }
}

} // namespace
} // namespace quorvane::testing
