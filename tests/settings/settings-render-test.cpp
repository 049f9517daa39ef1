/*
 * Shows the account gate and the settings page in a real window, once per colour scheme, and
 * checks items, pixels and input while saving screenshots. A test hands its model to
 * ViewRenderHarness::show(), lets the animations finish, then grabs the window, finds items by
 * object name and sends mouse or key events. Geometry and pixels are meaningful only once the
 * animations have finished. A view must be closed before its model is destroyed, so tests whose
 * gate model is a local variable close the harness themselves.
 */
#include "settings-page-fixture.h"
#include "view-render-harness.h"

#include "settings/account-gate-model.h"
#include "settings/settings-beta-updates-model.h"

#include <QDir>
#include <QKeyEvent>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Qt's own entry for window-system mouse events, which QTest uses too.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
    Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
// And for key events: shortcuts are matched on this path, as on a key of the keyboard.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
    const QString &text = QString(), bool autorepeat = false, ushort count = 1);

namespace quorvane::testing {
namespace {

const QUrl gateUrl(u"qrc:/Quorvane/Popup/qml/AccountGateView.qml"_s);
const QUrl pageUrl(u"qrc:/Quorvane/Popup/qml/MenuBarSettingsView.qml"_s);
/// The popup's frame.
constexpr QSize popupSize {446, 700};

/// The account screens and the settings page in the dark and the light scheme (the parameter: dark).
class SettingsRender : public SettingsPageFixture, public ::testing::WithParamInterface<bool> {
protected:
    // A member of the derived class, so it is built after the fixture's models and destroyed
    // before them. GoogleTest sets the parameter before construction, which is why GetParam() may
    // be used here.
    ViewRenderHarness harness {u"settings"_s, GetParam()};

    // Closes the view while the fixture's models still exist. Some tests have already closed it by
    // then, so close() has to tolerate a second call.
    void TearDown() override { harness.close(); }

    /// Searches the whole window: a repeater's delegates have no QObject parent, and sheets live in its overlay.
    static QVariantMap pageInputs(MenuBarSettingsViewModel &settings)
    {
        // The model goes in as a pointer, so the view follows the very object that the test goes
        // on to change.
        return {{u"viewModel"_s, QVariant::fromValue(&settings)}, {u"width"_s, popupSize.width()},
            {u"height"_s, popupSize.height()}};
    }
    QQuickItem *item(const QString &objectName)
    {
        // Gives null when no item has the name; callers check this before use wherever the item
        // might be missing.
        return ViewRenderHarness::findItem(harness.window().contentItem(), objectName);
    }
    // Clicks the centre of an item through the window-system path, so the press lands on whatever
    // is really at that point. The item has to be scrolled into view first. A failed assertion
    // leaves only this helper, not the calling test.
    void click(const QString &objectName)
    {
        harness.finishAnimations();
        // The picture is thrown away. Rendering a frame carries out pending layout, so the
        // position computed next is the final one.
        static_cast<void>(harness.window().grabWindow());
        QQuickItem *target = item(objectName);
        ASSERT_NE(target, nullptr) << objectName.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2.0, target->height() / 2.0));
        // Shared by all tests and moved on by 1000 ms per click, so that two clicks in a row are
        // not taken for a double click. The release follows its press by 10 ms.
        static int timestamp = 0;
        timestamp += 1000;
        QQuickWindow &window = harness.window();
        qt_handleMouseEvent(&window, centre, window.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
            QEvent::MouseButtonPress, Qt::NoModifier, timestamp);
        // The state lists the buttons still held after the event, hence no button here but the
        // left one at the press.
        qt_handleMouseEvent(&window, centre, window.mapToGlobal(centre), Qt::NoButton, Qt::LeftButton,
            QEvent::MouseButtonRelease, Qt::NoModifier, timestamp + 10);
        QCoreApplication::processEvents();
    }
    /// Saves the part of the last grab that an item covers, as its own screen.
    void saveCrop(const QImage &image, const QString &objectName, const QString &view, const QString &state)
    {
        // The item's position is read now, not when the image was taken, so nothing may scroll or
        // move between the grab and this call.
        const QQuickItem *target = item(objectName);
        ASSERT_NE(target, nullptr);
        // Adds a margin of 8 on each side: an item of 100 by 40 gives an area of 116 by 56.
        const QRectF area
            = target->mapRectToScene(QRectF(0, 0, target->width(), target->height())).adjusted(-8, -8, 8, 8);
        // Scene coordinates are logical while the image is in device pixels. At a ratio of 2, the
        // point (10, 20) lies at pixel (20, 40). Rounding outwards keeps partly covered pixels in
        // the crop.
        const qreal scale = image.devicePixelRatio();
        const QImage crop = image.copy(QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect());
        const QString directory = ViewRenderHarness::screensDirectory(u"settings"_s);
        QDir().mkpath(directory);
        EXPECT_TRUE(crop.save(directory + u'/' + view + u'-' + state + u'-' + harness.scheme() + u".png"_s));
    }
};

