#include "onboarding-window-fixture.h"

#include "app-shell/windows/mac-onboarding-window-controller.h"
#include "onboarding/mac-onboarding-browser-access-model.h"
#include "onboarding/mac-onboarding-setup-flow.h"

#include "popup-chrome/view-engine.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

class OnboardingWindow : public OnboardingWindowFixture {
protected:
    /// The detail text of browser row `index` ("On", "Checking", "Off").
    static QString rowDetail(QQuickWindow &window, int index)
    {
        return textOf(
            ViewRenderHarness::findItem(find(window, u"browserRow"_s + QString::number(index)), u"rowDetail"_s));
    }
    static bool isEnabled(QQuickWindow &window, const QString &objectName)
    {
        QQuickItem *item = find(window, objectName);
        return item && item->isEnabled();
    }
    /// Whether the turning animation of a loading ring runs. One that runs keeps the window drawing frames, seen
    /// or not.
    static bool isTurning(const QQuickItem *ring)
    {
        if (!ring) {
            ADD_FAILURE() << "no loading ring";
            return false;
        }
        for (const QObject *child : ring->children()) {
            if (child->inherits("QQuickAbstractAnimation"))
                return child->property("running").toBool();
        }
        ADD_FAILURE() << "the loading ring has no animation";
        return false;
    }
    void grab(QQuickWindow &window, const QString &state)
    {
        const QString directory = ViewRenderHarness::screensDirectory(u"onboarding"_s);
        QDir().mkpath(directory);
        EXPECT_TRUE(frame(window).save(directory + u"/window-"_s + state + u"-light.png"_s));
    }
};

