/*
 * Shows QML pages of the popup chrome in a view harness and checks sizes, sampled colours and the
 * response to mouse and keyboard against fixed numbers. A test shows a page, finds items by object
 * name, sends events to the harness window and then moves the harness's time on itself, since an
 * animation has to be stepped or finished before its outcome is read. Colours come from a grabbed
 * image combined with an item's current position, so the grab has to match the state being
 * checked. The suite's bool parameter picks the scheme, true for dark, and also selects the
 * expected values. One test needs no page and renders a label straight to an image.
 */
#include "view-render-harness.h"

#include "popup-chrome/menu-bar-hold-label-blur.h"
#include "popup-chrome/menu-bar-hold-progress.h"
#include "popup-chrome/menu-bar-native-menu.h"
#include "popup-chrome/menu-bar-share-picker-presenter.h"
#include "popup-chrome/popup-external-interactions.h"
#include "popup-chrome/popup-navigation-direction.h"
#include "popup-chrome/popup-palette.h"

#include <QAccessible>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// `ButtonsGallery` becomes `qrc:/PopupChromeTests/qml/ButtonsGallery.qml`. The name is read as
// Latin-1, one byte to a character.
QUrl gallery(const char *name)
{
    return QUrl(u"qrc:/PopupChromeTests/qml/"_s + QLatin1StringView(name) + u".qml"_s);
}

// Reaches a view of the UI kit directly, where `gallery` names a page made for these tests.
QUrl kit(const char *name)
{
    return QUrl(u"qrc:/Quorvane/UiKit/qml/"_s + QLatin1StringView(name) + u".qml"_s);
}

/// Every render test runs in the dark and the light scheme.
class PopupChromeRender : public testing::TestWithParam<bool> {
protected:
    // gtest sets the parameter before it constructs the fixture, so GetParam() is already valid in
    // this initialiser. Each test gets a new fixture and with it a new harness.
    ViewRenderHarness harness {u"popup-chrome"_s, GetParam()};

    // Leaves the button down, so a test can let time pass during a hold. A missing item fails the
    // test and sends no event, but ASSERT_NE returns from this helper only and the calling test
    // goes on.
    void press(const char *objectName)
    {
        const auto *item = harness.find(QString::fromLatin1(objectName));
        ASSERT_NE(item, nullptr) << objectName;
        QTest::mousePress(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*item));
    }
    void release(const char *objectName)
    {
        const auto *item = harness.find(QString::fromLatin1(objectName));
        ASSERT_NE(item, nullptr) << objectName;
        QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*item));
    }
    // No harness time passes between the two events. The release looks the item up again and aims
    // at its centre as it is by then.
    void click(const char *objectName)
    {
        press(objectName);
        release(objectName);
    }
    void hover(const char *objectName)
    {
        const auto *item = harness.find(QString::fromLatin1(objectName));
        ASSERT_NE(item, nullptr) << objectName;
        QTest::mouseMove(&harness.window(), harness.centreOf(*item));
    }
    // The offset counts from the item's own top left corner. It is mapped with the item's position
    // and scale at the time of this call, so the item must not have moved since the grab. The
    // function returns a value and so can't use ASSERT_NE; a missing item records a failure and
    // gives an invalid colour.
    [[nodiscard]] QColor colourAt(const QImage &image, const char *objectName, QPointF offset)
    {
        const auto *item = harness.find(QString::fromLatin1(objectName));
        EXPECT_NE(item, nullptr) << objectName;
        return item ? harness.pixel(image, item->mapToScene(offset)) : QColor();
    }
};