TEST_P(SettingsRender, signInScreen)
{
    const std::unique_ptr<UserSessionModel> signedOut = UserSessionModel::signedOutPreviewInit(m_standard);
    // Recorded before the gate is built, so that Google comes first and carries the badge on the
    // very first frame.
    signedOut->accountProviderPreferenceStore().recordLastUsedProvider(QuorvaneAccountProvider::Google);
    AccountGateModel gate(*signedOut, harness.scheduler());
    ASSERT_NE(harness.show(gateUrl,
                  {{u"viewModel"_s, QVariant::fromValue(&gate)}, {u"width"_s, popupSize.width()},
                      {u"height"_s, popupSize.height()}},
                  popupSize),
        nullptr);
    harness.finishAnimations();
    const QImage image = harness.grab(u"sign-in"_s, u"google-last-used"_s);
    EXPECT_NE(item(u"accountLoginView"_s), nullptr);
    // The item with this name is there, but its own item property is null, meaning that its
    // content was never created.
    EXPECT_EQ(item(u"accountSplash"_s)->property("item").value<QObject *>(), nullptr) << "the splash is not built";
    QQuickItem *first = item(u"providerButton0"_s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->property("text").toString(), u"Continue with Google"_s);
    EXPECT_TRUE(ViewRenderHarness::findItem(first, u"lastUsedBadge"_s)->isVisible());
    EXPECT_FALSE(ViewRenderHarness::findItem(item(u"providerButton1"_s), u"lastUsedBadge"_s)->isVisible());
    // Sampled near the left end at half height. The button contrasts with its scheme: on a scale
    // up to 255, it is above 200 in the dark one and below 60 in the light one.
    const QColor fill = harness.pixel(image, first->mapToScene(QPointF(24, first->height() / 2)));
    EXPECT_TRUE(GetParam() ? fill.lightness() > 200 : fill.lightness() < 60) << fill.name().toStdString();

    // A click starts the sign-in with that provider; this session has no way to finish it, so it fails visibly.
    QSignalSpy statuses(signedOut.get(), &UserSessionModel::statusChanged);
    click(u"providerButton0"_s);
    ASSERT_GE(statuses.count(), 1);
    // The sign-in ends asynchronously, so the event loop has to run until the session is signed
    // out again.
    ASSERT_TRUE(runEventLoopUntil([&] { return signedOut->status().kind() == UserSessionStatus::Kind::SignedOut; }));
    harness.finishAnimations();
    // Compared with the model instead of a fixed value, so the label is visible exactly when there
    // is a message to show.
    EXPECT_EQ(item(u"signInError"_s)->isVisible(), !signedOut->errorMessageText().isEmpty());
    EXPECT_TRUE(item(u"providerButton0"_s)->isEnabled()) << "the buttons work again";
    // The gate and the session are local and die at the end of this body, before TearDown runs, so
    // the view has to go now.
    harness.close();
}

