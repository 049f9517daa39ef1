/*
 * Shows the popup's explainer trays and its status toast in gallery pages and checks where they
 * sit, how they are coloured and which clicks they take or let through. The pages count the
 * requests their buttons make, and the tests read those counters from the root item. A request is
 * only counted, so a tray stays up until a test changes `isPresented` itself. Expected colours are
 * worked out by layering the theme's translucent colours the way the page stacks them. The view
 * holds pointers to presenters owned by the fixture or the test, so a test closes the harness
 * before it ends.
 */
#include "view-render-harness.h"

#include "views-base/menu-bar-popup-tray-route.h"

#include "foundation/json-coding.h"
#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"
#include "popup-chrome/menu-bar-share-picker-presenter.h"
#include "popup-chrome/popup-external-interactions.h"
#include "popup-chrome/trays/menu-bar-popup-tray-styles.h"
#include "social/menu-bar-social-link-state.h"

#include <QTest>

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Route = MenuBarPopupTrayRoute;

// `TrayGallery` becomes `qrc:/PopupChromeTests/qml/TrayGallery.qml`.
QUrl trayGallery(const char *name)
{
    return QUrl(u"qrc:/PopupChromeTests/qml/"_s + QLatin1StringView(name) + u".qml"_s);
}

// The tolerance holds for each channel separately and includes its limit; alpha isn't compared.
bool nearColour(const QColor &a, const QColor &b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

/// `over` with `top` drawn on it at `top`'s opacity.
QColor composite(const QColor &top, const QColor &over)
{
    // Black at an opacity of 0.4 over white gives 0.6 in each channel. The alpha of `over` is
    // ignored and the result is opaque, so layers have to be combined from the bottom up.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + over.redF() * (1 - a)),
        float(top.greenF() * a + over.greenF() * (1 - a)), float(top.blueF() * a + over.blueF() * (1 - a)));
}

// `trayCases()` builds its list on the first call, made while the tests run, and by then this
// constant has been initialised.
const QUrl inviteLink(u"https://quorvane.app/invite/K7Q2M9"_s);

// `state` names both the failure trace and the grabbed image, so it should be different in each
// case. The link defaults to loading, which lets cases without a link leave it out.
struct TrayCase {
    const char *state;
    Route route;
    MenuBarSocialLinkState link = MenuBarSocialLinkState::loading();
};

/// Every explainer tray, the invite tray in each of its link states.
const std::vector<TrayCase> &trayCases()
{
    // Built once and kept for the whole run, so the returned reference stays valid. The first
    // entry matters: the test of the close buttons takes it as its example.
    static const std::vector<TrayCase> cases {
        {"controls", Route::controlsInfo()},
        {"streak", Route::dailyRecapInfo(MenuBarDailyRecapStep::Streak)},
        {"xp", Route::dailyRecapInfo(MenuBarDailyRecapStep::Xp)},
        {"access", Route::accessInfo()},
        {"friction", Route::frictionInfo()},
        {"override", Route::overrideInfo()},
        {"hardcore", Route::hardcoreInfo()},
        {"quit-confirmation", Route::quitConfirmation()},
        {"invite-ready", Route::socialLink(), MenuBarSocialLinkState::ready(inviteLink)},
        {"invite-loading", Route::socialLink(), MenuBarSocialLinkState::loading()},
        {"invite-failed", Route::socialLink(),
            MenuBarSocialLinkState::failed(u"Social link couldn’t load. Refresh Social and try again."_s)},
    };
    return cases;
}

/// Every render test runs in the dark and the light scheme.
class TraysRender : public testing::TestWithParam<bool> {
protected:
    // The order of these members counts. The share presenter is built from the harness's
    // scheduler, so the harness has to come first, and destruction in reverse order lets the
    // presenter go while that scheduler still exists.
    ViewRenderHarness harness {u"popup-chrome"_s, GetParam()};
    PopupExternalInteractions interaction;
    MenuBarSharePickerPresenter sharePresenter {harness.scheduler(), [](const QUrl &) { return true; }};

