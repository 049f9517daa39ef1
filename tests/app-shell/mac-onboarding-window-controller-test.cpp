/*
 * Exercises the life of the onboarding window over a view engine: what showing builds or keeps,
 * what closing reports, and when window, scene and engine are released. Most tests use
 * `RecordedController`, whose `calls` list keeps the order of the callbacks, with the account and
 * runtime the fixture supplies. Destruction is deferred, so a test flushes deferred deletes before
 * it expects an object to be gone. Closing through the controller and closing the window itself
 * are tested apart, because only the second counts as a dismissal.
 */
#include "focus-runtime-fixture.h"

#include "app-shell/windows/mac-onboarding-window-controller.h"
#include "onboarding/mac-onboarding-finish-model.h"
#include "onboarding/mac-onboarding-setup-flow.h"
#include "onboarding/mac-onboarding-window-view.h"

#include "account/user-session-model.h"
#include "popup-chrome/view-engine.h"

#include "foundation/manual-scheduler.h"
#include "runtime-seeding.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// A controller whose callbacks write what happened, in order, over a real runtime and session model.
struct RecordedController {
    // `callbacks()` runs before the controller exists, which works because it only captures `this`
    // and the members it writes to are declared earlier.
    explicit RecordedController(MacOnboardingEnvironment environment)
        : controller(views, std::move(environment), callbacks())
    {
    }

    // The order of these members matters. Each is built from ones above it, and destruction runs
    // the other way, so the controller goes first, while the engine, the theme, the clock and the
    // `calls` list its callbacks write to still exist.
    QStringList calls;
    ManualScheduler scheduler;
    ViewTheme theme {ViewAppearance {}};
    ViewClock viewClock {scheduler, scheduler};
    ViewEngine views {theme, viewClock};
    MacOnboardingWindowController controller;

private:
    MacOnboardingWindowController::Callbacks callbacks()
    {
        // The lambdas hold `this`, so the object must stay where it was built; a test that ends it
        // early keeps it behind a pointer.
        return MacOnboardingWindowController::Callbacks {
            .onPresentationChange
            = [this](bool isPresented) { calls.append(isPresented ? u"presented"_s : u"gone"_s); },
            .onComplete = [this] { calls.append(u"complete"_s); },
            .onRequestExit = [this] { calls.append(u"exit"_s); },
            .onDismissIncomplete = [this] { calls.append(u"dismissed"_s); },
            .onLastPageShown = [this] { calls.append(u"last page"_s); },
        };
    }
};

class OnboardingWindowController : public testing_support::FocusRuntimeFixture {
protected:
    ~OnboardingWindowController() override { m_account.reset(); }

    // Makes the account on the first call and reuses it, so two controllers in one test are given
    // the same one.
    MacOnboardingEnvironment environment()
    {
        if (!m_account)
            m_account = UserSessionModel::previewInit(m_defaults);
        return MacOnboardingEnvironment {
            .accountModel = *m_account, .model = runtime(), .telemetry = m_telemetry, .standardDefaults = m_defaults};
    }

    std::unique_ptr<UserSessionModel> m_account;
};

// Deferred deletes normally wait until control returns to an event loop, and a test body runs in
// none. Asking for this event type by name delivers them at once; the null receiver stands for all
// objects of the thread.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OnboardingWindowController, firstShowBuildsAFixedBorderlessWindowForTheStep)
{
    RecordedController recorded(environment());
    recorded.controller.show(MacOnboardingStep::Setup);

    QQuickWindow *window = recorded.controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->size(), MacOnboardingWindowController::windowSize);
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->title(), u"Quorvane"_s);
    EXPECT_EQ(recorded.controller.currentStep(), MacOnboardingStep::Setup);
    ASSERT_NE(recorded.controller.rootView(), nullptr);
    EXPECT_EQ(recorded.controller.rootView()->initialStep(), MacOnboardingStep::Setup);
    // The window hosts one root item, the onboarding view loaded from its QML module, filling the window.
    QQuickItem *root = recorded.controller.rootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parentItem(), window->contentItem());
    // Compares the whole list, so a second item left beside the root would fail too.
    EXPECT_EQ(window->contentItem()->childItems(), QList<QQuickItem *> {root});
    EXPECT_EQ(root->size(), QSizeF(MacOnboardingWindowController::windowSize));
    EXPECT_EQ(recorded.calls, QStringList {u"presented"_s});
}

