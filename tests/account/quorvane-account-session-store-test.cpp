/*
 * Tests the stores that hold a session locally and the decision whether a stored session may stay
 * after a launch. Two wrapper stores pass calls on to an in-memory store and add counters, a
 * failure or a delay, which lets the tests see when the caching store goes to the store beneath
 * it. Reconciliation compares version and fingerprint markers in the user defaults with the
 * running version 2.0 and fingerprint-b, then keeps the session or cuts it down to its
 * installation ID. It runs over a table of cases first, then on defaults rebuilt after file
 * damage. Sessions are seeded through inner, so the seeding does not show in the counters.
 */
#include "account-test-support.h"
#include "account/session/quorvane-cached-account-session-store.h"
#include "defaults-damage.h"
#include "qt-printers.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

// Version and fingerprint of the last reconciled launch. Reconciliation compares them with the
// running ones and then overwrites them.
const QString versionKey = u"quorvane.macos.installation.version.v1"_s;
const QString fingerprintKey = u"quorvane.macos.installation.fingerprint.v1"_s;
// Holds the version that an announced update is going to bring. It serves one launch:
// reconciliation removes it when it is given this key.
const QString expectedVersionKey = u"quorvane.macos.installation.expected-update-version.v1"_s;
const QString storedID = u"6F1C2B8E-4A5D-4E37-9A0B-3C2D1E0F9A8B"_s;

// Passing nullopt gives a session without an installation ID; passing another ID gives a snapshot
// that differs in that field alone.
QuorvaneAccountSessionSnapshot signedIn(std::optional<QString> installationID = storedID)
{
    QuorvaneAccountSessionSnapshot snapshot;
    snapshot.cookieHeader = u"quorvane_session=abc"_s;
    snapshot.installationID = std::move(installationID);
    snapshot.accountID = u"account-1"_s;
    snapshot.cachedAccount = accountNamed(u"account-1"_s);
    return snapshot;
}

/// Counts the calls that reach the wrapped store.
class CountingSessionStore final : public QuorvaneAccountSessionStore {
public:
    [[nodiscard]] QCoro::Task<QuorvaneAccountSessionSnapshot> load() override
    {
        // Counts before the failure check, so a failed attempt is counted too.
        ++loads;
        // This is no coroutine, so the exception leaves the call itself rather than the returned
        // task. A coroutine that awaits load() sees no difference.
        if (failsLoad)
            throw std::runtime_error("the keychain is locked");
        return inner.load();
    }
    [[nodiscard]] QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot) override
    {
        ++saves;
        return inner.save(std::move(snapshot));
    }
    // Passed on uncounted, so the numbers in the caching test are those of plain loads.
    [[nodiscard]] QCoro::Task<bool> saveIfCurrent(
        QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected) override
    {
        return inner.saveIfCurrent(std::move(replacement), std::move(expected));
    }
    [[nodiscard]] QCoro::Task<> clear() override { return inner.clear(); }

    // Open to the tests, which seed and inspect it without touching the counters.
    QuorvaneInMemoryAccountSessionStore inner;
    int loads = 0;
    int saves = 0;
    bool failsLoad = false;
};

/// Answers loads on a later turn, so a write can finish while a load is still out.
class SlowLoadingSessionStore final : public QuorvaneAccountSessionStore {
public:
    [[nodiscard]] QCoro::Task<QuorvaneAccountSessionSnapshot> load() override
    {
        // Taken before the wait: a save that finishes in between does not alter the answer, which
        // is then out of date. The caching test depends on this.
        const QuorvaneAccountSessionSnapshot before = inner.snapshot();
        co_await NextTurn {};
        co_return before;
    }
    [[nodiscard]] QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot) override
    {
        return inner.save(std::move(snapshot));
    }
    [[nodiscard]] QCoro::Task<> clear() override { return inner.clear(); }

    QuorvaneInMemoryAccountSessionStore inner;
};

TEST(QuorvaneInMemoryAccountSessionStore, conditionalSaveComparesWithTheStoredSnapshot)
{
    QuorvaneInMemoryAccountSessionStore store(signedIn());
    // The expected snapshot differs in the installation ID only, and that is enough to refuse: the
    // whole snapshot is compared, not just cookie or account.
    EXPECT_FALSE(awaitTask(store.saveIfCurrent(QuorvaneAccountSessionSnapshot {}, signedIn(u"OTHER"_s))));
    EXPECT_EQ(store.snapshot(), signedIn());
    EXPECT_TRUE(awaitTask(store.saveIfCurrent(QuorvaneAccountSessionSnapshot {}, signedIn())));
    EXPECT_EQ(store.snapshot(), QuorvaneAccountSessionSnapshot {});
}

