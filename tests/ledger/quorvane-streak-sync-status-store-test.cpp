/*
 * Checks the record of when the streak was last synced with the server and the status text made
 * from it. recordSync stores a date in the user defaults, under a key per account or an unscoped
 * one, and statusText reads it back and words its age against a given time. Each fixture test
 * works on defaults in its own temporary directory.
 */
#include "ledger/streak/quorvane-streak-sync-status-store.h"

#include "qt-printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

using SyncStatusStore = QuorvaneStreakSyncStatusStore;

const Date now {800000000.0};

class StreakSyncStatusStoreTest : public ::testing::Test {
protected:
    // Must be declared before the defaults, which take its path when they are constructed; it is
    // also destroyed after them.
    QTemporaryDir m_directory;
    UserDefaults m_defaults {u"streak-sync-test"_s, m_directory.path()};
};

} // namespace

TEST(QuorvaneStreakSyncStatusStore, ageTextSteps)
{
    // Ages are cut down to a whole unit, never rounded up: 3599 s is 59.98 minutes and reads
    // "59m", and 86399 s still reads "23h".
    const struct {
        double seconds;
        const char *text;
    } cases[] = {{0, "just now"}, {59.9, "just now"}, {60, "1m"}, {3599, "59m"}, {3600, "1h"}, {86399, "23h"},
        {86400, "1d"}, {172800, "2d"}, {-3600, "just now"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        // Subtracting a negative age puts the sync an hour into the future.
        EXPECT_EQ(SyncStatusStore::relativeAge(now.addingSeconds(-c.seconds), now), QString::fromLatin1(c.text));
    }
}

TEST_F(StreakSyncStatusStoreTest, statusFollowsTheAccountsOwnEntry)
{
    EXPECT_EQ(SyncStatusStore::statusText(now, u"user-1"_s, m_defaults), u"Streak not synced with server yet"_s);

    SyncStatusStore::recordSync(now.addingSeconds(-3 * 3600), u"user-1"_s, m_defaults);
    EXPECT_EQ(SyncStatusStore::statusText(now, u"user-1"_s, m_defaults), u"Streak synced with server 3h ago"_s);
    // Pins the stored key itself, since a changed key would lose the dates already saved.
    EXPECT_EQ(m_defaults.date(u"quorvane.streak.last-server-sync-at.v2.user-1"_s), now.addingSeconds(-3 * 3600));
    EXPECT_EQ(SyncStatusStore::statusText(now, u"user-2"_s, m_defaults), u"Streak not synced with server yet"_s);

    // A sync date ahead of the clock reads as just now, with no "ago".
    SyncStatusStore::recordSync(now.addingSeconds(3600), u"user-1"_s, m_defaults);
    EXPECT_EQ(SyncStatusStore::statusText(now, u"user-1"_s, m_defaults), u"Streak synced with server just now"_s);

    SyncStatusStore::clearSync(u"user-1"_s, m_defaults);
    EXPECT_EQ(SyncStatusStore::statusText(now, u"user-1"_s, m_defaults), u"Streak not synced with server yet"_s);
}

TEST_F(StreakSyncStatusStoreTest, unscopedEntryIsSeparateFromEveryAccount)
{
    SyncStatusStore::recordSync(now.addingSeconds(-120), std::nullopt, m_defaults);
    // Without an account the key has no suffix.
    EXPECT_EQ(m_defaults.keys(), QStringList {u"quorvane.streak.last-server-sync-at"_s});
    EXPECT_EQ(SyncStatusStore::statusText(now, std::nullopt, m_defaults), u"Streak synced with server 2m ago"_s);
    EXPECT_EQ(SyncStatusStore::statusText(now, u"user-1"_s, m_defaults), u"Streak not synced with server yet"_s);

    SyncStatusStore::recordSync(now, u"user-1"_s, m_defaults);
    SyncStatusStore::clearSync(u"user-1"_s, m_defaults);
    // Clearing without an account does nothing, so the date recorded two minutes before now is
    // still there below.
    SyncStatusStore::clearSync(std::nullopt, m_defaults);
    EXPECT_EQ(SyncStatusStore::lastSyncDate(std::nullopt, m_defaults), now.addingSeconds(-120));
}

TEST_F(StreakSyncStatusStoreTest, aForeignValueReadsAsNoDateAndIsLeftAlone)
{
    const QString key = SyncStatusStore::key(u"user-1"_s);
    m_defaults.set(key, DefaultsValue::string(u"yesterday"_s));
    EXPECT_EQ(SyncStatusStore::lastSyncDate(u"user-1"_s, m_defaults), std::nullopt);
    EXPECT_EQ(SyncStatusStore::statusText(now, u"user-1"_s, m_defaults), u"Streak not synced with server yet"_s);
    // Reading must not remove or overwrite a value of another type.
    EXPECT_EQ(m_defaults.string(key), u"yesterday"_s);
}
