#include "../account/account-test-support.h"
#include "../focus-runtime/focus-runtime-test-support.h"
#include "signed-in-launch-state.h"

#include "account/user-session-model.h"
#include "app-shell/launch/app-delegate.h"
#include "app-shell/launch/process-services.h"
#include "app-shell/launch/unit-test-host.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/windows/mac-onboarding-window-controller.h"
#include "focus-runtime/plan/runtime-plan.h"
#include "focus-runtime/runtime/browsers/focus-runtime-browser-enforcement.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "onboarding/mac-onboarding-delayed-reveal.h"
#include "onboarding/mac-onboarding-provider-loading-preview.h"
#include "onboarding/mac-onboarding-window-view.h"

#include "foundation/system-clock.h"
#include "reserved-loopback-port.h"
#include "temporary-home.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

QWindow *shownWindowTitled(QStringView title)
{
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible() && window->title() == title)
            return window;
    }
    return nullptr;
}

/// Everything a scene holds below `object`: its items and what they carry (animations, behaviours, handlers).
void collectScene(QObject *object, QSet<QObject *> &scene)
{
    if (!object || scene.contains(object))
        return;
    scene.insert(object);
    for (QObject *child : object->children())
        collectScene(child, scene);
    if (const auto *item = qobject_cast<QQuickItem *>(object)) {
        for (QQuickItem *child : item->childItems())
            collectScene(child, scene);
    }
}

/// The animations of the window's scene that run now, each named with the item it belongs to. One that runs keeps
/// the window drawing frames, seen or not.
QStringList runningAnimations(const QQuickWindow &window)
{
    QSet<QObject *> scene;
    collectScene(window.contentItem(), scene);
    QStringList running;
    for (const QObject *object : std::as_const(scene)) {
        if (!object->inherits("QQuickAbstractAnimation") || !object->property("running").toBool())
            continue;
        const QObject *owner = object->parent();
        while (owner && owner->objectName().isEmpty())
            owner = owner->parent();
        running.append(QString::fromLatin1(object->metaObject()->className()) + u" in "_s
            + (owner ? owner->objectName() : u"the window"_s));
    }
    return running;
}

[[nodiscard]] bool hasSeveralColours(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (pixels.pixel(x, y) != pixels.pixel(0, 0))
                return true;
        }
    }
    return false;
}

[[nodiscard]] bool hasVisibleItem(const QQuickWindow &window, const QString &objectName)
{
    QSet<QObject *> scene;
    collectScene(window.contentItem(), scene);
    return std::any_of(scene.cbegin(), scene.cend(), [&](const QObject *object) {
        const auto *item = qobject_cast<const QQuickItem *>(object);
        return item && item->objectName() == objectName && item->isVisible();
    });
}

// The screen gallery takes a preview's picture once its window has painted its page and stopped drawing. The sign-in
// preview's window, in either appearance the gallery asks for, paints the welcome page with its sign-in buttons and
// then stands still: no animation of its scene keeps running, shown or hidden.
TEST(AppDelegateLaunch, signInPreviewPaintsItsPageAndThenStandsStill)
{
    for (const QString &appearance : {u"--preview-appearance-light"_s, u"--preview-appearance-dark"_s}) {
        SCOPED_TRACE(appearance.toStdString());
        TemporaryHome home;
        ProcessEnvironment environment = currentProcessEnvironment();
        environment.remove(u"QUORVANE_UNIT_TEST_HOST"_s);
        ProcessServices services;
        auto delegate = std::make_unique<AppDelegate>(
            QStringList {u"quorvane"_s, u"--preview-mac-onboarding-sign-in"_s, appearance}, environment,
            services.services());
        // A task the delegate cancels as it goes ends on a later turn of the event loop; nothing runs one after the
        // last launch but this.
        const auto release = qScopeGuard([&delegate] {
            delegate.reset();
            QCoreApplication::sendPostedEvents();
        });
        delegate->applicationDidFinishLaunching();

        MacOnboardingWindowController *onboarding = delegate->onboardingWindowController();
        ASSERT_NE(onboarding, nullptr);
        QQuickWindow *window = onboarding->window();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(onboarding->rootView(), nullptr);
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        ASSERT_TRUE(
            runEventLoopUntil([&] { return window->isExposed() && onboarding->rootView()->intro()->isRevealed(); }));
        // A frame drawn after the page was revealed.
        frames.clear();
        window->contentItem()->update();
        ASSERT_TRUE(runEventLoopUntil([&] { return !frames.isEmpty(); }));

        const QImage picture = window->grabWindow();
        ASSERT_FALSE(picture.isNull());
        // The gallery's test of a painted window: more than one colour.
        EXPECT_TRUE(hasSeveralColours(picture));
        for (const QString &name : {u"welcomePage"_s, u"providerButton0"_s, u"providerButton1"_s})
            EXPECT_TRUE(hasVisibleItem(*window, name)) << name.toStdString();

        EXPECT_TRUE(runEventLoopUntil([&] { return runningAnimations(*window).isEmpty(); }))
            << runningAnimations(*window).join(u", "_s).toStdString();
    }
}