    // The explainer is dereferenced without a check, so the case's route must have one. The
    // explainer and the link state are copied into variants, which is why a temporary case will
    // do; the two presenters are passed as pointers.
    QQuickItem *showTray(const TrayCase &c)
    {
        return harness.show(trayGallery("TrayGallery"),
            {{u"explainer"_s, QVariant::fromValue(*c.route.explainer())},
                {u"socialLinkState"_s, QVariant::fromValue(c.link)},
                {u"interaction"_s, QVariant::fromValue(&interaction)},
                {u"sharePresenter"_s, QVariant::fromValue(&sharePresenter)}});
    }
    // For items that must exist: a missing one records a failure and gives null. Tests that expect
    // an item to be gone call `harness.find` instead.
    QQuickItem *item(const char *objectName)
    {
        QQuickItem *found = harness.find(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }
    // Finishes the animations after each click, so the next look-up sees settled positions.
    void clickAt(QPointF scenePoint)
    {
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, scenePoint.toPoint());
        harness.finishAnimations();
    }
    void click(const char *objectName)
    {
        if (QQuickItem *target = item(objectName))
            clickAt(target->mapToScene(QPointF(target->width() / 2, target->height() / 2)));
    }
    // A property that doesn't exist also reads as 0, so a mistyped name can't be told from a
    // counter nobody has raised.
    [[nodiscard]] int counter(const char *name) const { return harness.root()->property(name).toInt(); }
};

TEST_P(TraysRender, everyExplainerTrayInItsContainer)
{
    for (const TrayCase &c : trayCases()) {
        SCOPED_TRACE(c.state);
        ASSERT_NE(showTray(c), nullptr);
        const QImage image = harness.grab(u"tray"_s, QString::fromLatin1(c.state));
        const auto *card = item("trayCard");
        ASSERT_NE(card, nullptr);
        // The card rests 16 pt above the bottom edge and from the sides, its content inside 20 pt of padding.
        const QRectF cardArea = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        // 446 by 560 is the area of the page that the distances are measured against.
        const QRectF window = harness.root()->mapRectToScene(QRectF(0, 0, 446, 560));
        EXPECT_NEAR(window.bottom() - cardArea.bottom(), 16, 0.5);
        EXPECT_NEAR(cardArea.left() - window.left(), 16, 0.5);
        // With its bottom edge 16 above the window's, a card that passes this is more than 134
        // high.
        EXPECT_LT(cardArea.top(), window.bottom() - 150) << "the card holds its content";
        // The scrim dims the page above the card.
        const bool isDark = GetParam();
        // The point lies 6 in from the right edge and 8 above the card, so it shows the scrim over
        // the page and nothing of the card.
        const QColor scrimmed = harness.pixel(image, QPointF(window.right() - 6, cardArea.top() - 8));
        const QColor material = harness.theme().material();
        // Material over the window colour comes first and the scrim goes on top of that. Swapping
        // translucent layers would give another colour.
        const QColor base = composite(material, QColor(harness.window().color()));
        EXPECT_TRUE(nearColour(scrimmed, composite(MenuBarPopupTrayLook::make(isDark).scrim, base), 8))
            << scrimmed.name().toStdString();
        // Each pass shows its tray afresh, so none inherits the state of the one before.
        harness.close();
    }
}

