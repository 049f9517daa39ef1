/*
 * Tests the store that keeps a session as one JSON item in the keychain, mostly on an in-memory
 * keychain and at the end on the Secret Service. Store objects are light handles; those sharing a
 * coordinator line up for turns, and a conditional save does its reading and writing within one
 * turn. Several tests therefore start tasks side by side and check their order, what a failure
 * does to the next in line, and how the line is emptied when no one holds the tasks any more. The
 * final pair runs a child process without a reachable keyring and checks that nothing was written
 * to disk instead.
 */
#include "account-test-support.h"
#include "account/keychain/quorvane-account-session-namespace.h"
#include "account/keychain/quorvane-keychain-account-session-error.h"
#include "account/keychain/quorvane-keychain-account-session-store.h"
#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "keychain/in-memory-keychain.h"
#include "qt-printers.h"
#include "web-api/hosts/quorvane-hosts.h"

#include <QDir>
#include <QDirIterator>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

const QString service = u"app.quorvane.tests.account-session"_s;

QuorvaneAccountSessionSnapshot signedInWithCookie(const QString &cookie = u"quorvane_session=abc"_s)
{
    QuorvaneAccountSessionSnapshot snapshot;
    snapshot.cookieHeader = cookie;
    snapshot.installationID = u"6F1C2B8E-4A5D-4E37-9A0B-3C2D1E0F9A8B"_s;
    snapshot.accountID = u"account-1"_s;
    snapshot.cachedAccount = accountNamed(u"account-1"_s);
    // A date with a fraction, to show that saving does not round to whole seconds. One half is
    // exact in binary, so comparing with == is sound.
    snapshot.cachedAccount->createdAt = Date {789'000'000.5};
    return snapshot;
}

// Fixes the error type and gives one result type for tasks of different kinds, so failures of
// load(), save() and saveIfCurrent() fit in one list.
template <class T> std::optional<QuorvaneKeychainAccountSessionError> keychainFailure(QCoro::Task<T> task)
{
    return awaitFailure<QuorvaneKeychainAccountSessionError>(std::move(task));
}

TEST(QuorvaneAccountSessionNamespace, namesOneItemPerApiOrigin)
{
    // Production has a fixed name; another origin gets "origin:" followed by its text.
    EXPECT_EQ(QuorvaneAccountSessionNamespace::keychainAccount(QuorvaneHosts::productionAPIOrigin()), u"default"_s);
    EXPECT_EQ(QuorvaneAccountSessionNamespace::keychainAccount(QuorvaneHosts::stagingAPIOrigin()),
        u"origin:"_s + QuorvaneHosts::stagingAPIOrigin().absoluteString());
    // The trailing slash is not part of the name, so an address written with or without it leads
    // to the same item.
    EXPECT_EQ(QuorvaneAccountSessionNamespace::keychainAccount(QuorvaneOrigin(u"http://127.0.0.1:8080/"_s)),
        u"origin:http://127.0.0.1:8080"_s);
}

class KeychainAccountSessionStore : public ::testing::Test {
protected:
    // Gives a new store at each call, but with the shared coordinator, so two of them wait for
    // each other. Without an explicit account the item name is derived from the origin.
    QuorvaneKeychainAccountSessionStore store(const QuorvaneOrigin &origin = QuorvaneHosts::productionAPIOrigin())
    {
        return QuorvaneKeychainAccountSessionStore(service, std::nullopt, origin, m_coordinator);
    }

    // The raw bytes in the keychain, read past the store and its JSON decoding.
    [[nodiscard]] std::optional<QByteArray> item(const QString &account = u"default"_s) const
    {
        return m_keychain->item(service, account);
    }

    // Declared before the coordinator, which is built from it: members are initialised in the
    // order of their declaration.
    std::shared_ptr<InMemoryKeychain> m_keychain = std::make_shared<InMemoryKeychain>();
    std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> m_coordinator
        = std::make_shared<QuorvaneKeychainAccountSessionCoordinator>(m_keychain);
};

TEST_F(KeychainAccountSessionStore, withoutAnItem)
{
    QuorvaneKeychainAccountSessionStore sessions = store();
    EXPECT_EQ(awaitTask(sessions.load()), QuorvaneAccountSessionSnapshot {});
    // Clearing where there is no item must not be an error.
    awaitTask(sessions.clear());
    // A missing item equals an empty snapshot, which is how a first sign-in can use a conditional
    // save.
    EXPECT_TRUE(awaitTask(sessions.saveIfCurrent(signedInWithCookie(), QuorvaneAccountSessionSnapshot {})));
    EXPECT_EQ(awaitTask(sessions.load()), signedInWithCookie());
}