TEST_F(OnboardingWindowController, anotherStepWhileVisibleKeepsTheHostedView)
{
    RecordedController recorded(environment());
    recorded.controller.show(MacOnboardingStep::SignIn);
    MacOnboardingWindowView *view = recorded.controller.rootView();

    // While the window is visible, another step changes only what the controller reports. The view
    // keeps the step it was built with, which is why `initialStep` still says `SignIn`, and the
    // second showing is reported like the first.
    recorded.controller.show(MacOnboardingStep::Setup);
    EXPECT_EQ(recorded.controller.rootView(), view);
    EXPECT_EQ(recorded.controller.currentStep(), MacOnboardingStep::Setup);
    EXPECT_EQ(view->initialStep(), MacOnboardingStep::SignIn);
    EXPECT_EQ(recorded.calls, (QStringList {u"presented"_s, u"presented"_s}));
}

TEST_F(OnboardingWindowController, hiddenWindowKeepsItsViewForTheSameStepAndRebuildsForAnother)
{
    RecordedController recorded(environment());
    recorded.controller.show(MacOnboardingStep::SignIn);
    MacOnboardingWindowView *view = recorded.controller.rootView();

    // Hiding is not closing: the window and its view remain, and the step of the next `show`
    // decides whether they are used again.
    recorded.controller.window()->hide();
    EXPECT_FALSE(recorded.controller.isWindowVisible());
    recorded.controller.show(MacOnboardingStep::SignIn);
    EXPECT_EQ(recorded.controller.rootView(), view);
    EXPECT_TRUE(recorded.controller.isWindowVisible());

    recorded.controller.window()->hide();
    recorded.controller.show(MacOnboardingStep::Setup);
    ASSERT_NE(recorded.controller.rootView(), nullptr);
    // The old pointer is only compared here, never followed, since its view may already be gone.
    EXPECT_NE(recorded.controller.rootView(), view);
    EXPECT_EQ(recorded.controller.rootView()->initialStep(), MacOnboardingStep::Setup);
}

TEST_F(OnboardingWindowController, closeReportsGoneButNeverADismissal)
{
    RecordedController recorded(environment());
    // Closing before anything was shown still reports that the window is gone.
    recorded.controller.close();
    EXPECT_EQ(recorded.calls, QStringList {u"gone"_s});

    recorded.controller.show(MacOnboardingStep::SignIn);
    // A `QPointer` turns null when its object is destroyed. That tells the two stages apart: the
    // controller forgets the window at once, while the object lasts until the deferred deletes are
    // flushed.
    QPointer<QQuickWindow> first = recorded.controller.window();
    recorded.controller.close();
    EXPECT_EQ(recorded.controller.window(), nullptr);
    EXPECT_EQ(recorded.controller.currentStep(), std::nullopt);
    EXPECT_EQ(recorded.calls, (QStringList {u"gone"_s, u"presented"_s, u"gone"_s}));
    flushDeferredDeletes();
    EXPECT_TRUE(first.isNull());

    // A closed controller can be used again and makes a new window.
    recorded.controller.show(MacOnboardingStep::SignIn);
    EXPECT_NE(recorded.controller.window(), nullptr);
    EXPECT_TRUE(recorded.controller.isWindowVisible());
}