TEST_P(TraysRender, buttonsCallTheirOneActionAndTheTrayClosesOnlyFromOutsideTheCard)
{
    ASSERT_NE(showTray(trayCases().front()), nullptr);
    click("explainerClose");
    // Only the counter moves. The tray is still presented, which is why more buttons can be
    // clicked straight away.
    EXPECT_EQ(counter("closeRequests"), 1);
    click("gotIt");
    EXPECT_EQ(counter("closeRequests"), 2);
    const auto *gotIt = item("gotIt");
    const auto *explainer = item("explainer");
    EXPECT_EQ(gotIt->width(), explainer->width()) << "\"Got it\" fills the width";

    // A click in the card's padding does nothing; the scrim and the margin around the card close.
    const auto *card = item("trayCard");
    // (8, 8) is inside the card but within its 20 pt of padding, so it hits no control.
    clickAt(card->mapToScene(QPointF(8, 8)));
    EXPECT_EQ(counter("closeRequests"), 2);
    // 8 below the card is the middle of the 16 pt margin.
    clickAt(card->mapToScene(QPointF(card->width() / 2, card->height() + 8)));
    EXPECT_EQ(counter("closeRequests"), 3) << "the margin below the card";
    clickAt(harness.root()->mapToScene(QPointF(200, 40)));
    EXPECT_EQ(counter("closeRequests"), 4) << "the scrim";
    EXPECT_EQ(harness.find(u"page"_s)->property("clicks").toInt(), 0) << "nothing reaches the page";

    // Kept from the first presentation, as the measure for the card's height when it is presented
    // again.
    const qreal presentedCardHeight = card->height();
    harness.root()->setProperty("isPresented", false);
    harness.finishAnimations();
    EXPECT_FALSE(item("tray")->isVisible());
    // The loader lets its item go with a deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // `item` would record a failure for the null that is wanted here.
    EXPECT_EQ(harness.find(u"explainer"_s), nullptr) << "a dismissed tray gives its content back";
    clickAt(harness.root()->mapToScene(QPointF(200, 40)));
    EXPECT_EQ(harness.find(u"page"_s)->property("clicks").toInt(), 1) << "a closed tray lets clicks through";
    // The click that reached the page must not count as a request to close as well.
    EXPECT_EQ(counter("closeRequests"), 4);

    // Presenting again makes the content before the first frame, so the card rises at its full height.
    harness.root()->setProperty("isPresented", true);
    // No time has passed since the property changed, so the content has to be created by that
    // change itself.
    EXPECT_NE(harness.find(u"explainer"_s), nullptr);
    // Settles the sizes before the height is read, without waiting for the rise to end.
    harness.layOut();
    EXPECT_EQ(item("trayCard")->height(), presentedCardHeight);
    click("gotIt");
    EXPECT_EQ(counter("closeRequests"), 5);
    harness.close();
}

TEST_P(TraysRender, quitButtonsShareTheRowAndOnlyQuitConfirms)
{
    ASSERT_NE(showTray({"quit-confirmation", Route::quitConfirmation()}), nullptr);
    // Compares the two widths with each other, so the test doesn't depend on the card's own width.
    EXPECT_EQ(item("keepRunning")->width(), item("quit")->width());
    EXPECT_FALSE(item("gotIt")->isVisible());
    click("keepRunning");
    // Keeping the app running is an ordinary request to close. Quit raises only its own counter,
    // so this one must still be 1 after the second click.
    EXPECT_EQ(counter("closeRequests"), 1);
    EXPECT_EQ(counter("quitConfirmations"), 0);
    click("quit");
    EXPECT_EQ(counter("closeRequests"), 1);
    EXPECT_EQ(counter("quitConfirmations"), 1);
    harness.close();
}

TEST_P(TraysRender, inviteFooterFollowsTheLinkState)
{
    ASSERT_NE(showTray({"invite-failed", Route::socialLink(), MenuBarSocialLinkState::failed(u"Offline."_s)}), nullptr);
    EXPECT_FALSE(item("gotIt")->isVisible()) << "the invite tray has no \"Got it\"";
    EXPECT_LT(item("inviteRetry")->width(), item("explainer")->width() / 2) << "\"Try again\" keeps its own width";
    click("inviteRetry");
    EXPECT_EQ(counter("retryRequests"), 1);
    EXPECT_EQ(counter("closeRequests"), 0);

    // The state changes on the page already shown, so the footer has to follow the property and
    // can't rely on being created anew.
    harness.root()->setProperty("socialLinkState", QVariant::fromValue(MenuBarSocialLinkState::ready(inviteLink)));
    harness.finishAnimations();
    // The failure text has to be hidden but still exist, since `item` fails for an item that isn't
    // there.
    EXPECT_FALSE(item("inviteFailure")->isVisible());
    EXPECT_EQ(item("inviteShare")->width(), item("explainer")->width());
    click("inviteShare");
    EXPECT_EQ(counter("sharePresentations"), 1);
    EXPECT_TRUE(sharePresenter.isPickerShown());
    EXPECT_EQ(interaction.externalInteractionCount(), 1) << "the popup stays open while the picker shows";
    harness.grab(u"tray"_s, u"invite-sharing"_s);
    QTest::keyClick(&harness.window(), Qt::Key_Escape);
    // The popup is given back 0.2 s after the picker is dismissed, so the count is read only after
    // that time.
    harness.advance(0.2);
    EXPECT_EQ(interaction.externalInteractionCount(), 0);
    harness.close();
}