TEST_F(KeychainAccountSessionStore, keepsTheSnapshotAsJsonWithDatesInSecondsSince2001)
{
    QuorvaneKeychainAccountSessionStore sessions = store();
    awaitTask(sessions.save(signedInWithCookie(u"a=1"_s)));
    // Saving again replaces the item instead of adding a second one, hence the count of 1 below.
    awaitTask(sessions.save(signedInWithCookie()));
    EXPECT_EQ(m_keychain->itemCount(), 1u);
    const Json stored = parseJson(item()->toStdString());
    EXPECT_EQ(stored.at("cookieHeader"), "quorvane_session=abc");
    EXPECT_EQ(stored.at("cachedAccount").at("createdAt"), 789'000'000.5);
    EXPECT_EQ(awaitTask(sessions.load()), signedInWithCookie());
}

TEST_F(KeychainAccountSessionStore, aSnapshotWithoutCookieOrInstallationDeletesTheItem)
{
    QuorvaneKeychainAccountSessionStore sessions = store();
    awaitTask(sessions.save(signedInWithCookie()));
    QuorvaneAccountSessionSnapshot accountOnly = signedInWithCookie();
    accountOnly.cookieHeader.reset();
    // An empty ID counts as none. With the cookie gone too, the account data left in the snapshot
    // is not worth an item.
    accountOnly.installationID = u""_s;
    awaitTask(sessions.save(accountOnly));
    EXPECT_EQ(item(), std::nullopt);
    EXPECT_EQ(awaitTask(sessions.load()), QuorvaneAccountSessionSnapshot {});
}

TEST_F(KeychainAccountSessionStore, aStaleExpectationLeavesTheItemAsItWas)
{
    QuorvaneKeychainAccountSessionStore sessions = store();
    awaitTask(sessions.save(signedInWithCookie()));
    // Kept as bytes, so the check below would notice a rewrite that merely decodes to the same
    // session.
    const std::optional<QByteArray> before = item();
    EXPECT_FALSE(
        awaitTask(sessions.saveIfCurrent(QuorvaneAccountSessionSnapshot {}, signedInWithCookie(u"a=stale"_s))));
    EXPECT_EQ(item(), before);
}

TEST_F(KeychainAccountSessionStore, originsKeepSeparateSessions)
{
    QuorvaneKeychainAccountSessionStore production = store();
    // Same service name and same coordinator; the account name derived from the origin is what
    // separates the two.
    QuorvaneKeychainAccountSessionStore staging = store(QuorvaneHosts::stagingAPIOrigin());
    awaitTask(production.save(signedInWithCookie(u"a=production"_s)));
    awaitTask(staging.save(signedInWithCookie(u"a=staging"_s)));
    EXPECT_EQ(awaitTask(production.load()).cookieHeader, u"a=production"_s);
    EXPECT_EQ(awaitTask(staging.load()).cookieHeader, u"a=staging"_s);
    EXPECT_EQ(staging.account(), QuorvaneAccountSessionNamespace::keychainAccount(QuorvaneHosts::stagingAPIOrigin()));
}

TEST_F(KeychainAccountSessionStore, unreadableItemFailsReadsButNotWrites)
{
    m_keychain->setItem(service, u"default"_s, "not json");
    QuorvaneKeychainAccountSessionStore sessions = store();
    EXPECT_TRUE(awaitFailure<DecodingError>(sessions.load()));
    // A conditional save has to read the item to compare it, so it fails like a load and leaves
    // the bytes alone.
    EXPECT_TRUE(awaitFailure<DecodingError>(sessions.saveIfCurrent(signedInWithCookie(), {})));
    EXPECT_EQ(item(), QByteArray("not json"));
    // A plain save does not depend on the old content, which makes it the way out of an unreadable
    // item.
    awaitTask(sessions.save(signedInWithCookie()));
    EXPECT_EQ(awaitTask(sessions.load()), signedInWithCookie());
}

