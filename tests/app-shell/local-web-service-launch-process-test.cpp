#include "quorvane-instance.h"

#include "../account/account-test-support.h"
#include "focus-runtime-test-support.h"
#include "signed-in-launch-state.h"

#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "browser-monitoring/browsers/supported-browser.h"
#include "focus-runtime/runtime/store/focus-runtime-store.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"
#include "web-api/client/quorvane-account-api-client.h"
#include "web-api/models/quorvane-desktop-auth-redeem-request.h"
#include "web-api/models/quorvane-desktop-auth-start-data.h"
#include "web-api/models/quorvane-desktop-auth-start-request.h"
#include "web-api/session/quorvane-desktop-auth-redeem-data.h"

#include "chromium-page.h"
#include "defaults/user-defaults.h"
#include "foundation/json-coding.h"
#include "headless-chromium.h"
#include "loopback/loopback-port-owner.h"
#include "reserved-loopback-port.h"
#include "temporary-home.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrlQuery>

#include <httplib.h>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using app_process::runEventLoopUntil;

const QUuid blockingControlID = testing_support::uuid(u"9B3E1F60-2C4A-4D7E-8F15-6A0C2B9D3E48");

/// The data folder the service uses by default for a user with that data home, where the app's start of it looks.
QString serviceDataDirectory(const TemporaryHome &home)
{
    return home.dataPath() + u"/quorvane/web"_s;
}

/// Whether `quorvane-web` answers on the port as itself.
bool answersAsService(quint16 port)
{
    httplib::Client client("127.0.0.1", port);
    const httplib::Result result = client.Get("/api/v1/service");
    return result && result->status == 200 && result->body.find(R"("service":"quorvane-web")") != std::string::npos;
}

/// Signs a new account in through the service's own pages, as the desktop sign-in does in a browser, with the
/// service running as this test's child on the user's data; the session it hands out. The service is stopped again,
/// so that the app finds nobody on the port.
QuorvaneAccountSessionSnapshot signInThroughTheService(const TemporaryHome &home, quint16 port)
{
    QProcess service;
    service.setProcessChannelMode(QProcess::MergedChannels);
    service.start(QStringLiteral(QUORVANE_TEST_WEB_SERVICE),
        {u"--port=%1"_s.arg(port), u"--data-dir="_s + serviceDataDirectory(home)});
    QByteArray output;
    QObject::connect(&service, &QProcess::readyRead, [&] { output += service.readAll(); });
    EXPECT_TRUE(runEventLoopUntil([&] { return output.contains("quorvane-web listens on"); })) << output.data();

    httplib::Client api("127.0.0.1", port);
    const QuorvaneDesktopAuthStartRequest start {
        .provider = QuorvaneAccountProvider::Google, .operation = QuorvaneDesktopAuthOperation::SignIn};
    const httplib::Result started = api.Post("/api/v1/account/desktop-auth/start",
        dumpJson(QuorvaneAccountAPIClient::encoder().encodeToJson(start)), "application/json");
    QuorvaneAccountSessionSnapshot session;
    if (!started || started->status != 200) {
        ADD_FAILURE() << "the sign-in did not start: " << (started ? started->body : "no answer");
    } else {
        const auto data = QuorvaneAccountAPIClient::decodeData<QuorvaneDesktopAuthStartData>(
            QByteArray::fromStdString(started->body));
        const QUrl page(data.authorizationURL);
        const std::string state = data.state.toStdString();
        // The page's form, chosen and filled in as a person does; its answer ends the sign-in.
        httplib::Client browser("127.0.0.1", port);
        const httplib::Result form = browser.Get(page.path().toStdString() + "?state=" + state + "&provider=google");
        EXPECT_TRUE(form && form->status == 200);
        browser.set_follow_location(true);
        const httplib::Result submitted = browser.Post(page.path().toStdString(),
            httplib::Params {{"state", state}, {"provider", "google"}, {"name", "Ilse Marrow"},
                {"email", "ilse@example.com"}, {"action", "continue"}});
        EXPECT_TRUE(submitted && submitted->status == 200);
        const QuorvaneDesktopAuthRedeemRequest redeem {.state = data.state};
        const httplib::Result redeemed = api.Post("/api/v1/account/desktop-auth/redeem",
            dumpJson(QuorvaneAccountAPIClient::encoder().encodeToJson(redeem)), "application/json");
        if (!redeemed || redeemed->status != 200)
            ADD_FAILURE() << "the sign-in was not redeemed: " << (redeemed ? redeemed->body : "no answer");
        else
            session = QuorvaneAccountAPIClient::decodeData<QuorvaneDesktopAuthRedeemData>(
                QByteArray::fromStdString(redeemed->body))
                          .session;
    }
    service.terminate();
    EXPECT_TRUE(runEventLoopUntil([&] { return service.state() == QProcess::NotRunning; }));
    EXPECT_EQ(service.exitCode(), 0) << output.data();
    return session;
}

/// Ends the service that a launch started, found by the process id the launch logged: the test caused it, and
/// nothing of it may outlive the test.
class StartedServiceGuard {
public:
    StartedServiceGuard(const app_process::QuorvaneInstance &app, quint16 port)
        : m_app(app)
        , m_port(port)
    {
    }
    ~StartedServiceGuard()
    {
        static const QRegularExpression started(u"local_web_service_started [^\n]* pid=(\\d+)"_s);
        QRegularExpressionMatchIterator matches = started.globalMatch(m_app.output());
        while (matches.hasNext()) {
            const pid_t process = matches.next().captured(1).toInt();
            if (process > 0)
                ::kill(process, SIGTERM);
        }
        EXPECT_TRUE(runEventLoopUntil([this] { return !LoopbackPortOwner::ofListener(m_port); }))
            << "the service the launch started still listens on " << m_port;
    }
    StartedServiceGuard(const StartedServiceGuard &) = delete;
    StartedServiceGuard &operator=(const StartedServiceGuard &) = delete;

private:
    const app_process::QuorvaneInstance &m_app;
    quint16 m_port;
};