TEST_P(TraysRender, aDarkTrayDrawsDarkInEitherScheme)
{
    ASSERT_NE(showTray({"streak", Route::dailyRecapInfo(MenuBarDailyRecapStep::Streak)}), nullptr);
    // Only the tray is set to dark; the theme keeps the scheme of the parameter.
    harness.root()->setProperty("appearance", int(MenuBarPopupTrayAppearance::Appearance::Dark));
    harness.finishAnimations();
    const QImage image = harness.grab(u"tray"_s, u"dark-appearance"_s);
    const auto *card = item("trayCard");
    const QRectF cardArea = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    const QRectF window = harness.root()->mapRectToScene(QRectF(0, 0, 446, 560));
    const QColor scrimmed = harness.pixel(image, QPointF(window.right() - 6, cardArea.top() - 8));
    // The page behind stays in its own scheme, so the base comes from the theme while the scrim
    // comes from the dark look. In the light run this mixes the two.
    const QColor base = composite(harness.theme().material(), QColor(harness.window().color()));
    EXPECT_TRUE(nearColour(scrimmed, composite(MenuBarPopupTrayLook::make(true).scrim, base), 8))
        << scrimmed.name().toStdString();
    // The point is 6 above the card's bottom edge, within the padding and below the content, and
    // 40 in from the right, away from the corner.
    const QColor cardColour = harness.pixel(image, cardArea.bottomRight() - QPointF(40, 6));
    EXPECT_LT(cardColour.lightness(), 70) << cardColour.name().toStdString();
    harness.close();
}

/// A deleted control that comes back whenever asked.
class RestorableDeletion final : public MenuBarPendingControlDeletion {
public:
    // Ignores the time it is given, so the outcome of Undo doesn't depend on how far the countdown
    // has run.
    MenuBarControlRestoreOutcome restore(Date) override { return MenuBarControlRestoreOutcome::Restored; }
};