TEST_P(SettingsRender, theSplashReportsItsEndAndFadesIntoTheSignInScreen)
{
    // A session still being checked: nothing settles it until the test does.
    const auto sessions = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
    QuorvaneAccountService service(
        QuorvaneAccountAPIClient(QUrl(u"https://api.quorvane.test"_s), nullptr, sessions, [] { return false; }),
        sessions, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
    UserSessionModel checking(UserSessionStatus::checking(), std::move(service), m_standard, nullptr, true);
    AccountGateModel gate(checking, harness.scheduler());
    ASSERT_NE(harness.show(gateUrl,
                  {{u"viewModel"_s, QVariant::fromValue(&gate)}, {u"width"_s, popupSize.width()},
                      {u"height"_s, popupSize.height()}},
                  popupSize),
        nullptr);
    // Part of the way in, while the splash is still on screen for the picture.
    harness.advance(1.0);
    harness.grab(u"account-gate"_s, u"splash"_s);
    EXPECT_NE(item(u"accountSplash"_s)->property("item").value<QObject *>(), nullptr);

    // The splash's own animation reports its end; the check is still running, so it holds.
    harness.advance(2.0);
    EXPECT_EQ(gate.content(), AccountGateModel::Content::Splash);
    EXPECT_FALSE(gate.isFadingSplash());

    // Settles the status to signed out, which supplies the second condition.
    resultOf(checking.handleExpiredSession(std::nullopt));
    ASSERT_EQ(checking.status().kind(), UserSessionStatus::Kind::SignedOut);
    EXPECT_TRUE(gate.isFadingSplash()) << "the animation had ended, so the fade starts with the settled status";
    // The fade runs on the harness's clock, so moving it on by exactly its duration is enough to
    // reach the sign-in screen.
    harness.advance(AccountGateModel::splashFadeDuration);
    EXPECT_EQ(gate.content(), AccountGateModel::Content::SignIn);
    EXPECT_NE(item(u"accountLoginView"_s), nullptr);
    harness.close();
}

TEST_P(SettingsRender, wholePageScrolledThrough)
{
    RecordingUpdater updater;
    setSampleSurfaces();
    runtime().setMonitoringEnabled(true);
    // Without protection the plain quit section shows and the hardened one stays hidden; the
    // protected test below expects the reverse for the quit section.
    m_protection = {};
    MenuBarSettingsViewModel &settings = page(&updater);
    QQuickItem *root = harness.show(pageUrl, pageInputs(settings), popupSize);
    ASSERT_NE(root, nullptr);
    harness.finishAnimations();
    const QImage top = harness.grab(u"settings-page"_s, u"1-top"_s);
    // Has to come before any scrolling, because the crop uses the section's current position.
    saveCrop(top, u"accountSection"_s, u"account-section"_s, u"signed-in"_s);

    // What the page shows for the sample state.
    EXPECT_TRUE(item(u"accountDetails"_s)->isVisible());
    EXPECT_FALSE(item(u"accountSignInRows"_s)->isVisible());
    EXPECT_EQ(item(u"accountName"_s)->property("text").toString(), account().currentUser()->displayName());
    EXPECT_TRUE(item(u"quitSection"_s)->isVisible());
    EXPECT_FALSE(item(u"hardenedQuittingSlot"_s)->isVisible());
    EXPECT_TRUE(item(u"betaUpdatesSection"_s)->isVisible());
    // Safari cannot run here: no row offers it.
    EXPECT_EQ(item(u"browser-com.apple.Safari"_s + u"Switch"_s), nullptr);
    EXPECT_TRUE(item(u"browser-com.google.Chrome"_s + u"Switch"_s)->property("checked").toBool());
    EXPECT_EQ(item(u"checkForUpdates"_s)->property("text").toString(), u"Check for updates…"_s);
    // The app never installs a release itself, so the switch promises checks only.
    EXPECT_EQ(item(u"automaticUpdatesRow"_s)->property("title").toString(), u"Check for updates automatically"_s);

    // Scrolled to the end, a screen at a time.
    const qreal height = root->height();
    // The largest scroll offset: a content height of 1900 in a window of 700 gives 1200.
    const qreal end = root->property("contentHeight").toReal() - height;
    ASSERT_GT(end, 0) << "the page is taller than the popup";
    ASSERT_EQ(height, popupSize.height());
    int screen = 2;
    // Steps of 620 let neighbouring screens overlap by 80, and the bound allows one last step that
    // is cut back to the end. With an end of 1200, y takes 620 and then 1240, shown at 1200; 1860
    // is past 1820 and stops the loop. The limit of 10 keeps a page that grows without end from
    // looping on.
    for (qreal y = height - 80; y < end + height - 80 && screen < 10; y += height - 80) {
        root->setProperty("contentY", std::min(y, end));
        harness.finishAnimations();
        harness.grab(u"settings-page"_s, QString::number(screen++) + u"-scrolled"_s);
    }
    // The counter starts at 2, so this asks for at least two scrolled screens after the top one.
    EXPECT_GE(screen, 4);
    EXPECT_EQ(item(u"buildFooter"_s)->property("text").toString(), u"v1.4.2 (317)"_s);
}

TEST_P(SettingsRender, protectedPageAndRequestsFromTheSwitches)
{
    RecordingUpdater updater;
    // An unavailable client is what hides the beta section checked further down.
    updater.available = false;
    setSampleSurfaces();
    runtime().setMonitoringEnabled(true);
    m_protection
        = SettingsProtection::make(false, u"Protected by Deep work. Your Override is required for each control."_s);
    MenuBarSettingsViewModel &settings = page(&updater);
    QQuickItem *root = harness.show(pageUrl, pageInputs(settings), popupSize);
    ASSERT_NE(root, nullptr);
    // The string form of SIGNAL is needed because these signals belong to the QML root, which has
    // no C++ member to point to.
    QSignalSpy pauses(root, SIGNAL(requestPauseMonitoring()));
    QSignalSpy disables(root, SIGNAL(requestBrowserDisable(QString)));
    harness.finishAnimations();
    // Brings the general section into the window. The clicks below go to scene positions and would
    // miss a row that lies outside.
    root->setProperty("contentY", item(u"generalSection"_s)->y() + 72 - 20);
    harness.finishAnimations();
    harness.grab(u"settings-page"_s, u"protected"_s);
    EXPECT_TRUE(item(u"browsersSectionProtection"_s)->isVisible());
    EXPECT_EQ(item(u"browsersSectionProtection"_s)->property("protection").value<SettingsProtection>().summary,
        settings.protection().summary);
    EXPECT_FALSE(item(u"quitSection"_s)->isVisible()) << "the hardened-quitting card takes its place";
    EXPECT_FALSE(item(u"betaUpdatesSection"_s)->isVisible());

    click(u"pauseMonitoringRowSwitch"_s);
    // The click travels from the QML switch through the model to the root's signal, and monitoring
    // goes on until someone acts on it.
    EXPECT_EQ(pauses.count(), 1);
    EXPECT_TRUE(runtime().isMonitoringEnabled());
    click(u"browser-com.google.ChromeSwitch"_s);
    ASSERT_EQ(disables.count(), 1);
    EXPECT_EQ(disables.at(0).at(0).toString(), u"com.google.Chrome"_s);
}

TEST_P(SettingsRender, aBrowserOpenWithoutAccessSaysSoUnderItsSwitch)
{
    // Chrome runs without access: asked, it says its automation needs the user's consent.
    setSampleSurfaces("undetermined");
    MenuBarSettingsViewModel &settings = page();
    QQuickItem *root = harness.show(pageUrl, pageInputs(settings), popupSize);
    ASSERT_NE(root, nullptr);
    harness.finishAnimations();
    QQuickItem *detail = item(u"browser-com.google.ChromeDetail"_s);
    // The row's detail item exists before scrolling, so its absence would be a fault of the row
    // and not of the position.
    ASSERT_NE(detail, nullptr);
    root->setProperty("contentY", item(u"generalSection"_s)->y() + 72 - 20);
    harness.finishAnimations();
    harness.grab(u"settings-page"_s, u"browser-without-access"_s);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_FALSE(item(u"browser-com.google.ChromeSwitch"_s)->property("checked").toBool());
    // Only the opening words are compared, which leaves the rest of the sentence free to change.
    EXPECT_TRUE(detail->property("text").toString().startsWith(u"Chrome is open without browser access"_s))
        << detail->property("text").toString().toStdString();
    EXPECT_FALSE(item(u"browser-com.microsoft.edgemacDetail"_s)->isVisible()) << "not included: nothing to say";
}

TEST_P(SettingsRender, theSwitchesWorkFromTheKeyboard)
{
    MenuBarSettingsViewModel &settings = page();
    QQuickItem *root = harness.show(pageUrl, pageInputs(settings), popupSize);
    ASSERT_NE(root, nullptr);
    harness.finishAnimations();
    QQuickItem *toggle = item(u"launchAtLoginRowSwitch"_s);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->property("text").toString(), u"Launch at login"_s) << "its accessible name";
    QQuickWindow &window = harness.window();
    // Walks the real focus chain. The limit of 30 turns an unreachable switch into a failure at
    // the assertion below rather than an endless loop.
    for (int tab = 0; tab < 30 && !toggle->hasActiveFocus(); ++tab) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &release);
    }
    ASSERT_TRUE(toggle->hasActiveFocus());
    // Remembered so that the test asks for a change and does not depend on which way the switch
    // stood.
    const bool before = runtime().launchesAtLogin();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QCoreApplication::sendEvent(&window, &release);
    EXPECT_NE(runtime().launchesAtLogin(), before);
    EXPECT_EQ(toggle->property("checked").toBool(), runtime().launchesAtLogin()) << "the switch shows the login item";
    // Leaves launching at login off, whichever way the key press turned it.
    runtime().setLaunchesAtLogin(false);
}