TEST_F(OnboardingWindow, walksFromWelcomeThroughBrowserAccessToFinish)
{
    // The harness gives the software renderer, virtual animations and the QML warning check.
    ViewRenderHarness harness(u"onboarding"_s, false);
    m_world.notInstalled = {u"com.apple.Safari"_s, u"com.operasoftware.Opera"_s};
    ASSERT_TRUE(m_world.launch(SupportedBrowser::GoogleChrome, chromiumModel({{u"https://docs.example/"_s}})));
    // Edge is open by hand with the user's own profile and without access.
    SimulatedBrowserProcess *edge
        = m_world.launch(SupportedBrowser::MicrosoftEdge, chromiumModel({{u"https://docs.example/"_s}}, "undetermined"),
            {u"--user-data-dir=/home/someone/.config/edge-work"_s});
    ASSERT_TRUE(edge);
    const qint32 edgeProcess = edge->processIdentifier();
    const std::optional<QStringList> edgeArguments
        = m_world.automation->applications().readLaunchArguments(edgeProcess);
    ASSERT_TRUE(edgeArguments);
    const QDir entries(m_world.entryFolders.path());
    ASSERT_TRUE(entries.mkpath(u"system"_s));
    {
        QFile system(entries.filePath(u"system/microsoft-edge.desktop"_s));
        ASSERT_TRUE(system.open(QIODevice::WriteOnly));
        system.write("[Desktop Entry]\nName=Microsoft Edge\nExec=/usr/bin/microsoft-edge-stable %U\n");
    }
    ASSERT_TRUE(m_world.launch(SupportedBrowser::Brave, chromiumModel({{u"https://docs.example/"_s}}, "denied")));
    const QString autostartEntry = XdgAutostartLoginItem::entryPath();
    ASSERT_FALSE(QFile::exists(autostartEntry));

    ViewClock viewClock(m_scheduler, m_scheduler);
    ViewEngine views(harness.theme(), viewClock);
    int completions = 0;
    int exits = 0;
    MacOnboardingWindowController controller(views, environment(),
        MacOnboardingWindowController::Callbacks {.onPresentationChange = {},
            .onComplete = [&completions] { ++completions; },
            .onRequestExit = [&exits] { ++exits; },
            .onDismissIncomplete = {},
            .onLastPageShown = {}});
    controller.show(MacOnboardingStep::SignIn);
    QQuickWindow *window = controller.window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(controller.rootItem(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // The pages wait for the intro; the close button does not.
    frame(*window);
    EXPECT_EQ(find(*window, u"setupFlow"_s)->opacity(), 0.0);
    EXPECT_TRUE(find(*window, u"closeButton"_s)->isVisible());
    m_scheduler.advance(MacOnboardingWindowView::introDelay);
    QCoreApplication::sendPostedEvents();
    harness.finishAnimations();
    EXPECT_EQ(find(*window, u"setupFlow"_s)->opacity(), 1.0);
    EXPECT_EQ(describeTelemetry(m_recorder->records()).mid(0, 3),
        (QStringList {u"onboarding_started flow=macos_setup"_s, u"surface_viewed onboarding"_s,
            u"onboarding_step_viewed flow=macos_setup step=welcome"_s}));
    settleSurfaces();

    // Welcome, signed in: "Let's begin" from the keyboard.
    ASSERT_NE(find(*window, u"welcomePage"_s), nullptr);
    EXPECT_FALSE(find(*window, u"signInColumn"_s)->isVisible());
    pressWithKeyboard(*window, u"beginButton"_s);
    harness.finishAnimations();
    ASSERT_NE(find(*window, u"browserAccessPage"_s), nullptr);
    EXPECT_EQ(controller.rootView()->flow()->page(), MacOnboardingSetupPage::BrowserAccess);

    // Chrome is authorised and included from the start, Edge asks for consent, Brave was refused, Opera is not
    // installed; Safari cannot run here and has no row.
    frame(*window);
    EXPECT_EQ(rowDetail(*window, 0), u"On"_s);
    EXPECT_EQ(rowDetail(*window, 2), u"Off"_s);
    EXPECT_TRUE(isEnabled(*window, u"continueButton"_s));
    EXPECT_FALSE(isEnabled(*window, u"browserSwitch3"_s));
    EXPECT_TRUE(isEnabled(*window, u"browserSwitch2"_s));
    EXPECT_EQ(find(*window, u"browserSwitch4"_s), nullptr);
    EXPECT_FALSE(find(*window, u"restartBrowserButton"_s)->isVisible());
    // What turning a browser on writes, and who else can reach a browser started that way.
    QQuickItem *notice = find(*window, u"browserAccessNotice"_s);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(
        notice->property("text").toString().contains(u"Any program on this computer can then control its tabs"_s));

    // Turning the only ready browser off closes the way on; turning it on opens it again.
    click(*window, u"browserSwitch0"_s);
    EXPECT_EQ(rowDetail(*window, 0), u"Off"_s);
    EXPECT_FALSE(isEnabled(*window, u"continueButton"_s));
    grab(*window, u"browser-access-none-ready"_s);
    click(*window, u"continueButton"_s);
    EXPECT_EQ(controller.rootView()->flow()->page(), MacOnboardingSetupPage::BrowserAccess);
    click(*window, u"browserSwitch0"_s);
    EXPECT_EQ(rowDetail(*window, 0), u"On"_s);
    EXPECT_TRUE(isEnabled(*window, u"continueButton"_s));

    // Edge runs without access, so its switch restarts it with access in one step, as Settings' does: its row
    // shows the check and its switch waits for it. Edge's answer is held back until the row has been looked at,
    // however quickly Edge gives it.
    m_world.launchModel = chromiumModel({{u"https://docs.example/"_s}});
    m_world.transport().holdsAnswers = true;
    click(*window, u"browserSwitch1"_s);
    EXPECT_TRUE(runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::MicrosoftEdge));
    frame(*window);
    EXPECT_EQ(rowDetail(*window, 1), u"Checking"_s);
    EXPECT_FALSE(isEnabled(*window, u"browserSwitch1"_s));
    EXPECT_EQ(rowDetail(*window, 2), u"Off"_s);
    grab(*window, u"browser-access-checking"_s);
    m_world.transport().holdsAnswers = false;
    ASSERT_TRUE(runEventLoopUntil(
        [this] { return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::MicrosoftEdge); }));
    settle();
    frame(*window);
    EXPECT_EQ(rowDetail(*window, 0), u"On"_s);
    EXPECT_EQ(rowDetail(*window, 1), u"On"_s);
    EXPECT_TRUE(isEnabled(*window, u"browserSwitch1"_s));
    // Quit and started again as it ran, profile included; no offer is left to press.
    EXPECT_EQ(m_world.launcher().quitRequested, QList {edgeProcess});
    EXPECT_EQ(m_world.launcher().relaunched, QList<QStringList> {*edgeArguments});
    EXPECT_FALSE(find(*window, u"restartBrowserButton"_s)->isVisible());
    EXPECT_FALSE(find(*window, u"messageText"_s)->isVisible());
    // The grant lasts as one from Settings does: the menu's entry now starts Edge with access.
    QFile userEntry(entries.filePath(u"user/microsoft-edge.desktop"_s));
    ASSERT_TRUE(userEntry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(userEntry.readAll().contains("Exec=/usr/bin/microsoft-edge-stable --remote-debugging-port=0 %U"));
    const QStringList telemetry = describeTelemetry(m_recorder->records());
    EXPECT_TRUE(
        telemetry.contains(u"onboarding_permission_requested flow=macos_setup permission=browser_automation"_s));

    click(*window, u"continueButton"_s);
    harness.finishAnimations();
    ASSERT_NE(find(*window, u"finishPage"_s), nullptr);

    // Finish: the login item is off, so "Continue" waits and says why; switching it on writes the autostart entry.
    frame(*window);
    EXPECT_FALSE(isEnabled(*window, u"continueButton"_s));
    EXPECT_EQ(textOf(find(*window, u"messageText"_s)), u"Turn on Start at login to continue."_s);
    click(*window, u"continueButton"_s);
    EXPECT_EQ(completions, 0);
    click(*window, u"startAtLoginCardSwitch"_s);
    EXPECT_TRUE(QFile::exists(autostartEntry));
    EXPECT_TRUE(runtime().launchesAtLogin());
    frame(*window);
    EXPECT_TRUE(isEnabled(*window, u"continueButton"_s));
    EXPECT_FALSE(find(*window, u"messageText"_s)->isVisible());
    grab(*window, u"finish-ready"_s);
    pressWithKeyboard(*window, u"continueButton"_s);
    EXPECT_EQ(completions, 1);

    // Switching it off again removes the entry and closes the way on.
    click(*window, u"startAtLoginCardSwitch"_s);
    EXPECT_FALSE(QFile::exists(autostartEntry));
    EXPECT_FALSE(isEnabled(*window, u"continueButton"_s));

    click(*window, u"closeButton"_s);
    EXPECT_EQ(exits, 1);
    controller.close();
}

TEST_F(OnboardingWindow, loadingRingsTurnOnlyWhileTheirSignInRunsAndNeverWithReducedMotion)
{
    for (const bool reducesMotion : {false, true}) {
        SCOPED_TRACE(reducesMotion ? "reduced motion" : "motion");
        ViewRenderHarness harness(u"onboarding"_s, false, reducesMotion);
        signedOut();
        ViewClock viewClock(m_scheduler, m_scheduler);
        ViewEngine views(harness.theme(), viewClock);
        MacOnboardingWindowController controller(views, environment(), {});
        controller.show(MacOnboardingStep::SignIn);
        QQuickWindow *window = controller.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        m_scheduler.advance(MacOnboardingWindowView::introDelay);
        QCoreApplication::sendPostedEvents();
        harness.finishAnimations();
        const auto ring = [window](int button) {
            return ViewRenderHarness::findItem(
                find(*window, u"providerButton"_s + QString::number(button)), u"loadingRing"_s);
        };
        // Every sign-in button holds a ring, hidden while it loads nothing.
        for (const int button : {0, 1}) {
            EXPECT_FALSE(ring(button)->isVisible()) << button;
            EXPECT_FALSE(isTurning(ring(button))) << button;
        }

        controller.rootView()->welcome()->signIn(u"apple"_s);
        if (account().status().kind() == UserSessionStatus::Kind::SigningIn) {
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(ring(0)->isVisible() != ring(1)->isVisible());
            for (const int button : {0, 1})
                EXPECT_EQ(isTurning(ring(button)), ring(button)->isVisible() && !reducesMotion) << button;
        }
        ASSERT_TRUE(
            runEventLoopUntil([this] { return account().status().kind() == UserSessionStatus::Kind::SignedOut; }));
        QCoreApplication::sendPostedEvents();
        for (const int button : {0, 1})
            EXPECT_FALSE(isTurning(ring(button))) << button;
        controller.close();
    }
}

TEST_F(OnboardingWindow, setupStepOpensOnBrowserAccessAndBackShowsLetsBegin)
{
    ViewRenderHarness harness(u"onboarding"_s, false);
    ViewClock viewClock(m_scheduler, m_scheduler);
    ViewEngine views(harness.theme(), viewClock);
    MacOnboardingWindowController controller(views, environment(), {});
    controller.show(MacOnboardingStep::Setup);
    QQuickWindow *window = controller.window();
    ASSERT_NE(controller.rootItem(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    m_scheduler.advance(MacOnboardingWindowView::introDelay);
    harness.finishAnimations();
    EXPECT_EQ(describeTelemetry(m_recorder->records()),
        (QStringList {u"onboarding_started flow=macos_setup"_s, u"surface_viewed onboarding"_s,
            u"onboarding_step_viewed flow=macos_setup step=browser_access"_s}));
    ASSERT_NE(find(*window, u"browserAccessPage"_s), nullptr);

    click(*window, u"backButton"_s);
    harness.finishAnimations();
    ASSERT_NE(find(*window, u"welcomePage"_s), nullptr);
    frame(*window);
    EXPECT_TRUE(find(*window, u"beginButton"_s)->isVisible());
    EXPECT_EQ(
        describeTelemetry(m_recorder->records()).last(), u"onboarding_step_viewed flow=macos_setup step=welcome"_s);
    controller.close();
}

TEST_F(OnboardingWindow, theWindowComesBackOverTheBrowserItRestartedAtTheUsersWord)
{
    ViewRenderHarness harness(u"onboarding"_s, false);
    m_world.notInstalled
        = {u"com.apple.Safari"_s, u"com.microsoft.edgemac"_s, u"com.brave.Browser"_s, u"com.operasoftware.Opera"_s};
    // The user's browser, open without remote debugging: it refuses access until it restarts with it.
    ASSERT_TRUE(m_world.launch(SupportedBrowser::GoogleChrome, [] {
        Json model = chromiumModel({{u"https://docs.example/"_s}});
        model["fault"] = {{"kind", "errorNumber"}, {"number", -1744}};
        return model;
    }()));
    ViewClock viewClock(m_scheduler, m_scheduler);
    ViewEngine views(harness.theme(), viewClock);
    MacOnboardingWindowController controller(views, environment(), {});
    controller.show(MacOnboardingStep::Setup);
    QQuickWindow *window = controller.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    m_scheduler.advance(MacOnboardingWindowView::introDelay);
    harness.finishAnimations();
    settleSurfaces();

    // Asked for access (the switch asks the same, unless a refresh has already found the browser answering), the
    // browser's refusal offers the restart.
    runtime().browserEnforcement().requestBrowserPermission(SupportedBrowser::GoogleChrome, u"macos_setup"_s);
    ASSERT_TRUE(runEventLoopUntil(
        [this] { return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::GoogleChrome); }));
    ASSERT_EQ(runtime().browserEnforcement().restartOfferBrowser(), SupportedBrowser::GoogleChrome);
    QCoreApplication::sendPostedEvents();
    frame(*window);
    EXPECT_EQ(textOf(find(*window, u"messageText"_s)),
        u"Chrome is open without browser access, so it must restart once with access. Quorvane can restart it for "
        u"you; it reopens with your profile and windows."_s);
    QQuickItem *restart = find(*window, u"restartBrowserButton"_s);
    ASSERT_TRUE(restart->isVisible());
    EXPECT_EQ(restart->property("text").toString(), u"Restart Chrome with access"_s);
    EXPECT_FALSE(find(*window, u"browserAccessNotice"_s)->isVisible()) << "the offer takes the notice's place";
    EXPECT_TRUE(m_world.launcher().quitRequested.isEmpty());
    grab(*window, u"browser-access-restart-offer"_s);

    // Another window holds the focus, as the restarted browser's windows take it over the onboarding window; then
    // the button's restart.
    QWindow browserWindow;
    browserWindow.show();
    browserWindow.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browserWindow));
    m_world.launchModel = chromiumModel({{u"https://docs.example/"_s}});
    controller.rootView()->browserAccess()->restartBrowser();
    ASSERT_TRUE(runEventLoopUntil(
        [this] { return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::GoogleChrome); }));
    EXPECT_EQ(m_world.launcher().relaunched.size(), 1);
    // Once the browser is back, the setup goes on in front.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    settle();
    EXPECT_EQ(rowDetail(*window, 0), u"On"_s);
    controller.close();
}

