/*
 * Renders the onboarding window in the dark and the light scheme, grabs a picture of its states
 * and checks the positions, colours, texts and enabled states of named items. A case prepares the
 * account and the browser answers, makes a view and shows it, and then changes the runtime or the
 * view's models, because showing the window starts a browser check of its own. Delays pass when a
 * test advances the harness's clock, and animations are usually run to their end before a grab.
 * The fixture keeps the views until the window that binds to them has closed.
 */
#include "onboarding-window-fixture.h"

#include "onboarding/mac-onboarding-finish-model.h"
#include "onboarding/mac-onboarding-setup-flow.h"
#include "onboarding/mac-onboarding-welcome-model.h"

#include "runtime-seeding.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

const QUrl rootUrl(u"qrc:/Quorvane/Onboarding/qml/MacOnboardingWindowView.qml"_s);
constexpr QSize windowSize {672, 560};

/// Every page and card in the dark and the light scheme (the parameter: dark).
class OnboardingRender : public OnboardingWindowFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter is true for the dark scheme, so each case runs once per scheme.
    ViewRenderHarness harness {u"onboarding"_s, GetParam()};

    /// The view's items go before the owners they bind to.
    void TearDown() override
    {
        harness.close();
        m_views.clear();
    }

    /// Lives until the test has closed its window.
    MacOnboardingWindowView *makeView(MacOnboardingStep step, DesktopPictureLookup::Lookup desktopPicture = {})
    {
        // The lambda below keeps this pointer, not a copied value, so a change of the theme's
        // motion setting reaches a view that already exists. The theme belongs to the harness,
        // which outlives the views.
        ViewTheme *theme = &harness.theme();
        m_views.push_back(std::make_unique<MacOnboardingWindowView>(
            environment(std::move(desktopPicture)), harness.clock().clock(), harness.clock().scheduler(),
            [theme] { return theme->reducesMotion(); }, step, [] {}, [] {}));
        return m_views.back().get();
    }
    // Brings a view to its settled first state: load the QML, report the appearance, let the
    // browser check finish, pass the intro delay, then end the animations. Checks made earlier
    // could meet the page half-way through its intro. Callers test the returned root item for
    // null.
    QQuickItem *show(MacOnboardingWindowView &view)
    {
        QQuickItem *root = harness.show(rootUrl, {{u"view"_s, QVariant::fromValue(&view)}}, windowSize);
        view.appear();
        // The appearance probes the (absent) browsers; samples set afterwards stay.
        settleSurfaces();
        harness.advance(MacOnboardingWindowView::introDelay);
        harness.finishAnimations();
        return root;
    }
    // Null when the window has no item of that name, which browserAccess uses to check that a row
    // is not offered.
    QQuickItem *item(const QString &objectName) const
    {
        return ViewRenderHarness::findItem(harness.root(), objectName);
    }
    /// A pixel of the last grab at a point of an item.
    QColor colourAt(const QImage &image, const char *objectName, QPointF offset)
    {
        const auto *item = this->item(QString::fromLatin1(objectName));
        // A missing item is recorded as a failure without ending the test; the caller then gets an
        // invalid colour.
        EXPECT_NE(item, nullptr) << objectName;
        // The offset is in the item's own coordinates and is mapped to the scene first, so a check
        // still holds when the item moves on the page.
        return item ? harness.pixel(image, item->mapToScene(offset)) : QColor();
    }
    // Declared after the harness and so destroyed before it. TearDown closes the window and
    // empties this list earlier, which keeps QML bindings from reaching a deleted view.
    std::vector<std::unique_ptr<MacOnboardingWindowView>> m_views;

    /// Chrome included, and the sample browsers as the next check finds them.
    void setSampleSurfaces()
    {
        answerBrowserChecks(quorvane::testing::sampleBrowserSurfaces());
        runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, m_scheduler.now());
        // The refresh comes last, so that the check it starts finds both the new answers and
        // Chrome's inclusion in place.
        runtime().browserEnforcement().refreshBrowserSurfaces();
    }

    /// Back and Continue lie whole inside the page's frame, however tall what stands above them runs.
    void expectButtonsInsideTheWindow()
    {
        const auto *frame = item(u"setupFlow"_s);
        ASSERT_NE(frame, nullptr);
        // Both rectangles are taken in scene coordinates, since the frame and the buttons need not
        // share a parent.
        const QRectF inside = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        for (const char *name : {"backButton", "continueButton"}) {
            SCOPED_TRACE(name);
            const auto *button = item(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr);
            const QRectF bounds = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            EXPECT_TRUE(inside.contains(bounds)) << bounds.bottom() << " below " << inside.bottom();
        }
    }
};