TEST_P(SettingsRender, betaEnrollmentSheet)
{
    RecordingUpdater updater;
    MenuBarSettingsViewModel &settings = page(&updater);
    QQuickItem *root = harness.show(pageUrl, pageInputs(settings), popupSize);
    ASSERT_NE(root, nullptr);
    root->setProperty("contentY", root->property("contentHeight").toReal() - root->height());
    harness.finishAnimations();
    // The baseline for the pixel comparisons below, so the page must not scroll between this grab
    // and the next. From here on the name hides the fixture's page() in this test.
    const QImage page = harness.grab(u"beta-updates-sheet"_s, u"closed"_s);
    SettingsBetaUpdatesModel &beta = *settings.betaUpdates();
    beta.setSwitchOn(true);
    beta.setAccessWord(u"wrong-word"_s);
    // The word is refused, so the sheet stays up with its message and can be photographed.
    beta.submit();
    harness.finishAnimations();
    const QImage sheet = harness.grab(u"beta-updates-sheet"_s, u"refused"_s);
    QQuickItem *error = item(u"settings-beta-updates-error"_s);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->property("text").toString(), u"That access word wasn’t recognized. Check it and try again."_s);

    // The page under the sheet is dimmed, and the sheet casts a shadow below its edge, under every renderer.
    const QQuickItem *card = item(u"betaEnrollmentCard"_s);
    ASSERT_NE(card, nullptr);
    const QRectF cardFrame = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    const qreal scale = sheet.devicePixelRatio();
    // Converts a logical point to device pixels and returns a lightness from 0 to 1. The sheet's
    // ratio serves both images, as they come from the same window.
    const auto lightness = [scale](const QImage &image, QPointF point) {
        return image.pixelColor((point * scale).toPoint()).lightnessF();
    };
    const QPointF besideSheet(8, popupSize.height() / 2.0);
    // Dimming must take off more than a tenth: a page lightness of 0.90 has to fall below 0.81.
    EXPECT_LT(lightness(sheet, besideSheet), lightness(page, besideSheet) * 0.9);
    const QPointF underSheetEdge(cardFrame.center().x(), cardFrame.bottom() + 8);
    // Normally 60 below the card, but held at least 30 above the window's lower edge. A card
    // ending at 640 gives 670 here, and 648 for the point near the edge.
    const QPointF farBelowSheet(cardFrame.center().x(), std::min(cardFrame.bottom() + 60, popupSize.height() - 30.0));
    // Dividing by the closed page removes what the page itself shows at each point and leaves only
    // the darkening. If the far point keeps 0.50 of its lightness, the near one must keep less
    // than 0.49, which dimming alone would not bring about.
    EXPECT_LT(lightness(sheet, underSheetEdge) / lightness(page, underSheetEdge),
        lightness(sheet, farBelowSheet) / lightness(page, farBelowSheet) - 0.01);

    // Escape cancels the sheet wherever the focus is inside it: on the field, or on a button after a Tab.
    QQuickWindow &window = harness.window();
    for (const QString &focused : {u"betaAccessWord"_s, u"betaCancel"_s}) {
        SCOPED_TRACE(focused.toStdString());
        // In the first round the sheet is still up from the refused word; in the second this opens
        // it again after Escape has closed it.
        beta.setSwitchOn(true);
        harness.finishAnimations();
        QQuickItem *target = item(focused);
        ASSERT_NE(target, nullptr);
        target->forceActiveFocus(Qt::TabFocusReason);
        // Without this check Escape might reach some other item, and the round would say nothing
        // about the one named.
        ASSERT_TRUE(target->hasActiveFocus());
        qt_handleKeyEvent(&window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        qt_handleKeyEvent(&window, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::processEvents();
        EXPECT_FALSE(beta.presentsEnrollmentSheet());
        // Lets the sheet finish closing, so the next round does not open it in the middle of an
        // animation.
        harness.finishAnimations();
    }
}

// Runs each test twice, with true for dark and false for light, and uses those words as suffixes
// in place of numbers in the test names.
INSTANTIATE_TEST_SUITE_P(Schemes, SettingsRender, ::testing::Values(true, false),
    [](const auto &info) { return std::string(info.param ? "dark" : "light"); });

} // namespace
} // namespace quorvane::testing