// The provider-loading preview ends the launch with its window, after the steps every launch takes: among them the
// window observers, which bring a window that lands off the screens back onto them. Nothing of the status item,
// the update client or onboarding is made.
TEST(AppDelegateLaunch, providerLoadingPreviewEndsTheLaunchAfterTheCommonSteps)
{
    TemporaryHome home;
    ProcessEnvironment environment = currentProcessEnvironment();
    environment.remove(u"QUORVANE_UNIT_TEST_HOST"_s);
    ProcessServices services;
    AppDelegate delegate(
        {u"quorvane"_s, u"--preview-mac-onboarding-provider-loading"_s}, environment, services.services());
    delegate.applicationDidFinishLaunching();

    QWindow *preview = shownWindowTitled(MacOnboardingProviderLoadingPreview::windowTitle);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(delegate.menuBarController().popupViewModel(), nullptr);
    EXPECT_FALSE(delegate.isOnboardingWindowVisible());

    preview->setPosition(-5000, -5000);
    preview->requestActivate();
    ASSERT_TRUE(runEventLoopUntil([&] { return QGuiApplication::focusWindow() == preview; }));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(preview->frameGeometry()));
}

// A signed-in user starts the app while its web service is not running: nothing listens at the API origin. Neither
// that start nor the next one clears who is signed in, the keyring's session or the user's controls, and the
// controls are enforced.
TEST(AppDelegateLaunch, aStartThatCannotReachItsServiceKeepsTheUserAndTheirControls)
{
    // The launch reads its session from the keyring: only the test command's throwaway one may be written here.
    if (!isTestKeyringRequired())
        GTEST_SKIP() << "needs the private keyring of scripts/with-test-keyring.sh, as the test command runs it";
    QUORVANE_REQUIRE_SECRET_SERVICE();

    const ReservedLoopbackPort nobodyListens;
    const QuorvaneOrigin origin(u"http://127.0.0.1:"_s + QString::number(nobodyListens.port()));
    TemporaryHome home;
    // As the last sign-in against that origin left it: the session and the account it was confirmed for.
    QuorvaneAccountSessionSnapshot session;
    session.cookieHeader = u"quorvane_session=from-the-last-sign-in"_s;
    session.accountID = u"account-1"_s;
    session.cachedAccount = accountNamed(u"account-1"_s, u"Nora Newcomer"_s);
    SignedInLaunchState signedIn(home, origin, session);

    ProcessEnvironment environment = currentProcessEnvironment();
    environment.remove(u"QUORVANE_UNIT_TEST_HOST"_s);
    environment.insert(u"QUORVANE_API_ORIGIN"_s, origin.absoluteString());
    const QUuid newsID = testing_support::uuid(u"3c000000-0000-4000-8000-000000000003");
    const QUrl news(u"https://news.example/today"_s);
    const SystemClock clock;
    for (const bool addsControl : {true, false}) {
        SCOPED_TRACE(addsControl ? "first start" : "next start");
        ProcessServices services;
        AppDelegate delegate({u"quorvane"_s}, environment, services.services());
        QSignalSpy launched(&delegate, &AppDelegate::launchSessionFinished);
        delegate.applicationDidFinishLaunching();
        ASSERT_TRUE(runEventLoopUntil([&] { return launched.count() == 1; }));

        const UserSessionStatus &status = delegate.accountModel().status();
        ASSERT_EQ(status.kind(), UserSessionStatus::Kind::SignedIn)
            << userSessionStatusName(status.kind()).toStdString();
        EXPECT_EQ(status.account(), session.cachedAccount);
        FocusRuntime &runtime = delegate.model();
        if (addsControl) {
            runtime.applyControlMutation({testing_support::control(newsID, {u"news.example"_s},
                                             testing_support::someTime(30, 5), clock.now().addingSeconds(-9000.0))},
                std::nullopt, std::nullopt, std::nullopt, clock.now());
        }
        ASSERT_EQ(runtime.controls().size(), 1);
        EXPECT_EQ(runtime.controls().constFirst().id, newsID);
        EXPECT_TRUE(runEventLoopUntil([&] { return runtime.browserEnforcement().isMonitoringRunning(); }));
        const std::optional<RuntimePlan> plan = RuntimePlan::evaluate(
            runtime.controls(), {}, runtime.activeSession(), news, clock.now(), runtime.calendar());
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->enforcementState, EnforcementState::Blocked);
        delegate.applicationWillTerminate();
    }
    EXPECT_EQ(signedIn.stored().cookieHeader, session.cookieHeader);
    EXPECT_EQ(signedIn.stored().accountID, session.accountID);
}

} // namespace
} // namespace quorvane::testing
