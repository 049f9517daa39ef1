/*
 * Checks the decision rules behind onboarding without opening a window: the required step, the
 * setup pages, the browser rows, the tray corner, the sign-in buttons, the finish message, the
 * arrow's outline and the desktop picture setting. The rules are called directly with their
 * arguments and there is no shared fixture, so the tests do not depend on their order. Where a
 * test walks a table of cases, SCOPED_TRACE puts the case into the failure message.
 */
#include "onboarding/mac-onboarding-browser-row.h"
#include "onboarding/mac-onboarding-doodle-arrow.h"
#include "onboarding/mac-onboarding-finish-model.h"
#include "onboarding/mac-onboarding-setup-page.h"
#include "onboarding/mac-onboarding-store.h"
#include "onboarding/mac-onboarding-welcome-model.h"
#include "onboarding/mac-onboarding-window-view.h"

#include "onboarding/desktop-picture-lookup.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Kind = UserSessionStatus::Kind;
using Status = BrowserAutomationStatus;

// The running flag comes last with a default, as Edge in the row test is the one browser here that
// is open.
BrowserInstrumentSurface surface(
    SupportedBrowser browser, Status status, bool installed, bool included, bool running = false)
{
    return {.browser = browser,
        .status = status,
        .isInstalled = installed,
        .isRunning = running,
        .isIncludedInBlocking = included};
}

// The session is asked first, then the flag, then the browsers. Checking and signing in give no
// step, and signed out gives SignIn even with setup completed. With a session and no completed
// setup, Setup is required unless an installed and included browser is authorised or still
// unprobed. Linking, signing out and deleting count as having a session.
TEST(MacOnboardingStore, requiredStepFollowsTheSessionTheBrowsersAndTheFlag)
{
    const auto chrome = [](Status status, bool installed, bool included) {
        return QList {surface(SupportedBrowser::GoogleChrome, status, installed, included)};
    };
    // An empty step covers two situations: waiting for an answer that is still due, and having
    // nothing left to ask. The case names tell them apart.
    const struct {
        const char *name;
        Kind status;
        QList<BrowserInstrumentSurface> surfaces;
        bool hasCompletedSetup;
        std::optional<MacOnboardingStep> step;
    } cases[] = {
        {"checking waits", Kind::Checking, {}, false, std::nullopt},
        {"signing in waits", Kind::SigningIn, {}, true, std::nullopt},
        {"signed out asks to sign in", Kind::SignedOut, {}, false, MacOnboardingStep::SignIn},
        {"signed out ignores the flag", Kind::SignedOut, chrome(Status::Authorized, true, true), true,
            MacOnboardingStep::SignIn},
        {"completed setup needs nothing", Kind::SignedIn, {}, true, std::nullopt},
        {"no browsers at all", Kind::SignedIn, {}, false, MacOnboardingStep::Setup},
        {"ready browser", Kind::SignedIn, chrome(Status::Authorized, true, true), false, std::nullopt},
        {"unprobed included browser waits", Kind::SignedIn, chrome(Status::Unknown, true, true), false, std::nullopt},
        {"needs consent", Kind::SignedIn, chrome(Status::NeedsConsent, true, true), false, MacOnboardingStep::Setup},
        {"denied", Kind::SignedIn, chrome(Status::Denied, true, true), false, MacOnboardingStep::Setup},
        {"authorised but not included", Kind::SignedIn, chrome(Status::Authorized, true, false), false,
            MacOnboardingStep::Setup},
        {"authorised but not installed", Kind::Linking, chrome(Status::Authorized, false, true), false,
            MacOnboardingStep::Setup},
        {"signing out with a ready browser", Kind::SigningOut, chrome(Status::Authorized, true, true), false,
            std::nullopt},
        {"deleting without browsers", Kind::Deleting, {}, false, MacOnboardingStep::Setup},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacOnboardingStore::requiredStep(c.status, c.surfaces, c.hasCompletedSetup), c.step);
    }
}

