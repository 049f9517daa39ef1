/*
 * Checks which store a process picks for its account session and what is removed when an account
 * is deleted. The AccountWiring tests pass arguments and an environment through
 * decideAccountLaunchMode into makeDefaultAccountSessionStore or ProcessServices, then inspect the
 * store that comes back. The DeletedAccountHandOver fixture seeds entries for two accounts in two
 * separate defaults suites, and its tests run handOverDeletedAccount for account-1 and look at
 * which keys remain, once with one database locked. The last test pins the format of the recap key
 * that the fixture builds on.
 */
#include "account-test-support.h"
#include "account/keychain/quorvane-keychain-account-session-store.h"
#include "account/push-token-defaults.h"
#include "account/user-session-model-support.h"
#include "app-shell/launch/account-launch-mode-decision.h"
#include "app-shell/launch/process-services.h"
#include "app-shell/launch/unit-test-host.h"
#include "focus-runtime/recap/daily-recap-latest-presented-id-key.h"
#include "keychain/in-memory-keychain.h"
#include "keychain/secret-service-keychain.h"
#include "ledger/streak/quorvane-streak-sync-status-store.h"
#include "web-api/hosts/quorvane-hosts.h"

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

const QuorvaneOrigin &productionOrigin()
{
    return QuorvaneHosts::productionAPIOrigin();
}

// Each call wraps a fresh in-memory keychain, so the rows that choose the keychain store leave the
// user's keyring alone.
std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> inMemoryKeychainSessions()
{
    return std::make_shared<QuorvaneKeychainAccountSessionCoordinator>(std::make_shared<InMemoryKeychain>());
}