TEST_P(OnboardingRender, welcome)
{
    // Without this call the page has a session, as in welcomeSignedIn, and hides the column for
    // signing in.
    signedOut();
    account().accountProviderPreferenceStore().recordLastUsedProvider(QuorvaneAccountProvider::Google);
    auto *view = makeView(MacOnboardingStep::SignIn);
    ASSERT_NE(show(*view), nullptr);
    const QImage image = harness.grab(u"welcome"_s, u"signed-out"_s);
    // Google was used last: its button comes first, filled, with the badge.
    const auto *first = item(u"providerButton0"_s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->property("text").toString(), u"Continue with Google"_s);
    EXPECT_TRUE(ViewRenderHarness::findItem(item(u"providerButton0"_s), u"lastUsedBadge"_s)->isVisible());
    EXPECT_FALSE(ViewRenderHarness::findItem(item(u"providerButton1"_s), u"lastUsedBadge"_s)->isVisible());
    const QColor fill = colourAt(image, "providerButton0", QPointF(30, 19));
    // The filled button contrasts with the scheme: nearly white on dark, nearly black on light.
    EXPECT_TRUE(GetParam() ? fill.lightness() > 230 : fill.lightness() < 50) << fill.name().toStdString();

    // A sign-in that runs shows the ring on its button and blocks both.
    view->welcome()->signIn(u"apple"_s);
    // The attempt may already be over here, so the running state is checked only if it is still
    // there. Apple is the second button, because Google was used last.
    if (account().status().kind() == UserSessionStatus::Kind::SigningIn) {
        harness.finishAnimations();
        harness.grab(u"welcome"_s, u"signing-in"_s);
        EXPECT_TRUE(ViewRenderHarness::findItem(item(u"providerButton1"_s), u"loadingRing"_s)->isVisible());
        EXPECT_FALSE(item(u"providerButton0"_s)->isEnabled());
    }
    // The attempt ends through the event loop; the buttons and the error are settled only when the
    // status is back to signed out.
    ASSERT_TRUE(runEventLoopUntil([this] { return account().status().kind() == UserSessionStatus::Kind::SignedOut; }));
    harness.finishAnimations();
    harness.grab(u"welcome"_s, u"sign-in-failed"_s);
    // The error line is tied to the account's text, so a failure without a message shows no empty
    // line.
    EXPECT_EQ(item(u"signInError"_s)->isVisible(), !account().errorMessageText().isEmpty());
    EXPECT_TRUE(item(u"providerButton0"_s)->isEnabled());
}

TEST_P(OnboardingRender, welcomeSignedIn)
{
    auto *view = makeView(MacOnboardingStep::SignIn);
    ASSERT_NE(show(*view), nullptr);
    harness.grab(u"welcome"_s, u"signed-in"_s);
    // With a session the page offers the start button in place of the sign-in column.
    EXPECT_TRUE(item(u"beginButton"_s)->isVisible());
    EXPECT_FALSE(item(u"signInColumn"_s)->isVisible());
    // The page dots: the first is the 24-point capsule.
    EXPECT_EQ(item(u"pageDot0"_s)->width(), 24);
    EXPECT_EQ(item(u"pageDot1"_s)->width(), 7);
}