TEST(MacOnboardingSetupPage, pagesComeInOrderWithTheirStepNames)
{
    // The numbers just outside the range, -1 and 3, have to give no page instead of being cast to
    // one that does not exist; their names are not compared.
    const struct {
        int raw;
        std::optional<MacOnboardingSetupPage> page;
        const char16_t *name;
    } cases[] = {
        {-1, std::nullopt, u""},
        {0, MacOnboardingSetupPage::Welcome, u"welcome"},
        {1, MacOnboardingSetupPage::BrowserAccess, u"browser_access"},
        {2, MacOnboardingSetupPage::Finish, u"finish"},
        {3, std::nullopt, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(macOnboardingSetupPage(c.raw), c.page);
        if (c.page) {
            EXPECT_EQ(macOnboardingStepName(*c.page), QString::fromUtf16(c.name));
        }
    }
}

// Five surfaces go in and four rows come out, since Safari is dropped. The callbacks say, in
// order, which browser is being checked, what a browser is called and which can be restarted.
// Opera's running check outranks its denied status, so its row reads Checking and its switch is
// disabled.
TEST(MacOnboardingBrowserRow, rowsShowTheRuntimeAndFlipsAskTheRightThing)
{
    using Action = MacOnboardingBrowserToggleAction;
    const QList<BrowserInstrumentSurface> surfaces {
        surface(SupportedBrowser::GoogleChrome, Status::Authorized, true, true),
        surface(SupportedBrowser::Safari, Status::BrowserNotInstalled, false, false),
        surface(SupportedBrowser::MicrosoftEdge, Status::NeedsConsent, true, false, true),
        surface(SupportedBrowser::Brave, Status::Authorized, true, false),
        surface(SupportedBrowser::Opera, Status::Denied, true, false),
    };
    // Chrome's inclusion comes from the included set, not from the surface.
    const QSet<QString> included {u"com.google.Chrome"_s};
    // Debian's Chromium goes by its own name; Safari cannot run here and is not offered.
    const auto rows = MacOnboardingBrowserRow::make(
        surfaces, included, [](SupportedBrowser browser) { return browser == SupportedBrowser::Opera; },
        [](SupportedBrowser browser) {
            // Chrome alone gets another name; the other browsers keep the short name.
            return browser == SupportedBrowser::GoogleChrome ? u"Chromium"_s : shortName(browser);
        },
        [](SupportedBrowser) { return true; });
    // turnOn and turnOff are the answers of actionFor(true) and actionFor(false); an empty one
    // means that the flip asks for nothing.
    const struct {
        const char *title;
        const char *detail;
        bool isOn;
        bool isEnabled;
        std::optional<Action> turnOn;
        std::optional<Action> turnOff;
    } expected[] = {
        {"Chromium", "On", true, true, Action::Include, Action::Exclude},
        // Open without access: asking it could only be refused, so the switch restarts it with access.
        {"Edge", "Off", false, true, Action::RestartBrowser, Action::Exclude},
        {"Brave", "Off", false, true, Action::Include, Action::Exclude},
        {"Opera", "Checking", false, false, std::nullopt, std::nullopt},
    };
    // Asserted, not just expected, because the loop reads both lists with the same index.
    ASSERT_EQ(rows.size(), std::ssize(expected));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto &e = expected[i];
        SCOPED_TRACE(e.title);
        EXPECT_EQ(rows.at(i).title, QString::fromLatin1(e.title));
        EXPECT_EQ(rows.at(i).detail, QString::fromLatin1(e.detail));
        EXPECT_EQ(rows.at(i).toggle.isOn, e.isOn);
        EXPECT_EQ(rows.at(i).toggle.isEnabled, e.isEnabled);
        EXPECT_EQ(rows.at(i).actionFor(true), e.turnOn);
        // The answer does not depend on where the switch stands: Edge is already off, and turning
        // it off still gives Exclude.
        EXPECT_EQ(rows.at(i).actionFor(false), e.turnOff);
        // Dividers stand between rows: with four rows, i = 0 to 2 show one and i = 3 does not.
        EXPECT_EQ(rows.at(i).showsDivider, i + 1 != rows.size());
        EXPECT_EQ(rows.at(i).accessibleName, QString::fromLatin1(e.title) + u" browser access"_s);
    }
    // Without surfaces there are no rows, even though the included set still names Chrome.
    EXPECT_TRUE(MacOnboardingBrowserRow::make({}, included, {}).isEmpty());
    // An open browser that a restart cannot bring back as it was (a headless one, say) is asked instead.
    EXPECT_EQ(MacOnboardingBrowserRow::make(surfaces, included, {}).at(1).actionFor(true), Action::RequestPermission);
    // Without names, the short names.
    EXPECT_EQ(MacOnboardingBrowserRow::make(surfaces, included, {}).first().title, u"Chrome"_s);
}

