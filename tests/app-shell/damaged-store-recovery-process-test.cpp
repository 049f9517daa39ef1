#include "quorvane-instance.h"

#include "../account/account-test-support.h"
#include "focus-runtime-test-support.h"
#include "signed-in-launch-state.h"

#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "browser-monitoring/browsers/supported-browser.h"
#include "focus-runtime/runtime/store/focus-runtime-store.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "chromium-page.h"
#include "defaults-damage.h"
#include "defaults/user-defaults.h"
#include "foundation/json-coding.h"
#include "headless-chromium.h"
#include "temporary-home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using app_process::runEventLoopUntil;

const QUuid blockingControlID = testing_support::uuid(u"5E0C4D1A-7B2F-4E39-9A6C-3D8B1F2E4A75");

/// Unlike the defaults, which include Safari too, so that a launch that reset them shows.
RuntimeSettings seededSettings()
{
    return {.isMonitoringEnabled = true, .includedBrowserIDs = {bundleIdentifier(SupportedBrowser::GoogleChrome)}};
}

/// A control over localhost, in force all day, that asks for a wait before any time there.
Control blockingControl()
{
    return testing_support::control(
        blockingControlID, {u"localhost"_s}, testing_support::someTime(60, 1, 5), testing_support::now);
}

/// The blocked page one of the tabs shows, as the app sends tabs to the website at `websiteOrigin`.
std::optional<QuorvaneInterruptionPayload> blockedPageIn(const QStringList &tabURLs, const QString &websiteOrigin)
{
    const BlockedPageURLSources sources {.websiteOrigin = websiteOrigin};
    for (const QString &url : tabURLs) {
        if (auto payload = BlockedPageURLs::decodePayload(sources, QUrl(url)))
            return payload;
    }
    return std::nullopt;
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
// of the account is cleared, the backup keeps what it held, and the recovered control sends a tab on its site in
// the user's browser to the blocked page.
TEST(DamagedStoreRecovery, aSignedInUserStaysSignedInAndTheBackedUpControlsHold)
{
    if (!isTestKeyringRequired())
        GTEST_SKIP() << "needs the private keyring of scripts/with-test-keyring.sh, as the test command runs it";
    QUORVANE_REQUIRE_SECRET_SERVICE();
    QUORVANE_REQUIRE_HEADLESS_CHROMIUM();

    FakeWebApiServer server;
    TemporaryHome home;
    const app_process::PrivateRuntimeDirectory runtimeDirectory;
    const SignedInLaunchState signedIn(home, server);
    const QString defaultsDirectory = home.dataPath() + u"/quorvane/defaults"_s;
    const QString storePath = defaultsDirectory + u"/standard.sqlite3"_s;
    {
        UserDefaults standard(u"standard"_s, defaultsDirectory);
        FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
        snapshot.controls = {blockingControl()};
        snapshot.settings = seededSettings();
        // The signed-in account's own: the launch keeps a snapshot's account data only for the account it names.
        snapshot.ownerUserID = signedIn.session().accountID;
        standard.set(FocusRuntimeStore::snapshotKey.toString(),
            DefaultsValue::data(QByteArray::fromStdString(snapshot.toJson().dump())));
    }
    // The fake server stands in for the website too: the blocked page's address names it.
    const QString websiteOrigin = QString::fromStdString(server.origin());
    const auto launch = [&] {
        auto app = std::make_unique<app_process::QuorvaneInstance>(home, runtimeDirectory.path());
        app->environment().insert(u"QUORVANE_API_ORIGIN"_s, websiteOrigin);
        app->environment().insert(u"QUORVANE_WEBSITE_ORIGIN"_s, websiteOrigin);
        // A port of its own for the blocked page's endpoint, beside another copy of the suite.
        app->environment().insert(u"QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE"_s, u"0"_s);
        app->start();
        return app;
    };
    {
        // The first launch ends while its first request after signing in is still unanswered: quitting ends that
        // request and everything waiting for it, and leaves nothing behind for the leak checker to report.
        server.holdRequests("GET", "/api/v1/social/dashboard");
        const auto app = launch();
        ASSERT_TRUE(app->waitForOutput(u"session_status_changed status=signedIn"_s)) << app->output().toStdString();
        ASSERT_TRUE(runEventLoopUntil([&] { return server.heldRequestCount() > 0; })) << app->output().toStdString();
        app->sendSignal(SIGTERM);
        ASSERT_EQ(app->waitForExit(), 0) << app->output().toStdString();
        server.releaseHeldRequests();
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

    // The user's browser, started by this test so that the app it starts sees it, with a tab on the control's site.
    HeadlessChromium chromium;
    const QString site = u"http://localhost:%1/watch"_s.arg(server.port());
    ChromiumPage tab(chromium.port(), chromium.openTab(QUrl(site)));
    const auto tabURLs = [&] { return chromium.tabURLs().value_or(QStringList {}); };

    for (const DefaultsDamage &kind : defaultsDamages()) {
        SCOPED_TRACE(kind.name);
        for (const QString &entry : QDir(defaultsDirectory).entryList(QDir::Files))
            QFile::remove(defaultsDirectory + u'/' + entry);
        replaceFileWith(storePath, pristineBytes);
        kind.apply(storePath);
        // Back on the site, from the blocked page of the launch before.
        tab.call("Page.navigate", {{"url", site.toStdString()}});
        ASSERT_TRUE(runEventLoopUntil([&] { return tabURLs().contains(site); })) << tabURLs().join(u' ').toStdString();

        const auto app = launch();
        ASSERT_TRUE(app->waitForOutput(u"session_status_changed status=signedIn"_s)) << app->output().toStdString();
        // A damaged log beside a sound file costs the log alone: the file keeps its rows, the snapshot among them.
        EXPECT_TRUE(
            app->output().contains(kind.isFileSoundWithoutLog ? u"defaults_log_set_aside suite=standard"_s
                                                              : u"defaults_database_set_aside suite=standard"_s))
            << app->output().toStdString();
        EXPECT_EQ(app->output().contains(u"snapshot_adopted source=iCloudBackup"_s), !kind.isFileSoundWithoutLog)
            << app->output().toStdString();
        std::optional<QuorvaneInterruptionPayload> blocked;
        EXPECT_TRUE(runEventLoopUntil([&] {
            blocked = blockedPageIn(tabURLs(), websiteOrigin);
            return blocked.has_value();
        })) << tabURLs().join(u' ').toStdString()
            << "\n"
            << app->output().toStdString();
        if (blocked) {
            EXPECT_EQ(blocked->controlID, blockingControlID);
            EXPECT_EQ(blocked->returnURL, QUrl(site));
        }
        app->sendSignal(SIGTERM);
        ASSERT_EQ(app->waitForExit(), 0) << app->output().toStdString();
        EXPECT_FALSE(app->output().contains(u"account_data_cleared"_s)) << app->output().toStdString();
        EXPECT_FALSE(app->output().contains(u"session_status_changed status=signedOut"_s))
            << app->output().toStdString();

        const std::optional<FocusRuntimeSnapshot> recovered = storedSnapshot(defaultsDirectory);
        ASSERT_TRUE(recovered);
        EXPECT_TRUE(recovered->settings == seededSettings());
        EXPECT_EQ(recovered->controls, QList<Control> {blockingControl()});
        EXPECT_EQ(QDir(defaultsDirectory).entryList({u"standard.damaged-*.sqlite3"_s}, QDir::Files).size(),
            kind.isFileSoundWithoutLog ? 0 : 1);
        if (kind.isFileSoundWithoutLog) {
            EXPECT_EQ(QDir(defaultsDirectory).entryList({u"standard.damaged-*.sqlite3-wal"_s}, QDir::Files).size(), 1);
        }
    }
}

} // namespace
} // namespace quorvane::testing