// Compares each channel on its own and ignores alpha. With the default tolerance, 0xf6 (246)
// accepts 240 to 252, both ends included.
bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_P(PopupChromeRender, buttons)
{
    ASSERT_NE(harness.show(gallery("ButtonsGallery")), nullptr);
    const QImage normal = harness.grab(u"buttons"_s, u"normal"_s);
    const auto *fixed = harness.find(u"fixedWidth"_s);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->width(), 200);
    // The primary capsule is ink black in the light scheme and near-white in the dark one.
    const QColor fill = colourAt(normal, "primary", QPointF(8, 20));
    EXPECT_TRUE(near(fill, GetParam() ? QColor(0xf6, 0xf6, 0xf6) : PopupPalette::inkBlack()))
        << fill.name().toStdString();
    EXPECT_EQ(harness.find(u"disabled"_s)->opacity(), 0.44);

    // The tooltip waits on the view clock; reduced motion keeps the plate and the tooltip from fading.
    hover("chromeWithTooltip");
    harness.advance(0.25);
    harness.grab(u"buttons"_s, u"hover"_s);

    // Press feedback keeps its ease under reduced motion.
    press("primary");
    // The button is still down, so the ease settles at the pressed scale of 0.96 and the tolerance
    // only has to absorb rounding.
    harness.finishAnimations();
    harness.grab(u"buttons"_s, u"pressed"_s);
    EXPECT_NEAR(harness.find(u"primary"_s)->scale(), 0.96, 1e-6);
    release("primary");
}

TEST_P(PopupChromeRender, header)
{
    ASSERT_NE(harness.show(gallery("HeaderGallery")), nullptr);
    harness.grab(u"header"_s, u"normal"_s);
    auto *pill = harness.find(u"homePill"_s);
    ASSERT_NE(pill, nullptr);
    // The identity joins the symbol and the title with a third part, which stays `none` when the
    // other two change below.
    EXPECT_EQ(pill->property("identity").toString(), u"house.fill-Home-none"_s);
    const auto *metric = harness.find(u"streakMetric"_s);
    ASSERT_NE(metric, nullptr);
    EXPECT_EQ(metric->height(), 26);

    // The direction goes in first, so it is already in place when the title and the symbol change
    // the identity.
    pill->setProperty("transitionDirection", static_cast<int>(PopupNavigationDirection::Forward));
    pill->setProperty("title", u"Social"_s);
    pill->setProperty("systemImage", u"person.2"_s);
    harness.finishAnimations();
    harness.grab(u"header"_s, u"title-changed"_s);
    EXPECT_EQ(pill->property("identity").toString(), u"person.2-Social-none"_s);
}

TEST_P(PopupChromeRender, switches)
{
    ASSERT_NE(harness.show(gallery("SwitchGallery")), nullptr);
    const QImage image = harness.grab(u"switch"_s, u"sizes"_s);
    EXPECT_EQ(harness.find(u"regularOn"_s)->width(), 46);
    EXPECT_EQ(harness.find(u"regularOn"_s)->height(), 24);
    EXPECT_EQ(harness.find(u"compactOn"_s)->width(), 38);
    EXPECT_EQ(harness.find(u"compactOn"_s)->height(), 22);
    // The knob sits at the trailing end when on: the leading end shows the track.
    const QColor trackOn = colourAt(image, "compactOn", QPointF(6, 11));
    // Lightness runs from 0 to 255. The track of a switch that is on is light in the dark scheme
    // and dark in the light one, so the bound changes sides with the parameter.
    EXPECT_TRUE(GetParam() ? trackOn.lightness() > 180 : trackOn.lightness() < 60) << trackOn.name().toStdString();

    click("compactOff");
    harness.finishAnimations();
    EXPECT_TRUE(harness.find(u"compactOff"_s)->property("checked").toBool());
    harness.grab(u"switch"_s, u"toggled"_s);
}