TEST(QuorvaneCachedAccountSessionStore, readsTheWrappedStoreOnlyWhenItMust)
{
    const auto wrapped = std::make_shared<CountingSessionStore>();
    awaitTask(wrapped->inner.save(signedIn()));
    // Nothing is read on construction; the first load() fills the cache, so the three loads below
    // cost one read.
    QuorvaneCachedAccountSessionStore cached(wrapped);

    for (int load = 0; load < 3; ++load)
        EXPECT_EQ(awaitTask(cached.load()), signedIn());
    EXPECT_EQ(cached.cachedSnapshot(), signedIn());
    EXPECT_EQ(wrapped->loads, 1);

    // The cache then knows that the store is empty. "Known to be empty" is a cached state of its
    // own, so the next load needs no read and the count stays at 1.
    awaitTask(cached.clear());
    EXPECT_EQ(awaitTask(cached.load()), QuorvaneAccountSessionSnapshot {});
    EXPECT_EQ(wrapped->loads, 1);

    // The cached empty snapshot is what the store really holds, so the save succeeds and its
    // replacement becomes the cached value.
    EXPECT_TRUE(awaitTask(cached.saveIfCurrent(signedIn(), QuorvaneAccountSessionSnapshot {})));
    EXPECT_EQ(cached.cachedSnapshot(), signedIn());
    // A refused save is a sign that someone else may have written, so the cache is dropped. The
    // load after it has to read again, which makes the second read.
    EXPECT_FALSE(awaitTask(cached.saveIfCurrent(QuorvaneAccountSessionSnapshot {}, signedIn(u"OTHER"_s))));
    EXPECT_EQ(cached.cachedSnapshot(), std::nullopt);
    EXPECT_EQ(awaitTask(cached.load()), signedIn());
    EXPECT_EQ(wrapped->loads, 2);
}

TEST(QuorvaneCachedAccountSessionStore, aFailedLoadLeavesTheCacheAsItWas)
{
    const auto wrapped = std::make_shared<CountingSessionStore>();
    wrapped->failsLoad = true;
    QuorvaneCachedAccountSessionStore cached(wrapped);
    EXPECT_THROW(awaitTask(cached.load()), std::runtime_error);
    // nullopt means that nothing is cached. Caching an empty snapshot here would make a locked
    // keychain look like a signed-out user.
    EXPECT_EQ(cached.cachedSnapshot(), std::nullopt);
}

TEST(QuorvaneCachedAccountSessionStore, aLoadOvertakenByAWriteDoesNotCacheTheOlderSnapshot)
{
    const auto wrapped = std::make_shared<SlowLoadingSessionStore>();
    awaitTask(wrapped->inner.save(signedIn()));
    QuorvaneCachedAccountSessionStore cached(wrapped);

    // The task starts at once and has already taken its copy of the signed-in session when the
    // save below begins.
    AwaitedTask<QuorvaneAccountSessionSnapshot> load(cached.load());
    awaitTask(cached.save(QuorvaneAccountSessionSnapshot {}));
    // The caller of the overtaken load still gets the older session; what matters is that this
    // value does not replace the newer one in the cache.
    EXPECT_EQ(load.result(), signedIn());
    EXPECT_EQ(cached.cachedSnapshot(), QuorvaneAccountSessionSnapshot {});
    EXPECT_EQ(awaitTask(cached.load()), QuorvaneAccountSessionSnapshot {});
}

struct ReconcileCase {
    // Also becomes the name of the generated test, so it has to be unique and made of letters,
    // digits and underscores.
    const char *name;
    std::optional<QString> storedVersion;
    std::optional<QString> storedFingerprint;
    std::optional<QString> storedExpectedVersion;
    // When false, reconciliation is not told about the expected version, so a stored one can
    // neither excuse a change nor be removed.
    bool passesExpectedVersionKey;
    std::optional<QuorvaneAccountSessionSnapshot> stored;
    /// Nothing when the store must not be touched.
    std::optional<QuorvaneAccountSessionSnapshot> expected;
    // The new ID is random, so the test checks its form and then puts storedID in its place to
    // compare the rest with expected.
    bool expectsNewID;
    // True when a session was dropped. A new ID alone does not count: the first launch creates one
    // and still gives false.
    bool result;
};

// What remains of a dropped session. In the cases where it had an ID, that ID is kept, even though
// the fingerprint changed.
QuorvaneAccountSessionSnapshot onlyID(std::optional<QString> installationID = storedID)
{
    QuorvaneAccountSessionSnapshot snapshot;
    snapshot.installationID = std::move(installationID);
    return snapshot;
}