// A signed-in user's app starts with the local service's origins, as the autostart entry, the desktop entry and a
// link start it, while no service runs: the launch starts the service in a session of its own, logging to the
// user's state folder, and the user stays signed in against it. A tab on a blocked site lands on the service's
// blocked page, whose unlock path shows, and the service keeps running once the app has quit.
TEST(LocalWebServiceLaunch, aLaunchWithNoServiceRunningBringsItUpForTheBlockedPageAndTheAccount)
{
    if (!isTestKeyringRequired())
        GTEST_SKIP() << "needs the private keyring of scripts/with-test-keyring.sh, as the test command runs it";
    QUORVANE_REQUIRE_SECRET_SERVICE();
    QUORVANE_REQUIRE_HEADLESS_CHROMIUM();

    TemporaryHome home;
    const app_process::PrivateRuntimeDirectory runtimeDirectory;
    const ReservedLoopbackPort servicePort;
    const QString serviceOrigin = u"http://127.0.0.1:%1"_s.arg(servicePort.port());
    const QuorvaneAccountSessionSnapshot session = signInThroughTheService(home, servicePort.port());
    ASSERT_TRUE(session.cookieHeader && session.accountID);
    ASSERT_FALSE(LoopbackPortOwner::ofListener(servicePort.port())) << "no service runs when the app starts";
    const SignedInLaunchState signedIn(home, QuorvaneOrigin(serviceOrigin), session);
    {
        UserDefaults standard(u"standard"_s, home.dataPath() + u"/quorvane/defaults"_s);
        FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
        snapshot.controls = {testing_support::control(
            blockingControlID, {u"localhost"_s}, testing_support::someTime(60, 1, 5), testing_support::now)};
        snapshot.settings
            = {.isMonitoringEnabled = true, .includedBrowserIDs = {bundleIdentifier(SupportedBrowser::GoogleChrome)}};
        snapshot.ownerUserID = session.accountID;
        standard.set(FocusRuntimeStore::snapshotKey.toString(),
            DefaultsValue::data(QByteArray::fromStdString(snapshot.toJson().dump())));
    }

    // The user's browser, started by this test so that the app sees it, with a tab on the control's site; a fake
    // server stands in for the site.
    FakeWebApiServer site;
    HeadlessChromium chromium;
    const QString siteURL = u"http://localhost:%1/watch"_s.arg(site.port());
    const QString target = chromium.openTab(QUrl(siteURL));
    ChromiumPage tab(chromium.port(), target);
    const auto tabURLs = [&] { return chromium.tabURLs().value_or(QStringList {}); };
    ASSERT_TRUE(runEventLoopUntil([&] { return tabURLs().contains(siteURL); })) << tabURLs().join(u' ').toStdString();

    app_process::QuorvaneInstance app(home, runtimeDirectory.path());
    app.environment().insert(u"QUORVANE_API_ORIGIN"_s, serviceOrigin);
    app.environment().insert(u"QUORVANE_WEBSITE_ORIGIN"_s, serviceOrigin);
    app.environment().insert(u"XDG_STATE_HOME"_s, home.path() + u"/state"_s);
    // A port of its own for the blocked page's endpoint, beside another copy of the suite.
    app.environment().insert(u"QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE"_s, u"0"_s);
    app.start();
    const StartedServiceGuard startedService(app, servicePort.port());

    ASSERT_TRUE(app.waitForOutput(u"local_web_service_started"_s)) << app.output().toStdString();
    EXPECT_TRUE(app.waitForOutput(u"session_status_changed status=signedIn"_s)) << app.output().toStdString();
    std::optional<QuorvaneInterruptionPayload> blocked;
    const BlockedPageURLSources sources {.websiteOrigin = serviceOrigin};
    EXPECT_TRUE(runEventLoopUntil([&] {
        for (const QString &url : tabURLs()) {
            if ((blocked = BlockedPageURLs::decodePayload(sources, QUrl(url))))
                return true;
        }
        return false;
    })) << tabURLs().join(u' ').toStdString()
        << "\n"
        << app.output().toStdString();
    if (blocked) {
        EXPECT_EQ(blocked->controlID, blockingControlID);
        EXPECT_EQ(blocked->returnURL, QUrl(siteURL));
        EXPECT_TRUE(tab.waitFor(u"document.getElementById('unlock') && !document.getElementById('unlock').hidden"_s))
            << tabURLs().join(u' ').toStdString();
    }
    EXPECT_TRUE(answersAsService(servicePort.port()));
    QFile log(home.path() + u"/state/quorvane/quorvane-web.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("quorvane-web listens on"));
    EXPECT_FALSE(app.output().contains(u"local_web_service_unavailable"_s)) << app.output().toStdString();

    app.sendSignal(SIGTERM);
    ASSERT_EQ(app.waitForExit(), 0) << app.output().toStdString();
    EXPECT_TRUE(answersAsService(servicePort.port())) << "quitting the app leaves the service running";
}

} // namespace
} // namespace quorvane::testing
