#include "../account/account-test-support.h"

#include "app-shell/launch/app-delegate.h"
#include "app-shell/launch/process-services.h"
#include "app-shell/launch/unit-test-host.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "onboarding/mac-onboarding-provider-loading-preview.h"

#include "temporary-home.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <gtest/gtest.h>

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

} // namespace
} // namespace quorvane::testing