TEST_F(OnboardingWindowController, closedWindowLetsItsSceneAndTheUnusedEngineGo)
{
    ManualScheduler scheduler;
    ViewTheme theme {ViewAppearance {}};
    ViewClock viewClock {scheduler, scheduler};
    ViewEngine views {theme, viewClock};
    // Two controllers share one engine, so releasing a scene can be told from releasing the
    // engine. Their callbacks are left empty, so the closes below also run with nobody listening.
    MacOnboardingWindowController first(views, environment(), {});
    MacOnboardingWindowController second(views, environment(), {});
    // Deferred deletes go first, then the remaining posted events, including those the deletions
    // themselves may have posted.
    const auto settle = [] {
        flushDeferredDeletes();
        QCoreApplication::sendPostedEvents();
    };
    // Building the controllers is not enough to start an engine; the first showing does that.
    EXPECT_FALSE(views.hasEngine());

    first.show(MacOnboardingStep::SignIn);
    second.show(MacOnboardingStep::Setup);
    EXPECT_EQ(views.liveRootCount(), 2);
    // Taken before the close, to see that the item itself is destroyed and not merely uncounted.
    QPointer<QQuickItem> firstRoot = first.rootItem();

    // The engine stays for the scene still shown.
    first.close();
    settle();
    EXPECT_TRUE(firstRoot.isNull());
    EXPECT_TRUE(views.hasEngine());
    EXPECT_EQ(views.liveRootCount(), 1);

    // Closed by the window system, the last scene takes the engine with it.
    second.window()->close();
    settle();
    EXPECT_EQ(views.liveRootCount(), 0);
    EXPECT_FALSE(views.hasEngine());

    // The next showing builds both again.
    first.show(MacOnboardingStep::SignIn);
    EXPECT_TRUE(views.hasEngine());
    ASSERT_NE(first.rootItem(), nullptr);
    // The new root has to sit in the new window, not just exist.
    EXPECT_EQ(first.rootItem()->window(), first.window());
    first.close();
    settle();
    EXPECT_FALSE(views.hasEngine());
}

TEST_F(OnboardingWindowController, windowClosedElsewhereReportsGoneThenDismissed)
{
    RecordedController recorded(environment());
    recorded.controller.show(MacOnboardingStep::Setup);
    QPointer<QQuickWindow> window = recorded.controller.window();

    // Closes the window without going through the controller. By the time this returns, the
    // controller has dropped its window and step and reported both events, gone before dismissed.
    window->close();
    EXPECT_EQ(recorded.controller.window(), nullptr);
    EXPECT_EQ(recorded.controller.currentStep(), std::nullopt);
    EXPECT_EQ(recorded.calls, (QStringList {u"presented"_s, u"gone"_s, u"dismissed"_s}));
    flushDeferredDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(OnboardingWindowController, hostedViewActionsReachTheCallbacksOnlyWhileTheControllerLives)
{
    // Prepares the answer to the browser checks: one browser that is installed, authorized and
    // included in blocking.
    answerBrowserChecks({{.browser = SupportedBrowser::GoogleChrome,
        .status = BrowserAutomationStatus::Authorized,
        .isInstalled = true,
        .isIncludedInBlocking = true}});
    auto recorded = std::make_unique<RecordedController>(environment());
    recorded->controller.show(MacOnboardingStep::Setup);
    // A ready browser and the login item on let the finish page complete; the refresh of the appearance is over.
    for (int pass = 0; pass < 1000 && runtime().browserEnforcement().isRefreshingBrowserSurfaces(); ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The loop above gives up after 1,000 passes of about 10 milliseconds each, so a refresh that
    // never ends fails here after some ten seconds instead of hanging the test.
    ASSERT_FALSE(runtime().browserEnforcement().isRefreshingBrowserSurfaces());
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, now());
    runtime().browserEnforcement().refreshBrowserSurfaces();
    runtime().setLaunchesAtLogin(true);
    QPointer<MacOnboardingWindowView> view = recorded->controller.rootView();
    // Reaching the last page tells so once, going back and on again once more.
    view->flow()->goTo(MacOnboardingSetupPages::Page::Finish);
    view->flow()->goTo(MacOnboardingSetupPages::Page::BrowserAccess);
    view->flow()->goTo(MacOnboardingSetupPages::Page::Finish);
    // Finishing reports `complete`. Dismissing from within the view then reports `exit`, not the
    // `dismissed` that closing the window gives.
    view->finish()->complete();
    view->dismiss();
    EXPECT_EQ(
        recorded->calls, (QStringList {u"presented"_s, u"last page"_s, u"last page"_s, u"complete"_s, u"exit"_s}));

    // The view outliving its controller must not call into it.
    std::unique_ptr<MacOnboardingWindowView> orphan(view.data());
    // Without a parent the view is owned by `orphan` alone; otherwise its parent could delete it
    // along with the controller and `orphan` would delete it again.
    orphan->setParent(nullptr);
    recorded.reset();
    flushDeferredDeletes();
    // The recorder and its `calls` list are destroyed by now, so a callback still connected would
    // write into freed memory.
    orphan->dismiss();
}

} // namespace
} // namespace quorvane