TEST_P(OnboardingRender, browserAccess)
{
    // Set before the window opens, because its appearance starts a check at once and that check
    // needs an answer.
    answerBrowserChecks(quorvane::testing::sampleBrowserSurfaces());
    auto *view = makeView(MacOnboardingStep::Setup);
    ASSERT_NE(show(*view), nullptr);
    setSampleSurfaces();
    runtime().setLastErrorMessage(u"Another browser permission check is already in progress."_s);
    harness.finishAnimations();
    const QImage image = harness.grab(u"browser-access"_s, u"mixed"_s);
    EXPECT_EQ(item(u"messageText"_s)->property("text").toString(),
        u"Another browser permission check is already in progress."_s);
    // An error on the page does not block it: Continue stays enabled while a browser is ready.
    EXPECT_TRUE(item(u"continueButton"_s)->isEnabled());
    expectButtonsInsideTheWindow();
    // Safari cannot run here: its row is not offered, so four rows remain.
    EXPECT_NE(item(u"browserSwitch3"_s), nullptr);
    EXPECT_EQ(item(u"browserSwitch4"_s), nullptr);
    EXPECT_EQ(item(u"browserSwitch0"_s)->property("text").toString(), u"Chrome browser access"_s);
    // The setup step opens on the second page, so the wide capsule stands at the second dot.
    EXPECT_EQ(item(u"pageDot1"_s)->width(), 24);
    // Reduced motion: the highlight stands at once, mint behind the second line.
    const auto *highlight = item(u"privacyHighlight"_s);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->opacity(), 1.0);
    const QColor mint = colourAt(image, "privacyHighlight", QPointF(3, highlight->height() / 2));
    EXPECT_GT(mint.green(), mint.red()) << mint.name().toStdString();

    // No browser ready: "Continue" looks and is disabled.
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, false, m_scheduler.now());
    runtime().setLastErrorMessage(std::nullopt);
    harness.finishAnimations();
    harness.grab(u"browser-access"_s, u"none-ready"_s);
    EXPECT_FALSE(item(u"continueButton"_s)->isEnabled());
    expectButtonsInsideTheWindow();
}

TEST_P(OnboardingRender, browserAccessScrollsWhatRunsTallerThanTheWindow)
{
    answerBrowserChecks(quorvane::testing::sampleBrowserSurfaces());
    auto *view = makeView(MacOnboardingStep::Setup);
    ASSERT_NE(show(*view), nullptr);
    setSampleSurfaces();
    // Every row, the notice and a two-line error at once: more than the window holds under Noto Sans's tall lines.
    runtime().setLastErrorMessage(u"Another browser permission check is already in progress, and the browser that was "
                                  u"asked has not answered yet; try again once it has."_s);
    harness.finishAnimations();
    QQuickItem *details = item(u"browserAccessDetails"_s);
    ASSERT_NE(details, nullptr);
    const qreal contentHeight = details->property("contentHeight").toReal();
    // A precondition for the rest: if everything fitted, there would be nothing to scroll and the
    // checks below would prove little.
    ASSERT_GT(contentHeight, details->height());
    EXPECT_TRUE(details->property("interactive").toBool());
    EXPECT_TRUE(item(u"browserAccessScrollBar"_s)->isVisible());
    harness.grab(u"browser-access"_s, u"tall-top"_s);
    // The scrolled details have to take up the extra height; it must not push the buttons out of
    // the frame.
    expectButtonsInsideTheWindow();
    // The error stays in view without scrolling: it says what to do next.
    const auto *message = item(u"messageText"_s);
    const auto *frame = item(u"setupFlow"_s);
    const QRectF inside = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    EXPECT_TRUE(inside.contains(message->mapRectToScene(QRectF(0, 0, message->width(), message->height()))));

    // Scrolled to its end, the notice under the browsers shows whole.
    details->setProperty("contentY", contentHeight - details->height());
    harness.finishAnimations();
    harness.grab(u"browser-access"_s, u"tall-end"_s);
    const auto *notice = item(u"browserAccessNotice"_s);
    ASSERT_TRUE(notice->isVisible());
    // Mapping to the scene takes the scroll offset into account, so the notice is compared where
    // it stands now with the part of the scene that the details occupy.
    const QRectF shown = details->mapRectToScene(QRectF(0, 0, details->width(), details->height()));
    EXPECT_TRUE(shown.contains(notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height()))));
    expectButtonsInsideTheWindow();
}