// The arguments are the same in every row, so the environment alone decides. With HOME=/home/ada,
// the data folder /home/ada/.local/share/ counts as the default despite its trailing slash and
// adds nothing to the service name, while /srv/second becomes the suffix ":/srv/second".
TEST(AccountWiring, testHostsKeepTheSessionInMemory)
{
    const struct {
        const char *name;
        ProcessEnvironment environment;
        QStringList arguments;
        bool isInMemory;
        // Left empty in the in-memory row, where it is not compared.
        QString service;
    } cases[] = {
        {"ordinary launch", {}, {u"/usr/bin/quorvane"_s}, false, u"app.quorvane.macos.account-session"_s},
        {"unit-test host", {{u"QUORVANE_UNIT_TEST_HOST"_s, u"1"_s}}, {u"/usr/bin/quorvane"_s}, true, {}},
        {"unit-test host off", {{u"QUORVANE_UNIT_TEST_HOST"_s, u"0"_s}}, {u"/usr/bin/quorvane"_s}, false,
            u"app.quorvane.macos.account-session"_s},
        {"the default data folder named",
            {{u"HOME"_s, u"/home/ada"_s}, {u"XDG_DATA_HOME"_s, u"/home/ada/.local/share/"_s}}, {u"/usr/bin/quorvane"_s},
            false, u"app.quorvane.macos.account-session"_s},
        {"a data folder of its own", {{u"HOME"_s, u"/home/ada"_s}, {u"XDG_DATA_HOME"_s, u"/srv/second"_s}},
            {u"/usr/bin/quorvane"_s}, false, u"app.quorvane.macos.account-session:/srv/second"_s},
        {"a relative data folder, which the platform ignores",
            {{u"HOME"_s, u"/home/ada"_s}, {u"XDG_DATA_HOME"_s, u"second"_s}}, {u"/usr/bin/quorvane"_s}, false,
            u"app.quorvane.macos.account-session"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto store = makeDefaultAccountSessionStore(decideAccountLaunchMode(c.arguments, c.environment),
            c.environment, productionOrigin(), inMemoryKeychainSessions());
        EXPECT_EQ(dynamic_cast<QuorvaneInMemoryAccountSessionStore *>(store.get()) != nullptr, c.isInMemory);
        // For an in-memory store this cast gives null, so service and account are checked for
        // keychain stores only.
        if (const auto *keychain = dynamic_cast<QuorvaneKeychainAccountSessionStore *>(store.get())) {
            EXPECT_EQ(keychain->service(), c.service);
            // The account name does not vary with the data folder; the service name alone keeps
            // the items apart.
            EXPECT_EQ(keychain->account(), u"default"_s);
        }
    }
}

TEST(AccountWiring, appsWithTheirOwnDataFoldersKeepTheirOwnSessionsInOneKeyring)
{
    // The item of the default data folder is the user's own: only the test command's throwaway keyring may be used.
    if (!isTestKeyringRequired())
        GTEST_SKIP() << "needs the private keyring of scripts/with-test-keyring.sh, as the test command runs it";
    QUORVANE_REQUIRE_SECRET_SERVICE();
    const QTemporaryDir first;
    const QTemporaryDir second;
    // Both stores share one coordinator and so one keyring. Only the service name derived from the
    // data folder can separate their items.
    const auto keyring
        = std::make_shared<QuorvaneKeychainAccountSessionCoordinator>(std::make_shared<SecretServiceKeychain>());
    // Only XDG_DATA_HOME differs between the two calls; HOME is the real home directory in both.
    const auto storeFor = [&](const QString &dataHome) {
        return makeDefaultAccountSessionStore(
            {}, {{u"HOME"_s, QDir::homePath()}, {u"XDG_DATA_HOME"_s, dataHome}}, productionOrigin(), keyring);
    };
    const auto firstStore = storeFor(first.path());
    const auto secondStore = storeFor(second.path());

    QuorvaneAccountSessionSnapshot signedIn;
    signedIn.cookieHeader = u"quorvane_session=first"_s;
    signedIn.installationID = u"6F1C2B8E-4A5D-4E37-9A0B-3C2D1E0F9A8B"_s;
    signedIn.accountID = u"account-1"_s;
    awaitTask(firstStore->save(signedIn));
    // A store with nothing saved under its own service loads a default-built snapshot, even though
    // the first store's session is already in the keyring.
    EXPECT_EQ(awaitTask(secondStore->load()), QuorvaneAccountSessionSnapshot {});

    // The second app's sign-out, as a new installation's reconciliation does it, leaves the first one signed in.
    awaitTask(secondStore->clear());
    EXPECT_EQ(awaitTask(firstStore->load()), signedIn);
    // Takes the item written above out of the keyring again.
    awaitTask(firstStore->clear());
}

TEST(AccountWiring, everySharedServiceUsesTheProcesssOneStore)
{
    ProcessServices process;
    const AppServices services = process.services();
    // Unlike the table above, this uses the real environment. The test itself only compares the
    // identity and type of the shared stores and reads no session from them.
    const ProcessEnvironment environment = currentProcessEnvironment();
    const AccountLaunchMode mode = decideAccountLaunchMode({u"quorvane"_s}, environment);
    const QuorvaneAccountService first = makeSharedAccountService(
        productionOrigin(), {}, services.accountSessionStore(productionOrigin(), mode, environment));
    const QuorvaneAccountService second = makeSharedAccountService(
        productionOrigin(), {}, services.accountSessionStore(productionOrigin(), mode, environment));
    EXPECT_EQ(first.sessionStore(), second.sessionStore());
    // Another process's services keep their own session.
    ProcessServices another;
    EXPECT_NE(another.services().accountSessionStore(productionOrigin(), mode, environment), first.sessionStore());
    // The API client has to hold the very same store, or its requests would not use the session
    // that the service saves.
    EXPECT_EQ(first.apiClient().sessionStore(), first.sessionStore());
    EXPECT_TRUE(dynamic_cast<QuorvaneCachedAccountSessionStore *>(first.sessionStore().get()));

    // The preview service has a store of its own that starts empty, and its token service answers
    // a request for an identity token with an API error.
    const QuorvaneAccountService preview = makePreviewAccountService(productionOrigin());
    EXPECT_NE(preview.sessionStore(), first.sessionStore());
    EXPECT_TRUE(awaitTask(preview.sessionStore()->load()).isEmpty());
    const auto refused
        = awaitFailure<QuorvaneAPIError>(preview.tokenService()->identityToken(QuorvaneAccountProvider::Apple, {}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), u"provider_binding_missing"_s);
}

/// Records what the hand-over asked of the runtime, in order.
class RecordingRuntime final : public DeletedAccountRuntime {
public:
    void suspendMonitoringSignedOut() override { calls.append(u"suspend"_s); }
    void reloadAccountData(const QString &accountID) override { calls.append(u"reload "_s + accountID); }

    // Holds one entry per call, such as "suspend" or "reload account-1", so one list comparison
    // checks both the order and the account passed.
    QStringList calls;
};

// Seeds the same entries for two accounts, so a removal that reaches too far shows up in
// account-2. The recap key lives in m_runtime; the streak status lives in m_standard.
class DeletedAccountHandOver : public ::testing::Test {
protected:
    DeletedAccountHandOver()
    {
        for (const QString &account : {u"account-1"_s, u"account-2"_s}) {
            // The key is optional because an empty account ID has none; these IDs are not empty,
            // so it can be dereferenced.
            m_runtime.defaults().set(
                *dailyRecapLatestPresentedIDKey(account, m_runtime.defaults()), DefaultsValue::string(u"recap-7"_s));
            QuorvaneStreakSyncStatusStore::recordSync(Date::fromUnixSeconds(1.0e9), account, m_standard.defaults());
        }
        // The push token and the pending challenge are stored under keys without an account ID, so
        // there is one of each, and deleting account-1 is expected to remove both.
        m_standard.defaults().set(pushTokenDefaultsKey.toString(), DefaultsValue::string(u"ab12"_s));
        m_standard.defaults().set(
            pendingControlChallengeDefaultsKey.toString(), DefaultsValue::string(u"CHALLENGE001"_s));
    }

    // Asks with the same defaults that the hand-over receives, because building the key also
    // removes the old shared key from the defaults it is given.
    [[nodiscard]] QString recapKey(const QString &account)
    {
        return *dailyRecapLatestPresentedIDKey(account, m_runtime.defaults());
    }

    // Kept apart from m_standard so that a test can lock this database while the other stays
    // writable.
    TemporaryDefaults m_runtime;
    TemporaryDefaults m_standard;
    RecordingRuntime m_runtimeDouble;
};

TEST_F(DeletedAccountHandOver, idlesTheRuntimeAndRemovesOnlyTheAccountsKeys)
{
    const DeletedAccountCleanup cleanup
        = handOverDeletedAccount(u"account-1"_s, m_runtimeDouble, m_runtime.defaults(), m_standard.defaults());
    EXPECT_TRUE(cleanup.isComplete());
    // The order counts: monitoring is suspended before the account's data is reloaded.
    EXPECT_EQ(m_runtimeDouble.calls, (QStringList {u"suspend"_s, u"reload account-1"_s}));
    EXPECT_FALSE(m_runtime.defaults().contains(recapKey(u"account-1"_s)));
    EXPECT_FALSE(m_standard.defaults().contains(QuorvaneStreakSyncStatusStore::key(u"account-1"_s)));
    EXPECT_FALSE(m_standard.defaults().contains(pushTokenDefaultsKey.toString()));
    EXPECT_FALSE(m_standard.defaults().contains(pendingControlChallengeDefaultsKey.toString()));
    EXPECT_TRUE(m_runtime.defaults().contains(recapKey(u"account-2"_s)));
    EXPECT_TRUE(m_standard.defaults().contains(QuorvaneStreakSyncStatusStore::key(u"account-2"_s)));
}

TEST_F(DeletedAccountHandOver, reportsWhatItCouldNotRemove)
{
    // Built before the lock is taken, since building a key may itself write to this database.
    const QString key = recapKey(u"account-1"_s);
    // Another program holds the runtime's defaults database locked, so its removal fails after the busy wait.
    sqlite3 *blocker = nullptr;
    ASSERT_EQ(sqlite3_open(m_runtime.defaults().filePath().toUtf8().constData(), &blocker), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once instead of at the first write, so another connection
    // cannot write until the rollback.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const DeletedAccountCleanup cleanup
        = handOverDeletedAccount(u"account-1"_s, m_runtimeDouble, m_runtime.defaults(), m_standard.defaults());
    // The lock has to go before the checks below read the same database.
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    EXPECT_FALSE(cleanup.isComplete());
    // The report names the exact key, and the next check confirms that the entry is really still
    // there.
    EXPECT_TRUE(cleanup.keysNotRemoved.contains(key));
    EXPECT_TRUE(m_runtime.defaults().contains(key));
    // The rest of the clean-up still ran.
    EXPECT_FALSE(m_standard.defaults().contains(pushTokenDefaultsKey.toString()));
    EXPECT_FALSE(m_standard.defaults().contains(QuorvaneStreakSyncStatusStore::key(u"account-1"_s)));
}

// The key ends in the Base64 form of the account ID's UTF-8 bytes. For "usr_é" these are 75 73 72
// 5F C3 A9: the first three give "dXNy" and the last three "X8Op". The old shared key disappears
// as a side effect of asking for the new one.
TEST(DailyRecapKey, isScopedToTheAccountAndRetiresTheSharedKey)
{
    TemporaryDefaults defaults;
    defaults.defaults().set(legacyDailyRecapLatestPresentedIDKey.toString(), DefaultsValue::string(u"recap-1"_s));
    EXPECT_EQ(dailyRecapLatestPresentedIDKey(u"usr_é"_s, defaults.defaults()),
        u"quorvane.macos.daily-recap.latest-presented-id.account.dXNyX8Op"_s);
    EXPECT_FALSE(defaults.defaults().contains(legacyDailyRecapLatestPresentedIDKey.toString()));
    // An empty account ID gives no key at all, so nothing can be stored under a key that belongs
    // to nobody.
    EXPECT_EQ(dailyRecapLatestPresentedIDKey(QString(), defaults.defaults()), std::nullopt);
}

} // namespace
} // namespace quorvane::testing