TEST(MacOnboardingTrayCorner, theCardPointsWhereTheTrayIconIs)
{
    const QRectF screen(0, 0, 1920, 1080);
    // Starts at x = 1920, right of the first screen, so a rule that forgets the screen's origin
    // fails on it.
    const QRectF secondScreen(1920, 0, 1280, 1024);
    // place holds the icon's rectangle and then its screen's. A default corner means top right.
    const struct {
        const char *name;
        std::optional<std::pair<QRectF, QRectF>> place;
        MacOnboardingTrayCorner corner;
    } cases[] = {
        {"no tray: the floating item's top right", std::nullopt, {}},
        {"top right panel", std::pair {QRectF(1880, 4, 22, 22), screen}, {}},
        {"bottom right panel", std::pair {QRectF(1880, 1054, 22, 22), screen}, {.isAtBottom = true}},
        {"bottom left panel", std::pair {QRectF(40, 1054, 22, 22), screen}, {.isAtBottom = true, .isAtLeft = true}},
        {"top left, on a second screen", std::pair {QRectF(1960, 2, 22, 22), secondScreen}, {.isAtLeft = true}},
        {"an empty screen says nothing", std::pair {QRectF(40, 1054, 22, 22), QRectF()}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The icon belongs to the side it is nearer to: x = 1880 of 1920 is right, y = 1054 of
        // 1080 is bottom. On the second screen x = 1960 is 40 from that screen's left edge, hence
        // left. An empty screen has no sides to compare, so the default stays even for an icon
        // that would be bottom left.
        EXPECT_EQ(MacOnboardingTrayCorner::of(c.place), c.corner);
    }
}

// The provider used last moves to the front and carries the badge; without one Apple leads. While
// a sign-in runs both buttons are disabled but only the chosen one loads: with Apple running and
// Google used last, Google comes first with the badge and Apple second with the loading state.
TEST(MacOnboardingProviderButtons, orderPrimaryLoadingAndBadgeFollowTheSession)
{
    // An account without details is enough, as the signed-in case needs only the status.
    const auto account = QuorvaneAccountMeData {};
    const struct {
        const char *name;
        UserSessionStatus status;
        std::optional<QuorvaneAccountProvider> lastUsed;
        const char *order;
        bool disabled;
        const char *loading;
        const char *badge;
    } cases[] = {
        {"nothing recorded", UserSessionStatus::signedOut(), std::nullopt, "apple,google", false, "", ""},
        {"google last time", UserSessionStatus::signedOut(), QuorvaneAccountProvider::Google, "google,apple", false, "",
            "google"},
        {"checking", UserSessionStatus::checking(), std::nullopt, "apple,google", true, "", ""},
        {"signing in with apple", UserSessionStatus::signingIn(QuorvaneAccountProvider::Apple),
            QuorvaneAccountProvider::Google, "google,apple", true, "apple", "google"},
        {"signed in", UserSessionStatus::signedIn(account), std::nullopt, "apple,google", false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto buttons = AccountProviderChoice::make(c.status, c.lastUsed);
        ASSERT_EQ(buttons.size(), 2);
        QStringList order;
        for (const auto &button : buttons) {
            order.append(button.provider);
            // Comparing addresses identifies the first button, so the loop has to bind by
            // reference; a copy would have another address.
            EXPECT_EQ(button.isPrimary, &button == &buttons.first());
            EXPECT_EQ(button.isDisabled, c.disabled);
            EXPECT_EQ(button.isLoading, button.provider == QLatin1StringView(c.loading));
            EXPECT_EQ(button.isBlocked(), c.disabled || button.isLoading);
            EXPECT_EQ(button.showsLastUsedBadge, button.provider == QLatin1StringView(c.badge));
            EXPECT_EQ(
                button.title, button.provider == u"apple"_s ? u"Continue with Apple"_s : u"Continue with Google"_s);
        }
        EXPECT_EQ(order.join(u','), QString::fromLatin1(c.order));
    }
}

TEST(MacOnboardingFinishMessage, continueNeverWaitsWithoutAReason)
{
    const QString failure = u"The login item could not be registered."_s;
    // The flag beside the text is true for a reported failure and false for a hint about what is
    // left to do.
    const struct {
        const char *name;
        bool browserIsReady;
        bool launchesAtLogin;
        std::optional<QString> error;
        MacOnboardingFinishMessage message;
    } cases[] = {
        {"all set", true, true, std::nullopt, {}},
        {"login item off", true, false, std::nullopt, {u"Turn on Start at login to continue."_s, false}},
        {"no browser", false, true, std::nullopt, {u"Turn on a browser on the previous page to continue."_s, false}},
        {"failure comes first", false, false, failure, {failure, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // In the last case the browser and the login item are missing as well, yet the failure's
        // text alone is returned. With nothing missing the message is empty.
        EXPECT_EQ(MacOnboardingFinishMessage::make(c.browserIsReady, c.launchesAtLogin, c.error), c.message);
    }
}

TEST(MacOnboardingDoodleArrow, outlineRisesToTheTipAndTrimsInDrawingOrder)
{
    // In a box of 76 by 46 the tail lies 4 above the lower edge, at (3, 42), and the tip 5 in from
    // the right, at (71, 5).
    const QPainterPath path = MacOnboardingDoodleArrow::outline(QRectF(0, 0, 76, 46));
    // Qt keeps the quadratic barbs as cubic curves: three elements each.
    ASSERT_EQ(path.elementCount(), 1 + 3 + 1 + 3 + 3);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(3, 42));
    // A cubic curve is stored as two control points and an end point, so elements 1 and 2 are the
    // bends, at (28.88, 41.4) and (53.2, 5.52), and element 3 is the tip.
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(0.38 * 76, 0.9 * 46));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(0.7 * 76, 0.12 * 46));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(71, 5));
    // The pen is lifted to the far end of the upper barb and drawn back to the tip, then down the
    // lower barb. Elements 4 to 10 are thus a second stroke through the tip.
    EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(56, 5));
    EXPECT_EQ(QPointF(path.elementAt(7)), QPointF(71, 5));
    // The lower barb as long as the upper one: from the tip 15 points down.
    EXPECT_EQ(QPointF(path.elementAt(10)), QPointF(69, 20));

    EXPECT_TRUE(MacOnboardingDoodleArrow::trimmed(path, 0.0).isEmpty());
    // Half the length is still on the shaft: one line from the tail, not reaching the tip.
    const auto half = MacOnboardingDoodleArrow::trimmed(path, 0.5);
    // Tail and tip are about 77 apart in a straight line and the barbs add about 30, so half of
    // the whole length ends before the tip.
    ASSERT_EQ(half.size(), 1);
    EXPECT_EQ(half.first().first(), QPointF(3, 42));
    EXPECT_GT(QLineF(half.first().last(), QPointF(71, 5)).length(), 5.0);
    const auto whole = MacOnboardingDoodleArrow::trimmed(path, 1.0);
    // One line for the shaft and one for the head, as the path holds two separate strokes.
    ASSERT_EQ(whole.size(), 2);
    EXPECT_LT(QLineF(whole.first().last(), QPointF(71, 5)).length(), 1e-6);
    // Points found along a curve carry rounding errors, hence the small tolerance.
    EXPECT_LT(QLineF(whole.last().last(), QPointF(69, 20)).length(), 1e-6);
}

TEST(DesktopPictureLookup, settingNamesALocalFileOrNothing)
{
    // The setting is taken as printed text: it may be quoted either way, end in a newline, hold a
    // file URL with %20 for a space, or be a plain absolute path whose parent step is resolved.
    const struct {
        const char *setting;
        std::optional<QString> path;
    } cases[] = {
        {"'file:///usr/share/backgrounds/gnome/blobs-l.svg'\n", u"/usr/share/backgrounds/gnome/blobs-l.svg"_s},
        {"\"file:///home/a%20b/Pictures/x.png\"", u"/home/a b/Pictures/x.png"_s},
        {"/home/a/../b/x.jpg", u"/home/b/x.jpg"_s},
        {"''", std::nullopt},
        {"'https://example.com/x.png'", std::nullopt},
        {"relative/x.png", std::nullopt},
    };
    // An empty, a remote and a relative setting all give no path, so a caller has one case to
    // handle when there is no local picture.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(DesktopPictureLookup::pathFromSetting(QString::fromUtf8(c.setting)), c.path);
    }
}

} // namespace
} // namespace quorvane