class InstallationReconciliation : public ::testing::TestWithParam<ReconcileCase> { };

// The two cases without markers but with a session part ways on its ID: with an ID the session is
// dropped, without one it is kept and gets a new ID.
TEST_P(InstallationReconciliation, decidesWhetherTheStoredSessionBelongsToThisInstallation)
{
    const ReconcileCase &c = GetParam();
    TemporaryDefaults temporary;
    UserDefaults &defaults = temporary.defaults();
    // Leaves the key out when there is no value, since a missing marker is a case of its own.
    const auto setMarker = [&](const QString &key, const std::optional<QString> &value) {
        if (value)
            defaults.set(key, DefaultsValue::string(*value));
    };
    setMarker(versionKey, c.storedVersion);
    setMarker(fingerprintKey, c.storedFingerprint);
    setMarker(expectedVersionKey, c.storedExpectedVersion);
    const auto store = std::make_shared<CountingSessionStore>();
    if (c.stored)
        awaitTask(store->inner.save(*c.stored));

    // The running version and fingerprint are the same for the whole table; a case varies only
    // what an earlier launch left behind.
    const bool result = awaitTask(store->reconcileInstallation(defaults, versionKey, fingerprintKey,
        c.passesExpectedVersionKey ? std::optional(expectedVersionKey) : std::nullopt, u"2.0"_s, u"fingerprint-b"_s));

    EXPECT_EQ(result, c.result);
    // Both markers end up at the running values whatever was decided, so the next launch compares
    // with this one.
    EXPECT_EQ(defaults.string(versionKey), u"2.0"_s);
    EXPECT_EQ(defaults.string(fingerprintKey), u"fingerprint-b"_s);
    // The announcement survives only where its key was held back and a value had been stored, as
    // in update_check_without_expected_key.
    EXPECT_EQ(defaults.contains(expectedVersionKey), !c.passesExpectedVersionKey && c.storedExpectedVersion);
    // An unchanged fingerprint or an accepted update is settled from the markers alone, without a
    // load or a save.
    if (!c.expected) {
        EXPECT_EQ(store->loads + store->saves, 0);
        return;
    }
    QuorvaneAccountSessionSnapshot stored = store->inner.snapshot();
    if (c.expectsNewID) {
        ASSERT_TRUE(stored.installationID);
        EXPECT_NE(stored.installationID, storedID);
        EXPECT_EQ(parseUuid(*stored.installationID).has_value(), true);
        // The text must be upper case, the same form as storedID.
        EXPECT_EQ(*stored.installationID, stored.installationID->toUpper());
        stored.installationID = storedID;
    }
    EXPECT_EQ(stored, *c.expected);
}