TEST_P(PopupChromeRender, keyboardFocusScrollsARowOutOfSightIntoView)
{
    auto *page = harness.show(gallery("FocusFollowGallery"));
    ASSERT_NE(page, nullptr);
    // Between the header band and the action band.
    const auto shows = [page](const QQuickItem &row) {
        // The whole row has to lie clear of both bands: on a page 300 high, between 40 and 270. A
        // row partly behind a band counts as out of sight.
        const QRectF place = row.mapRectToItem(page, QRectF(0, 0, row.width(), row.height()));
        return place.top() >= 40 && place.bottom() <= page->height() - 30;
    };
    // Down the rows and back up: each one in view as it takes the focus, the page still when it already was.
    QList<int> order;
    // Rows 0 to 9, then 8 to 0, make 19 steps. Row 9 isn't repeated at the turn because it already
    // has the focus.
    for (int row = 0; row < 10; ++row)
        order.append(row);
    for (int row = 8; row >= 0; --row)
        order.append(row);
    for (int step = 0; step < order.size(); ++step) {
        SCOPED_TRACE(step);
        const QQuickItem *row = ViewRenderHarness::findItem(page, u"row"_s + QString::number(order.at(step)));
        ASSERT_NE(row, nullptr);
        // Both values are taken before the key is sent; afterwards the page may have scrolled and
        // the comparison would say nothing.
        const bool showedBefore = shows(*row);
        const qreal contentY = page->property("contentY").toReal();
        // Steps 0 to 9 go down with Tab. Step 10 is the first one back, from row 9 to row 8.
        const bool forward = step < 10;
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the way back sends both.
        QTest::keyClick(
            &harness.window(), forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        // Fatal, because each step starts from the focus the last one left. The first Tab
        // therefore has to land on row 0.
        ASSERT_TRUE(row->hasActiveFocus());
        EXPECT_TRUE(shows(*row));
        if (showedBefore) {
            EXPECT_EQ(page->property("contentY").toReal(), contentY) << "a row in view moves nothing";
        }
    }
    // Row 0 in view is not enough: the way back has to end with the page scrolled fully to its
    // top.
    EXPECT_EQ(page->property("contentY").toReal(), 0);
    harness.grab(u"focus-follow"_s, u"first-row"_s);
}

TEST_P(PopupChromeRender, brandMark)
{
    ASSERT_NE(harness.show(gallery("BrandGallery")), nullptr);
    const QImage image = harness.grab(u"brand-mark"_s, u"styles"_s);
    // The sun's top centre is drawn in the mark's colour.
    const QColor sun = colourAt(image, "welcomeMark", QPointF(24, 6));
    EXPECT_TRUE(GetParam() ? sun.lightness() > 230 : sun.lightness() < 25) << sun.name().toStdString();
}

TEST_P(PopupChromeRender, splash)
{
    // The reveal itself is under test: full motion, its steps on the view clock and its springs on virtual time.
    harness.theme().setAppearance({GetParam(), false, false});
    ASSERT_NE(harness.show(kit("AccountAuthenticationProgressView"), {}, QSize(446, 360)), nullptr);
    // The view itself is the root here, with no gallery page around it, so the test gives it its
    // size and position.
    harness.root()->setSize(QSizeF(446, 360));
    harness.root()->setPosition(QPointF(0, 0));
    // The string form looks the signal up by name at run time, as the root is known here only as a
    // general item. The spy exists before any time passes, so it can't miss an early completion.
    QSignalSpy completions(harness.root(), SIGNAL(animationComplete()));
    harness.grab(u"splash"_s, u"start"_s);
    // The sun has risen for 0.22 s of its spring, the first reflection for 0.1 s.
    harness.advance(0.3);
    harness.grab(u"splash"_s, u"rising"_s);
    // The steps add up: 0.3 s, then 1.5 s, then 3.5 s. Completion must come after 1.5 s and by 3.5
    // s, and only once.
    harness.advance(1.2);
    harness.grab(u"splash"_s, u"revealed"_s);
    EXPECT_EQ(completions.count(), 0);
    harness.advance(2.0);
    EXPECT_EQ(completions.count(), 1);
}

TEST_P(PopupChromeRender, holdButton)
{
    // With full motion the capsule shrinks along the hold; the fill follows the view clock either way.
    harness.theme().setAppearance({GetParam(), false, false});
    ASSERT_NE(harness.show(gallery("HoldGallery")), nullptr);
    harness.grab(u"hold-button"_s, u"idle"_s);
    const QQuickItem *button = harness.find(u"deleteControl"_s);
    ASSERT_NE(button, nullptr);
    // Both texts are read from the button, so the checks below tell the labels apart without
    // repeating the wording.
    const QString title = button->property("title").toString();
    const QString holdTitle = button->property("holdTitle").toString();
    // Each label pair (over the base and over the fill): at rest the label shown is sharp, the other blurred away.
    const auto expectBlurred = [&](const QString &hidden) {
        // The search goes through all descendants. An empty `hidden` stands for the middle of the
        // cross-fade, when neither text is at rest.
        const QList<MenuBarHoldLabelBlur *> labels = button->findChildren<MenuBarHoldLabelBlur *>();
        ASSERT_EQ(labels.size(), 4);
        for (const MenuBarHoldLabelBlur *label : labels) {
            SCOPED_TRACE(label->property("text").toString().toStdString());
            if (hidden.isEmpty()) {
                // Early in the cross-fade both labels are blurred, by less than the whole blur.
                EXPECT_GT(label->property("blurRadius").toDouble(), 0.5);
                EXPECT_LT(label->property("blurRadius").toDouble(), 4.9);
            } else {
                // Comparing the two bools checks both directions: a label with the hidden text
                // must be blurred, and one with the other text must be sharp.
                EXPECT_EQ(label->isBlurred(), label->property("text").toString() == hidden);
            }
        }
    };
    expectBlurred(holdTitle);
    click("deleteControl");
    // A short step catches the fade on its way; finishing the animations here would leave only the
    // settled state to see.
    harness.advance(0.048);
    expectBlurred({});
    harness.grab(u"hold-button"_s, u"arming"_s);
    harness.finishAnimations();
    harness.grab(u"hold-button"_s, u"armed"_s);
    // Arming swaps the roles: the hold title is now sharp and the plain title blurred away.
    expectBlurred(title);

    press("deleteControl");
    const auto *holdProgress = harness.find(u"deleteControl"_s)->property("progress").value<MenuBarHoldProgress *>();
    // `value` gives null when the property doesn't hold this pointer type, so it is checked before
    // use.
    ASSERT_NE(holdProgress, nullptr);
    EXPECT_TRUE(holdProgress->isArmed());
    EXPECT_TRUE(holdProgress->isPressing());
    harness.advance(1.5);
    // Half the fill after 1.5 s means 3 s for the whole. The tolerance of 0.01 allows 0.03 s
    // either way.
    EXPECT_NEAR(holdProgress->fillProgress(), 0.5, 0.01);
    const QImage midFill = harness.grab(u"hold-button"_s, u"mid-fill"_s);
    // With the fill halfway, a point 20 in from the left is covered and one 20 in from the right
    // is not. They have to differ by more than 30 in at least one channel.
    const QColor filled = colourAt(midFill, "deleteControl", QPointF(20, button->height() / 2));
    const QColor unfilled = colourAt(midFill, "deleteControl", QPointF(button->width() - 20, button->height() / 2));
    EXPECT_FALSE(near(filled, unfilled, 30)) << filled.name().toStdString() << " " << unfilled.name().toStdString();

    // The hold has now lasted 4.5 s, well past the 3 s it needs, and the button comes up only
    // after that.
    harness.advance(3.0);
    harness.finishAnimations();
    harness.grab(u"hold-button"_s, u"completed"_s);
    release("deleteControl");
}

TEST(MenuBarHoldLabelBlur, spreadsTheTextByItsRadius)
{
    // A label's ink at a radius of 0 stays inside the glyphs' rows; blurred, it reaches rows the glyphs leave empty
    // and its darkest pixel grows fainter.
    const auto inkRows = [](const QImage &image) {
        // The start values are chosen so that an image without ink returns `first` above `last`,
        // which the ASSERT_LE below catches. Pixels with an alpha of 8 or less don't count as ink.
        int first = image.height(), last = -1, peak = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const int alpha = qAlpha(image.pixel(x, y)); alpha > 8) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                    peak = std::max(peak, alpha);
                }
        return std::tuple {first, last, peak};
    };
    MenuBarHoldLabelBlur label;
    label.setProperty("text", u"Hold to delete"_s);
    label.setProperty("textColor", QColor(Qt::black));
    constexpr double ratios[] = {1.0, 2.0};
    for (const double ratio : ratios) {
        SCOPED_TRACE(ratio);
        label.setProperty("blurRadius", 0.0);
        const auto [sharpFirst, sharpLast, sharpPeak] = inkRows(label.render(QSizeF(200, 36), ratio));
        label.setProperty("blurRadius", 5.0);
        const auto [blurFirst, blurLast, blurPeak] = inkRows(label.render(QSizeF(200, 36), ratio));
        ASSERT_LE(sharpFirst, sharpLast) << "the text is drawn";
        // The size passed to `render` is logical, but rows are counted in image pixels, so the
        // margin grows with the ratio: 2 rows at ratio 1, 4 at ratio 2.
        EXPECT_LE(blurFirst, sharpFirst - 2 * ratio);
        EXPECT_GE(blurLast, sharpLast + 2 * ratio);
        EXPECT_LT(blurPeak, sharpPeak);
    }
}