TEST_F(KeychainAccountSessionStore, keychainFailuresCarryTheirStatus)
{
    QuorvaneKeychainAccountSessionStore sessions = store();
    // Stays set until it is replaced, so the four operations below meet the same failure.
    m_keychain->setFailure(KeychainError(KeychainError::Case::AccessDenied, 4, u"locked"_s));
    const auto failures = {keychainFailure(sessions.load()), keychainFailure(sessions.save(signedInWithCookie())),
        keychainFailure(sessions.saveIfCurrent(signedInWithCookie(), {})), keychainFailure(sessions.clear())};
    for (const auto &failure : failures) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->errorCase(), QuorvaneKeychainAccountSessionError::Case::UnhandledStatus);
        EXPECT_EQ(failure->status(), 4);
        // Errors are equal whichever operation raised them: the operation is not part of the
        // error.
        EXPECT_EQ(*failure, *failures.begin());
        EXPECT_EQ(failure->code(), u"keychain_access_denied"_s);
    }
    // A different keychain error must not compare equal, or the check in the loop would prove
    // nothing.
    EXPECT_FALSE(*failures.begin()
        == QuorvaneKeychainAccountSessionError::unhandledStatus(KeychainError(KeychainError::Case::Failed, 7)));
    EXPECT_EQ(item(), std::nullopt);
}

TEST_F(KeychainAccountSessionStore, aMissingKeyringIsExplainedToTheUser)
{
    m_keychain->setFailure(KeychainError(KeychainError::Case::ServiceUnavailable, 5));
    const auto failure = keychainFailure(store().save(signedInWithCookie()));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isKeychainUnavailable());
    const QString sentence = QuorvaneUserFacingErrorCopy::message(
        *failure, QuorvaneErrorOperation::signIn(QuorvaneAccountProvider::Google));
    // The user reads the error's own text, not a general sentence about a failed Google sign-in.
    EXPECT_EQ(sentence, failure->message());
    EXPECT_TRUE(sentence.contains(u"keyring"_s));
}

TEST_F(KeychainAccountSessionStore, conditionalSavesAreAtomicAgainstEachOther)
{
    QuorvaneKeychainAccountSessionStore first = store();
    QuorvaneKeychainAccountSessionStore second = store();
    // Both saves expect an empty store and start before either result is fetched. The first writes
    // a=first in its turn; the second compares only after that and is refused. If reading and
    // writing were separate turns, both could succeed and one session would be lost.
    AwaitedTask<bool> firstSave(first.saveIfCurrent(signedInWithCookie(u"a=first"_s), {}));
    AwaitedTask<bool> secondSave(second.saveIfCurrent(signedInWithCookie(u"a=second"_s), {}));
    // Third in line, so it sees the outcome of both saves.
    AwaitedTask<QuorvaneAccountSessionSnapshot> laterLoad(first.load());
    EXPECT_TRUE(firstSave.result());
    EXPECT_FALSE(secondSave.result());
    EXPECT_EQ(laterLoad.result().cookieHeader, u"a=first"_s);
    EXPECT_EQ(awaitTask(second.load()).cookieHeader, u"a=first"_s);
}

TEST_F(KeychainAccountSessionStore, aFailedTurnPassesTheTurnOn)
{
    QuorvaneKeychainAccountSessionStore sessions = store();
    m_keychain->setFailure(KeychainError(KeychainError::Case::Failed, 7));
    // The load starts at once and meets the failure right away, so lifting the failure on the next
    // line helps only the save behind it.
    AwaitedTask<QuorvaneAccountSessionSnapshot> failing(sessions.load());
    m_keychain->setFailure(std::nullopt);
    AwaitedTask<void> next(sessions.save(signedInWithCookie()));
    EXPECT_THROW(failing.result(), QuorvaneKeychainAccountSessionError);
    // Would not come to an end if the failed load kept its turn.
    next.result();
    EXPECT_EQ(awaitTask(sessions.load()), signedInWithCookie());
}

/// Saves and then loads, and counts itself ended; the way a job that no one holds any more goes on to its end.
QCoro::Task<> saveThenLoad(
    QuorvaneKeychainAccountSessionStore sessions, QuorvaneAccountSessionSnapshot snapshot, std::shared_ptr<int> ended)
{
    // Store, snapshot and counter are parameters by value, so the coroutine frame owns them and
    // they last after the caller's block has ended.
    co_await sessions.save(std::move(snapshot));
    co_await sessions.load();
    // Reached only when both steps succeeded, so the count also rules out a task that ended with
    // an exception.
    ++*ended;
}