TEST_P(TraysRender, toastWithUndoAndItsDrainingBar)
{
    MenuBarStatusBannerPresenter presenter(harness.clock(), harness.theme());
    ASSERT_NE(harness.show(trayGallery("ToastGallery"), {{u"presenter"_s, QVariant::fromValue(&presenter)}}), nullptr);
    EXPECT_FALSE(item("App toast")->isVisible());

    // The presenter takes ownership of the deletion. It gets it before the banner appears, so Undo
    // has something to restore from the start.
    presenter.setPendingControlDeletion(std::make_unique<RestorableDeletion>());
    presenter.showStatusBanner(MenuBarStatusBanner::make(u"Control deleted."_s, true));
    // Reduced motion: the countdown starts 0.22 s after the toast; 2 of its 5 s later 60 % is left.
    harness.advance(2.22);
    harness.finishAnimations();
    const QImage image = harness.grab(u"toast"_s, u"undo-draining"_s);
    const auto *toast = item("App toast");
    ASSERT_TRUE(toast->isVisible());
    // A share of the toast's width, so the check holds for any toast size. The tolerance of 0.02
    // is 0.1 s of the 5 s countdown.
    EXPECT_NEAR(item("countdownFill")->width() / toast->width(), 0.6, 0.02);
    EXPECT_TRUE(item("toastBlurBand")->isVisible());
    // The band's picture of the page arrives with a rendered frame.
    for (int frame = 0; frame < 5 && !item("toastBlurBand")->property("hasPicture").toBool(); ++frame) {
        (void)harness.grab(u"toast"_s, u"undo-draining"_s);
        QCoreApplication::processEvents();
    }
    // The loop stops at the first frame that has the picture and gives up after five; this check
    // tells the two apart.
    EXPECT_TRUE(item("toastBlurBand")->property("hasPicture").toBool())
        << "the band blurs a picture of the page, which the software renderer shows too";
    const QPointF top = toast->mapToScene(QPointF(0, 0));
    EXPECT_NEAR(top.y() - harness.root()->mapToScene(QPointF(0, 0)).y(), 18, 0.5);
    // Reads the image grabbed before the loop. The test hasn't moved the harness's time since, so
    // the toast's position still fits it.
    const QColor capsule = harness.pixel(image, toast->mapToScene(QPointF(toast->width() / 2, 4)));
    EXPECT_TRUE(nearColour(capsule, harness.theme().windowBackground(), 10)) << capsule.name().toStdString();

    // The capsule takes clicks; only Undo acts on them.
    const int pageClicks = harness.find(u"page"_s)->property("clicks").toInt();
    clickAt(toast->mapToScene(QPointF(8, toast->height() / 2)));
    EXPECT_EQ(harness.find(u"page"_s)->property("clicks").toInt(), pageClicks);
    EXPECT_TRUE(presenter.hasPendingControlDeletion());
    click("Undo control deletion");
    // Undo uses the deletion up, so there is nothing left to restore a second time.
    EXPECT_FALSE(presenter.hasPendingControlDeletion());
    // The confirmation replaces the first message only after a short wait, so the time has to move
    // before the banner is read.
    harness.advance(0.2);
    harness.finishAnimations();
    // Fatal, because the next line reads the message through the banner.
    ASSERT_TRUE(presenter.statusBanner());
    EXPECT_EQ(presenter.statusBanner()->message, u"Control restored."_s);
    EXPECT_FALSE(item("Undo control deletion")->isVisible());
    harness.grab(u"toast"_s, u"restored"_s);

    // Without Undo the toast lets clicks through to the page.
    clickAt(toast->mapToScene(QPointF(toast->width() / 2, toast->height() / 2)));
    EXPECT_EQ(harness.find(u"page"_s)->property("clicks").toInt(), pageClicks + 1);

    // Nothing in the test clears the confirmation; it has to leave by itself within these 4 s.
    harness.advance(4.0);
    harness.finishAnimations();
    EXPECT_FALSE(item("App toast")->isVisible());
    EXPECT_FALSE(item("toastBlurBand")->isVisible());
    harness.close();
}

TEST_P(TraysRender, reducedTransparencyLeavesTheBlurBandOut)
{
    // Set before the page is shown, so the toast never appears under the harness's default
    // appearance.
    harness.theme().setAppearance({GetParam(), true, true});
    MenuBarStatusBannerPresenter presenter(harness.clock(), harness.theme());
    ASSERT_NE(harness.show(trayGallery("ToastGallery"), {{u"presenter"_s, QVariant::fromValue(&presenter)}}), nullptr);
    presenter.showStatusBanner(MenuBarStatusBanner::make(u"Control saved."_s, false));
    harness.finishAnimations();
    EXPECT_TRUE(item("App toast")->isVisible());
    EXPECT_FALSE(item("toastBlurBand")->isVisible());
    harness.grab(u"toast"_s, u"plain"_s);

    presenter.clearStatusBanner();
    // Read with no time passed and no animation finished, so a toast that fades out would fail
    // here.
    EXPECT_FALSE(item("App toast")->isVisible()) << "an account change removes the toast at once";
    harness.close();
}

// Runs every test above twice and puts the scheme at the end of its name.
INSTANTIATE_TEST_SUITE_P(Schemes, TraysRender, testing::Values(false, true),
    [](const auto &info) { return std::string(info.param ? "dark" : "light"); });

} // namespace
} // namespace quorvane