INSTANTIATE_TEST_SUITE_P(Markers, InstallationReconciliation,
    ::testing::Values(ReconcileCase {"first_launch", std::nullopt, std::nullopt, std::nullopt, true, std::nullopt,
                          onlyID(), true, false},
        ReconcileCase {"same_fingerprint", u"1.0"_s, u"fingerprint-b"_s, std::nullopt, true, signedIn(), std::nullopt,
            false, false},
        ReconcileCase {
            "announced_update", u"1.0"_s, u"fingerprint-a"_s, u"2.0"_s, true, signedIn(), std::nullopt, false, false},
        ReconcileCase {"update_without_announcement", u"1.0"_s, u"fingerprint-a"_s, std::nullopt, true, signedIn(),
            std::nullopt, false, false},
        ReconcileCase {"update_announcing_another_version", u"1.0"_s, u"fingerprint-a"_s, u"3.0"_s, true, signedIn(),
            onlyID(), false, true},
        ReconcileCase {"update_check_without_expected_key", u"1.0"_s, u"fingerprint-a"_s, u"2.0"_s, false, signedIn(),
            onlyID(), false, true},
        ReconcileCase {"fingerprint_changed_same_version", u"2.0"_s, u"fingerprint-a"_s, std::nullopt, true, signedIn(),
            onlyID(), false, true},
        ReconcileCase {"markers_missing_session_present", std::nullopt, std::nullopt, std::nullopt, true, signedIn(),
            onlyID(), false, true},
        ReconcileCase {"session_without_id_kept", std::nullopt, std::nullopt, std::nullopt, true,
            signedIn(std::nullopt), signedIn(), true, false},
        ReconcileCase {"session_without_id_after_a_new_fingerprint", u"2.0"_s, u"fingerprint-a"_s, std::nullopt, true,
            signedIn(std::nullopt), onlyID(), true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(InstallationReconciliationFailure, aFailedLoadLeavesTheMarkers)
{
    TemporaryDefaults temporary;
    UserDefaults &defaults = temporary.defaults();
    defaults.set(versionKey, DefaultsValue::string(u"1.0"_s));
    const auto store = std::make_shared<CountingSessionStore>();
    // The fingerprint marker is missing, so reconciliation has to load the session, and that load
    // fails.
    store->failsLoad = true;
    EXPECT_THROW(awaitTask(store->reconcileInstallation(
                     defaults, versionKey, fingerprintKey, expectedVersionKey, u"2.0"_s, u"fingerprint-b"_s)),
        std::runtime_error);
    // Markers may be written only after the store has been dealt with. Otherwise the next launch
    // would find a matching fingerprint and skip the session that was never examined.
    EXPECT_EQ(defaults.string(versionKey), u"1.0"_s);
    EXPECT_FALSE(defaults.contains(fingerprintKey));
}

TEST(InstallationReconciliationAfterRecovery, aStoreRecoveredFromDamageKeepsTheSession)
{
    for (const DefaultsDamage &kind : defaultsDamages()) {
        SCOPED_TRACE(kind.name);
        const QTemporaryDir directory;
        const QString path = directory.path() + u"/standard.sqlite3"_s;
        {
            // The block closes this store before the file is damaged, so that no open connection
            // works on the file meanwhile.
            UserDefaults installed(u"standard"_s, directory.path());
            installed.set(versionKey, DefaultsValue::string(u"2.0"_s));
            installed.set(fingerprintKey, DefaultsValue::string(u"fingerprint-b"_s));
            // Makes the file far larger than the two short markers would.
            installed.set(u"weight"_s, DefaultsValue::data(QByteArray(20000, 'x')));
            ASSERT_TRUE(installed.synchronize());
        }
        kind.apply(path);
        try {
            // Built only for the exception its constructor has to throw.
            static_cast<void>(UserDefaults(u"standard"_s, directory.path()));
            ADD_FAILURE() << "the damaged store opened";
            continue;
        } catch (const UserDefaultsError &error) {
            ASSERT_EQ(error.errorCase(), UserDefaultsError::Case::CorruptDatabase);
        }
        // Moves the damaged file to keptPath, so the store opened next starts afresh, without the
        // markers.
        const QString kept = UserDefaults::setAsideDamagedFile(u"standard"_s, directory.path(), Date {8.0e8}).keptPath;
        UserDefaults recovered(u"standard"_s, directory.path());
        const auto store = std::make_shared<CountingSessionStore>();
        awaitTask(store->inner.save(signedIn()));

        // Missing markers beside a session that has an ID would normally drop it, as in
        // markers_missing_session_present. The note left by the recovery makes the difference
        // here.
        EXPECT_FALSE(awaitTask(store->reconcileInstallation(
            recovered, versionKey, fingerprintKey, expectedVersionKey, u"2.0"_s, u"fingerprint-b"_s)));

        EXPECT_EQ(store->inner.snapshot(), signedIn());
        EXPECT_EQ(recovered.string(versionKey), u"2.0"_s);
        EXPECT_EQ(recovered.string(fingerprintKey), u"fingerprint-b"_s);
        // The note excuses missing markers once. If it stayed, a later loss of the markers would
        // be excused as well.
        EXPECT_FALSE(recovered.contains(UserDefaults::recoveredFromDamagedFileKey.toString()));
        EXPECT_TRUE(QFileInfo::exists(kept));

        // The launch after it is an ordinary one.
        EXPECT_FALSE(awaitTask(store->reconcileInstallation(
            recovered, versionKey, fingerprintKey, expectedVersionKey, u"2.0"_s, u"fingerprint-b"_s)));
        // This time the session is kept because the markers written above match, not because of
        // the note.
        EXPECT_EQ(store->inner.snapshot(), signedIn());
    }
}

// The counterpart to the recovery test: the same missing markers and the same session, but without
// the note the session is dropped.
TEST(InstallationReconciliationAfterRecovery, anEmptyStoreWithoutTheNoteIsStillANewInstallation)
{
    TemporaryDefaults temporary;
    const auto store = std::make_shared<CountingSessionStore>();
    awaitTask(store->inner.save(signedIn()));
    EXPECT_TRUE(awaitTask(store->reconcileInstallation(
        temporary.defaults(), versionKey, fingerprintKey, expectedVersionKey, u"2.0"_s, u"fingerprint-b"_s)));
    EXPECT_FALSE(store->inner.snapshot().cookieHeader);
}

} // namespace
} // namespace quorvane::testing
