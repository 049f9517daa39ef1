/*
 * Launches the real app delegate inside the test process against a fake web API server and signs
 * out from the settings page while a control protects it. Data runs from a session prepared in a
 * temporary home, through the launch, to a signed-in account model; one control is then put into
 * the runtime model. The sign-out request has to stop at a tray asking for a code, first given a
 * wrong one and then the right one. Answers arrive through the event loop, so the test waits on
 * conditions between steps, and it checks both the models and what the server received.
 */
#include "../account/account-test-support.h"
#include "../focus-runtime/focus-runtime-test-support.h"
#include "signed-in-launch-state.h"

#include "app-shell/launch/app-delegate.h"
#include "app-shell/launch/process-services.h"
#include "app-shell/launch/unit-test-host.h"
#include "app-shell/status-item/menu-bar-controller.h"

#include "account/user-session-model.h"
#include "controls/menu-bar-control-protection-tray-model.h"
#include "focus-runtime/protection/mac-control-protected-action.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "popup/menu-bar-popup-control-protection.h"
#include "popup/menu-bar-popup-view-model.h"
#include "settings/menu-bar-settings-view-model.h"
#include "views-base/menu-bar-popup-page-registry.h"

#include "defaults/user-defaults.h"
#include "foundation/system-clock.h"
#include "temporary-home.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using namespace testing_support;

const QUuid eveningsID = uuid(u"2b000000-0000-4000-8000-000000000002");

// Looks through the requests the server has recorded up to now, so a false answer speaks only for
// the moment of the call: wait for the effect of a request before asking about it.
bool received(const FakeWebApiServer &server, const std::string &method, const std::string &path)
{
    // Held in a local so that begin and end belong to the same vector.
    const std::vector<FakeWebApiRequest> requests = server.requests();
    return std::any_of(requests.begin(), requests.end(),
        [&](const FakeWebApiRequest &request) { return request.method == method && request.path == path; });
}

// The whole application as it launches, in this process: its delegate builds the runtime, the session model and
// the popup with its pages, and the settings page's sign-out goes through the popup's protection flow. A control
// with hardened quitting holds the sign-out until the partner's code grants leaving it.
TEST(AppDelegateSignOut, settingsSignOutWaitsForThePartnerCodeOfAProtectedControl)
{
    // The launch reads its session from the keyring: only the test command's throwaway one may be written here.
    if (!isTestKeyringRequired())
        GTEST_SKIP() << "needs the private keyring of scripts/with-test-keyring.sh, as the test command runs it";
    QUORVANE_REQUIRE_SECRET_SERVICE();

    // Declared ahead of the delegate and so destroyed after it: the delegate never outlives the
    // server it talks to.
    FakeWebApiServer server;
    const QuorvaneOrigin origin(QString::fromStdString(server.origin()));
    TemporaryHome home;
    // Has to exist before the launch below, since the test never enters credentials and just waits
    // for the account to be signed in.
    const SignedInLaunchState signedIn(home, server);

    ProcessEnvironment environment = currentProcessEnvironment();
    environment.remove(u"QUORVANE_UNIT_TEST_HOST"_s);
    // Sends the app's requests to the fake server, where `received` can find them.
    environment.insert(u"QUORVANE_API_ORIGIN"_s, origin.absoluteString());
    ProcessServices services;
    AppDelegate delegate({u"quorvane"_s}, environment, services.services());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(runEventLoopUntil([&] { return delegate.accountModel().isSignedIn(); }));

    const SystemClock clock;
    // The date is 9000 seconds, or two and a half hours, before the present, so the test does not
    // depend on the day it runs.
    Control evenings = control(eveningsID, {u"news.example"_s}, someTime(30, 5), clock.now().addingSeconds(-9000.0));
    evenings.name = u"Evenings"_s;
    evenings.unlockMethod = QuorvaneOverrideMethod::PartnerCode;
    evenings.storedHardcoreMode = QuorvaneHardcoreMode {.hardenEditing = true, .hardenQuitting = true};
    // Put in place before the sign-out is requested; without a hardened control there would be
    // nothing to hold it.
    delegate.model().applyControlMutation({evenings}, std::nullopt, std::nullopt, std::nullopt, clock.now());

    MenuBarController &controller = delegate.menuBarController();
    const std::optional<MenuBarPopupPageRegistry::Page> page
        = controller.popupPages().page(MenuBarPopupRoute::Kind::Settings);
    ASSERT_TRUE(page);
    // The cast gives null if the registry builds another kind of view model for this route, which
    // the next assertion catches.
    auto *settings = qobject_cast<MenuBarSettingsViewModel *>(page->makeViewModel(MenuBarPopupRoute::settings()));
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(controller.popupViewModel(), nullptr);
    MenuBarPopupControlProtection *protection = controller.popupViewModel()->controlProtection();
    ASSERT_NE(protection, nullptr);

    settings->account()->requestSignOut();
    // Read without running the event loop: the tray has to be up by the time the request returns.
    ASSERT_NE(protection->protectedActionTray(), nullptr);
    EXPECT_EQ(protection->pendingProtectedAction(), MacControlProtectedAction::signOut(eveningsID));
    MenuBarControlProtectionTrayModel *tray = protection->protectedActionTray();

    // A wrong code grants nothing: the user stays signed in and the tray says why.
    tray->setPartnerCodeText(u"111111"_s);
    tray->activate();
    // Both conditions are needed: an empty message alone could mean that the server has not
    // answered yet.
    ASSERT_TRUE(runEventLoopUntil([&] { return !tray->isValidating() && !tray->errorMessage().isEmpty(); }));
    EXPECT_TRUE(received(server, "POST", "/api/v1/social/partner-code/validate"));
    EXPECT_TRUE(delegate.accountModel().isSignedIn());
    EXPECT_FALSE(received(server, "POST", "/api/v1/account/sign-out"));

    tray->setPartnerCodeText(QString::fromLatin1(FakeWebApiServer::partnerCode));
    tray->activate();
    ASSERT_TRUE(runEventLoopUntil(
        [&] { return delegate.accountModel().status().kind() == UserSessionStatus::Kind::SignedOut; }));
    EXPECT_FALSE(protection->hasPendingProtectedAction());
    EXPECT_TRUE(received(server, "POST", "/api/v1/account/sign-out"));
    // Asks the server about the cookie from before the launch: the session has to be ended there
    // too, not just forgotten by the app.
    EXPECT_FALSE(server.isSessionLive(signedIn.session().cookieHeader->toStdString()));
}

} // namespace
} // namespace quorvane::testing
