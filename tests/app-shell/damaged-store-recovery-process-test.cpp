#include "quorvane-instance.h"

#include "../account/account-test-support.h"
#include "signed-in-launch-state.h"

#include "focus-runtime/runtime/focus-runtime-store.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "defaults-damage.h"
#include "defaults/user-defaults.h"
#include "foundation/json-coding.h"
#include "temporary-home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

RuntimeSettings seededSettings()
{
    return {.isMonitoringEnabled = false, .includedBrowserIDs = {bundleIdentifier(SupportedBrowser::Brave)}};
}

std::optional<FocusRuntimeSnapshot> storedSnapshot(const QString &defaultsDirectory)
{
    UserDefaults standard(u"standard"_s, defaultsDirectory);
    const std::optional<QByteArray> data = standard.data(FocusRuntimeStore::snapshotKey.toString());
    if (!data)
        return std::nullopt;
    return FocusRuntimeSnapshot::fromJson(parseJson(data->toStdString()));
}

// A signed-in user's defaults file is found damaged at launch, in each of the ways a file gets damaged. The launch
// sets the file aside, takes the controls and settings back from the backup and keeps the user signed in: nothing
// of the account is cleared and the backup keeps what it held.
TEST(DamagedStoreRecovery, aSignedInUserStaysSignedInAndKeepsTheBackedUpData)
{
    if (!isTestKeyringRequired())
        GTEST_SKIP() << "needs the private keyring of scripts/with-test-keyring.sh, as the test command runs it";
    QUORVANE_REQUIRE_SECRET_SERVICE();

    FakeWebApiServer server;
    TemporaryHome home;
    const app_process::PrivateRuntimeDirectory runtimeDirectory;
    const SignedInLaunchState signedIn(home, server);
    const QString defaultsDirectory = home.dataPath() + u"/quorvane/defaults"_s;
    const QString storePath = defaultsDirectory + u"/standard.sqlite3"_s;
    {
        UserDefaults standard(u"standard"_s, defaultsDirectory);
        FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
        snapshot.settings = seededSettings();
        standard.set(FocusRuntimeStore::snapshotKey.toString(),
            DefaultsValue::data(QByteArray::fromStdString(snapshot.toJson().dump())));
    }
    const auto launch = [&] {
        auto app = std::make_unique<app_process::QuorvaneInstance>(home, runtimeDirectory.path());
        app->environment().insert(u"QUORVANE_API_ORIGIN"_s, QString::fromStdString(server.origin()));
        // Each launch ends while the signed-in app's first requests may still be on their way; the tasks waiting
        // for them are never resumed at exit, and the leak checker would report what they hold. What this test
        // looks at is the store and the session, not the exit.
        app->environment().insert(u"LSAN_OPTIONS"_s, u"detect_leaks=0"_s);
        app->start();
        return app;
    };
    {
        const auto app = launch();
        ASSERT_TRUE(app->waitForOutput(u"session_status_changed status=signedIn"_s)) << app->output().toStdString();
        app->sendSignal(SIGTERM);
        ASSERT_EQ(app->waitForExit(), 0) << app->output().toStdString();
    }
    // What every case starts from: the store as the signed-in app left it, its log folded in, and its backup.
    ASSERT_TRUE(UserDefaults(u"standard"_s, defaultsDirectory).synchronize());
    QFile pristine(storePath);
    ASSERT_TRUE(pristine.open(QIODevice::ReadOnly));
    const QByteArray pristineBytes = pristine.readAll();
    pristine.close();
    ASSERT_GT(pristineBytes.size(), 8192);
    const QString backupDirectory = home.dataPath() + u"/quorvane/cloud-documents"_s;
    ASSERT_FALSE(QDir(backupDirectory).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));

    for (const DefaultsDamage &kind : defaultsDamages()) {
        SCOPED_TRACE(kind.name);
        for (const QString &entry : QDir(defaultsDirectory).entryList(QDir::Files))
            QFile::remove(defaultsDirectory + u'/' + entry);
        replaceFileWith(storePath, pristineBytes);
        kind.apply(storePath);

        const auto app = launch();
        ASSERT_TRUE(app->waitForOutput(u"session_status_changed status=signedIn"_s)) << app->output().toStdString();
        EXPECT_TRUE(app->output().contains(u"defaults_database_set_aside suite=standard"_s))
            << app->output().toStdString();
        EXPECT_TRUE(app->output().contains(u"snapshot_adopted source=iCloudBackup"_s)) << app->output().toStdString();
        app->sendSignal(SIGTERM);
        ASSERT_EQ(app->waitForExit(), 0) << app->output().toStdString();
        EXPECT_FALSE(app->output().contains(u"account_data_cleared"_s)) << app->output().toStdString();
        EXPECT_FALSE(app->output().contains(u"session_status_changed status=signedOut"_s))
            << app->output().toStdString();

        const std::optional<FocusRuntimeSnapshot> recovered = storedSnapshot(defaultsDirectory);
        ASSERT_TRUE(recovered);
        EXPECT_TRUE(recovered->settings == seededSettings());
        EXPECT_EQ(QDir(defaultsDirectory).entryList({u"standard.damaged-*.sqlite3"_s}, QDir::Files).size(), 1);
    }
}

} // namespace
} // namespace quorvane::testing