TEST_F(OnboardingWindow, cornersAreSquareAndOpaqueWhereTheWindowSystemShowsNoTransparency)
{
    ViewRenderHarness harness(u"onboarding"_s, false);
    ViewClock viewClock(m_scheduler, m_scheduler);
    ViewEngine views(harness.theme(), viewClock);
    const struct {
        std::optional<bool> roundsCorners;
        double radius;
        bool cornerIsDrawn;
        const char16_t *state;
    } cases[] = {
        // The offscreen platform always composes.
        {std::nullopt, MacOnboardingWindowView::roundedCornerRadius, false, u"rounded-corners"},
        {false, 0.0, true, u"square-corners"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.state).toStdString());
        MacOnboardingEnvironment square = environment();
        square.roundsCorners = c.roundsCorners;
        MacOnboardingWindowController controller(views, std::move(square), {});
        controller.show(MacOnboardingStep::SignIn);
        QQuickWindow *window = controller.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        m_scheduler.advance(MacOnboardingWindowView::introDelay);
        harness.finishAnimations();
        EXPECT_EQ(controller.rootView()->cornerRadius(), c.radius);
        EXPECT_EQ(window->color().alpha() == 255, c.cornerIsDrawn);
        // The grab, like an X server without a compositor, shows the transparent corners as black.
        const QImage image = frame(*window);
        EXPECT_EQ(QColor(image.pixel(0, 0)) != QColor(Qt::black), c.cornerIsDrawn);
        EXPECT_EQ(QColor(image.pixel(image.width() - 1, image.height() - 1)) != QColor(Qt::black), c.cornerIsDrawn);
        grab(*window, QString::fromUtf16(c.state));
        controller.close();
    }
}

} // namespace
} // namespace quorvane::testing