TEST_P(OnboardingRender, privacyHighlightSweepsInAfterASecond)
{
    // Turns motion on, as the harness otherwise runs with reduced motion, where the highlight
    // stands at once. It is set before the window opens, so that the page starts with motion.
    harness.theme().setAppearance({GetParam(), false, false});
    auto *view = makeView(MacOnboardingStep::Setup);
    ASSERT_NE(show(*view), nullptr);
    const auto *highlight = item(u"privacyHighlight"_s);
    // show() has already passed the intro delay and ended the animations, yet the sweep waits for
    // a delay of its own, which the second advanced below completes.
    EXPECT_EQ(highlight->opacity(), 0.0);
    harness.advance(1.0);
    harness.finishAnimations();
    EXPECT_EQ(highlight->opacity(), 1.0);
    harness.grab(u"browser-access"_s, u"highlight-full-motion"_s);
}

TEST_P(OnboardingRender, finish)
{
    // A desktop picture: a striped image in a temporary file.
    const QString picturePath = m_home.path() + u"/desktop.png"_s;
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before the image is saved.
    QPainter(&picture).fillRect(0, 100, 320, 100, QColor(30, 140, 90));
    ASSERT_TRUE(picture.save(picturePath));

    answerBrowserChecks(quorvane::testing::sampleBrowserSurfaces());
    auto *view = makeView(MacOnboardingStep::Setup, [](DesktopPictureLookup::Answer answer) { answer(std::nullopt); });
    ASSERT_NE(show(*view), nullptr);
    setSampleSurfaces();
    view->flow()->goTo(MacOnboardingSetupPage::Finish);
    harness.finishAnimations();
    const QImage off = harness.grab(u"finish"_s, u"login-item-off"_s);
    // A browser is ready here, so the login item alone holds Continue back.
    EXPECT_FALSE(item(u"continueButton"_s)->isEnabled());
    EXPECT_EQ(item(u"messageText"_s)->property("text").toString(), u"Turn on Start at login to continue."_s);
    // Without a desktop picture the card shows its red-brown to orange stand-in.
    const QColor fallback = colourAt(off, "menuBarCard", QPointF(40, 60));
    // Comparing two channels with a margin of 40, not exact values, leaves room for the gradient
    // at the sampled point.
    EXPECT_GT(fallback.red(), fallback.blue() + 40) << fallback.name().toStdString();
    EXPECT_EQ(item(u"doodleArrow"_s)->opacity(), 1.0);

    view->finish()->setLaunchesAtLogin(true);
    harness.finishAnimations();
    harness.grab(u"finish"_s, u"ready"_s);
    EXPECT_TRUE(item(u"continueButton"_s)->isEnabled());
    EXPECT_FALSE(item(u"messageText"_s)->isVisible());
    // Sharing is on before a choice is made, so turning it off below is a real change.
    EXPECT_TRUE(item(u"analyticsCardSwitch"_s)->property("checked").toBool());

    // The analytics switch stores the choice and tells the telemetry client.
    view->finish()->setSharesAnalytics(false);
    harness.finishAnimations();
    EXPECT_FALSE(item(u"analyticsCardSwitch"_s)->property("checked").toBool());
    // The choice has to arrive in three places: the switch, the stored setting and the last
    // telemetry record.
    EXPECT_EQ(m_standard.boolean(QuorvaneAnalyticsSharing::defaultsKey.toString()), false);
    const auto records = m_recorder->records();
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.last(), QuorvaneTelemetryRecord(QuorvaneTelemetryRecord::Enabled {false}));
    harness.grab(u"finish"_s, u"analytics-off"_s);

    // The desktop picture replaces the stand-in once the desktop names one. The new window's check of the browsers
    // finds Chrome closed.
    harness.close();
    QList<BrowserInstrumentSurface> closed = quorvane::testing::sampleBrowserSurfaces();
    closed.first().status = BrowserAutomationStatus::BrowserNotRunning;
    answerBrowserChecks(closed);
    auto *pictured = makeView(
        MacOnboardingStep::Setup, [picturePath](DesktopPictureLookup::Answer answer) { answer(picturePath); });
    ASSERT_NE(show(*pictured), nullptr);
    pictured->flow()->goTo(MacOnboardingSetupPage::Finish);
    harness.finishAnimations();
    const QImage withPicture = harness.grab(u"finish"_s, u"desktop-picture"_s);
    const QColor blue = colourAt(withPicture, "menuBarCard", QPointF(40, 60));
    EXPECT_GT(blue.blue(), blue.red() + 40) << blue.name().toStdString();
}