TEST_P(PopupChromeRender, menus)
{
    PopupExternalInteractions interaction;
    // The callback ignores its URL and reports success.
    MenuBarSharePickerPresenter presenter(harness.scheduler(), [](const QUrl &) { return true; });
    const QList<MenuBarNativeMenuItem> scheduleItems {
        {u"date"_s, u"Ends on a date"_s, u"timer"_s, true},
        {u"never"_s, u"Never ends"_s, u"arrow.clockwise"_s, false},
    };
    ASSERT_NE(
        harness.show(gallery("MenusGallery"),
            {{u"interaction"_s, QVariant::fromValue(&interaction)}, {u"presenter"_s, QVariant::fromValue(&presenter)},
                {u"scheduleItems"_s, QVariant::fromValue(scheduleItems)}},
            QSize(470, 360)),
        nullptr);
    harness.grab(u"menus"_s, u"closed"_s);
    // Created after the page is shown, so it counts only what the clicks below cause. The menus
    // must not emit this signal, which leaves two changes for the picker.
    QSignalSpy pickerChanges(&presenter, &MenuBarSharePickerPresenter::pickerChanged);

    constexpr struct {
        const char *button;
        const char *view;
        const char *state;
    } menus[] = {
        {"chromeActions", "menus", "actions-open"},
        {"primaryActions", "menus", "primary-actions-open"},
        {"scheduleEnd", "menus", "checkmark-open"},
        {"share", "share", "open"},
    };
    for (const auto &menu : menus) {
        SCOPED_TRACE(menu.button);
        click(menu.button);
        harness.finishAnimations();
        // The count has to return to 0 before the next pass, so an interaction that is never given
        // back would also show here as 2.
        EXPECT_EQ(interaction.externalInteractionCount(), 1) << "an open menu keeps the panel open";
        harness.grab(QString::fromLatin1(menu.view), QString::fromLatin1(menu.state));
        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        // The share picker gives the panel back 0.2 s after it was dismissed, the menus at once.
        harness.advance(0.2);
        EXPECT_EQ(interaction.externalInteractionCount(), 0);
    }
    EXPECT_EQ(pickerChanges.count(), 2) << "the share picker showed and went away";
    // The view was given pointers to `interaction` and `presenter`, which die with this scope
    // while the harness belongs to the fixture and lives on. Closing first ends the view's use of
    // them.
    harness.close();
}