// At quit the jobs waiting on the keyring have lost their owners; only the keyring's answer, and each turn passed on
// after it, lets them end and free what they hold.
TEST_F(KeychainAccountSessionStore, finishingRunsEveryTurnInLineToItsEndOnceNoOneHoldsTheJobs)
{
    const auto ended = std::make_shared<int>(0);
    {
        // The task objects go at the end of the block, but the coroutines do not end with them:
        // they stay suspended until their turns are answered.
        QCoro::Task<> first = saveThenLoad(store(), signedInWithCookie(u"a=first"_s), ended);
        QCoro::Task<> second = saveThenLoad(store(), signedInWithCookie(u"a=second"_s), ended);
    }
    EXPECT_TRUE(m_coordinator->isBusy());
    // The time is an upper limit against hanging; the call returns once the line is empty.
    EXPECT_TRUE(m_coordinator->finishTurns(std::chrono::seconds(30)));
    EXPECT_FALSE(m_coordinator->isBusy());
    // Two saves and two loads have run: finishing covers turns that are asked for while it is
    // under way.
    EXPECT_EQ(*ended, 2);
    // The second save was asked for after the first, so its value is the one that stays.
    EXPECT_EQ(awaitTask(store().load()).cookieHeader, u"a=second"_s);
    // Nothing under way: finishing returns at once, even with no time left.
    EXPECT_TRUE(m_coordinator->finishTurns(std::chrono::milliseconds(0)));
}

TEST(SecretServiceAccountSessionStore, keepsTheSessionInTheRealKeyring)
{
    QUORVANE_REQUIRE_SECRET_SERVICE();
    const auto coordinator
        = std::make_shared<QuorvaneKeychainAccountSessionCoordinator>(std::make_shared<SecretServiceKeychain>());
    // A random service name keeps the test away from real sessions and from items of other runs.
    QuorvaneKeychainAccountSessionStore sessions(
        u"app.quorvane.tests."_s + QUuid::createUuid().toString(QUuid::WithoutBraces), u"default"_s, coordinator);

    EXPECT_EQ(awaitTask(sessions.load()), QuorvaneAccountSessionSnapshot {});
    EXPECT_TRUE(awaitTask(sessions.saveIfCurrent(signedInWithCookie(), {})));
    EXPECT_EQ(awaitTask(sessions.load()), signedInWithCookie());
    // The same empty expectation that held two lines up fails now that an item exists.
    EXPECT_FALSE(awaitTask(sessions.saveIfCurrent(signedInWithCookie(u"a=late"_s), {})));
    awaitTask(sessions.save(signedInWithCookie(u"a=updated"_s)));
    EXPECT_EQ(awaitTask(sessions.load()).cookieHeader, u"a=updated"_s);
    awaitTask(sessions.clear());
    // The second call meets no item and must pass quietly, as with the in-memory keychain.
    awaitTask(sessions.clear());
    EXPECT_EQ(awaitTask(sessions.load()), QuorvaneAccountSessionSnapshot {});
}

TEST(SecretServiceAccountSessionStore, withoutASecretServiceNothingIsKeptAnywhere)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points at a socket that does not exist. The values are handed to a child process so that
    // they are in place before it first looks for the bus.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + home.filePath(u"no-bus"_s));
    // Home and the XDG directories lie below the temporary directory, so a fallback that writes a
    // file there would be found by the search below.
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
    // Without a display, D-Bus cannot find a session bus by way of X11.
    environment.remove(u"DISPLAY"_s);
    // The name has to match the test below. Its DISABLED_ prefix keeps it out of ordinary runs,
    // where a keyring may well be present; 0 means that the child passed.
    EXPECT_EQ(runChildTest(u"SecretServiceAccountSessionStoreChild.DISABLED_failsWithoutAKeyring"_s, environment), 0);

    QStringList files;
    // Hidden files and subdirectories are included, since configuration and key files are often
    // kept that way.
    for (QDirIterator entries(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         entries.hasNext();)
        files.append(entries.next());
    EXPECT_EQ(files, QStringList {}) << "a secret may have been written to disk";
}

TEST(SecretServiceAccountSessionStoreChild, DISABLED_failsWithoutAKeyring)
{
    QuorvaneKeychainAccountSessionStore sessions(service, u"default"_s,
        std::make_shared<QuorvaneKeychainAccountSessionCoordinator>(std::make_shared<SecretServiceKeychain>()));
    // Reading has to fail just like writing: an empty session from load() would pass for a
    // signed-out user.
    for (const auto &failure :
        {keychainFailure(sessions.save(signedInWithCookie())), keychainFailure(sessions.load())}) {
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->isKeychainUnavailable()) << failure->code().toStdString();
        EXPECT_EQ(failure->code(), u"keychain_unavailable"_s);
    }
}

} // namespace
} // namespace quorvane::testing