// Where the desktop shows no tray icons the finish page says where the app is instead, and on GNOME what brings
// a tray back.
TEST_P(OnboardingRender, finishSaysWhereTheAppLivesOnThisDesktop)
{
    // An empty hintPart means that no hint may show; in the other rows the visible hint has to
    // contain it.
    const struct {
        const char *state;
        MacOnboardingTrayKind kind;
        QString caption;
        QString hintPart;
    } cases[] = {
        {"tray", MacOnboardingTrayKind::Tray, u"Find us in the tray"_s, QString()},
        {"gnome-without-tray", MacOnboardingTrayKind::GnomeWithoutTray, u"Find us at the top right"_s,
            u"AppIndicator extension"_s},
        {"without-tray", MacOnboardingTrayKind::NoTray, u"Find us at the top right"_s, u"no tray icons"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        // makeView() builds its own environment, so this case sets the tray kind on a local one
        // and makes the view itself.
        MacOnboardingEnvironment desktop = environment();
        desktop.trayKind = [kind = c.kind] { return kind; };
        ViewTheme *theme = &harness.theme();
        m_views.push_back(std::make_unique<MacOnboardingWindowView>(
            std::move(desktop), harness.clock().clock(), harness.clock().scheduler(),
            [theme] { return theme->reducesMotion(); }, MacOnboardingStep::Setup, [] {}, [] {}));
        MacOnboardingWindowView &view = *m_views.back();
        ASSERT_NE(show(view), nullptr);
        view.flow()->goTo(MacOnboardingSetupPage::Finish);
        harness.finishAnimations();
        harness.grab(u"finish"_s, QString::fromLatin1(c.state));
        EXPECT_EQ(item(u"menuBarCardCaption"_s)->property("text").toString(), c.caption);
        const QQuickItem *hint = item(u"trayHint"_s);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->isVisible(), !c.hintPart.isEmpty());
        if (!c.hintPart.isEmpty()) {
            EXPECT_TRUE(hint->property("text").toString().contains(c.hintPart));
        }
        // The hint fits above the buttons.
        const QQuickItem *buttons = item(u"continueButton"_s);
        ASSERT_NE(buttons, nullptr);
        // The y axis points down: the hint's lower edge may touch the top of the buttons but not
        // pass it.
        EXPECT_LE(hint->mapToScene(QPointF(0, hint->height())).y(), buttons->mapToScene(QPointF(0, 0)).y());
        // One harness serves all the desktops, so each window is closed before the next is shown,
        // while the views live on in m_views.
        harness.close();
    }
}

TEST_P(OnboardingRender, menuBarArrowDrawsItselfAfterASecond)
{
    harness.theme().setAppearance({GetParam(), false, false});
    auto *view = makeView(MacOnboardingStep::Setup);
    ASSERT_NE(show(*view), nullptr);
    view->flow()->goTo(MacOnboardingSetupPage::Finish);
    // Half a second after the page change the arrow is still hidden. At 1.25 seconds it is being
    // drawn, so trimEnd lies strictly between 0 and 1; half a second more, with the animations
    // ended, brings it to 1.
    harness.advance(0.5);
    const auto *arrow = item(u"doodleArrow"_s);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->opacity(), 0.0);
    harness.advance(0.75);
    EXPECT_GT(arrow->property("trimEnd").toDouble(), 0.0);
    EXPECT_LT(arrow->property("trimEnd").toDouble(), 1.0);
    harness.grab(u"finish"_s, u"arrow-drawing"_s);
    harness.advance(0.5);
    harness.finishAnimations();
    EXPECT_EQ(arrow->property("trimEnd").toDouble(), 1.0);
}

// Names each run by its scheme, as in Schemes/OnboardingRender.welcome/dark, where the default
// name would end in an index.
INSTANTIATE_TEST_SUITE_P(Schemes, OnboardingRender, ::testing::Values(true, false),
    [](const auto &info) { return std::string(info.param ? "dark" : "light"); });

} // namespace
} // namespace quorvane::testing