// Returns the scanned bytes alone: `--raw` drops the symbol type and `-Sbinary` keeps the output
// free of an added line end. If zbarimg isn't installed or finds no code, the result is empty and
// the caller's comparison fails.
QByteArray zbarDecode(const QImage &image)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(u"grab.png"_s);
    image.save(path);
    QProcess process;
    process.start(QStandardPaths::findExecutable(u"zbarimg"_s), {u"--quiet"_s, u"--raw"_s, u"-Sbinary"_s, path});
    // The 30 s are an upper limit; the call returns as soon as the process ends.
    process.waitForFinished(30'000);
    return process.readAllStandardOutput();
}

TEST_P(PopupChromeRender, qrCode)
{
    const QString link = u"https://quorvane.app/challenge/ABCDEF123456"_s;
    ASSERT_NE(harness.show(gallery("QrGallery"), {{u"link"_s, link}}), nullptr);
    const QImage image = harness.grab(u"qr-code"_s, u"link-and-fallback"_s);
    const auto *code = harness.find(u"code"_s);
    ASSERT_NE(code, nullptr);
    const QRectF area = code->mapRectToScene(QRectF(0, 0, code->width(), code->height()));
    const double ratio = image.devicePixelRatio();
    // Scene coordinates are logical while the image is in device pixels. At a ratio of 2, a code
    // at (10, 20) with a side of 100 is cut out from (20, 40) with a side of 200. The crop keeps
    // the rest of the page from the scanner.
    const QImage codeOnScreen = image.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
    EXPECT_EQ(zbarDecode(codeOnScreen), link.toUtf8()) << "the drawn code scans in either scheme";
}

// The last argument makes the scheme part of the test name, as in
// `Schemes/PopupChromeRender.buttons/dark`.
INSTANTIATE_TEST_SUITE_P(Schemes, PopupChromeRender, testing::Values(false, true),
    [](const auto &info) { return std::string(info.param ? "dark" : "light"); });

} // namespace
} // namespace quorvane
