/*
 * Pins the look of the popup's trays: colours by scheme, motion with and without reduced motion,
 * the explainer's icon and text, and the card's shadow, as well as the event recorded for an
 * invite share. The looks come from make() functions that take plain flags, so their values are
 * compared directly with no window shown. The theme check also follows change over time: it takes
 * the dark variant of a light theme and watches what that variant passes on. The shadow is judged
 * from single pixels of a rendered image.
 */
#include "popup-chrome/trays/menu-bar-popup-tray-shadow.h"
#include "popup-chrome/trays/menu-bar-popup-tray-styles.h"

#include "popup-chrome/popup-palette.h"

#include "motion-curve-points.h"

#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// Converts to RGB first, so a colour stored in another model is still compared by its channels.
// Those must match exactly, while alpha may be off by one step of the 16 bits in which QColor
// keeps it: 0.34 does not come back as exactly 0.34.
void expectColour(const QColor &color, int red, int green, int blue, double alpha)
{
    const QColor rgb = color.toRgb();
    // The outer parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((std::tuple {rgb.red(), rgb.green(), rgb.blue()}), (std::tuple {red, green, blue}));
    EXPECT_NEAR(rgb.alphaF(), alpha, 1.0 / 65535.0);
}

TEST(PopupTrayLooks, scrimCardAndBorderFollowTheEffectiveScheme)
{
    const auto dark = MenuBarPopupTrayLook::make(true);
    const auto light = MenuBarPopupTrayLook::make(false);
    expectColour(dark.scrim, 0, 0, 0, 0.34);
    expectColour(dark.cardTint, 0, 0, 0, 0.72);
    expectColour(dark.border, 255, 255, 255, 0.16);
    expectColour(light.scrim, 0, 0, 0, 0.16);
    expectColour(light.cardTint, 255, 255, 255, 0.9);
    expectColour(light.border, 0, 0, 0, 0.08);
    expectColour(light.shadow, 0, 0, 0, 0.28);
    expectColour(dark.closeFill, 255, 255, 255, 0.08);
    expectColour(light.closeFill, 0, 0, 0, 0.08);

    // A dark tray in a light popup draws, and lets its content draw, in the dark scheme.
    ViewTheme theme(ViewAppearance {false, true, false});
    MenuBarPopupTrayStyles styles;
    ViewTheme *adaptive = styles.contentTheme(&theme, MenuBarPopupTrayAppearance::Appearance::Adaptive);
    ViewTheme *alwaysDark = styles.contentTheme(&theme, MenuBarPopupTrayAppearance::Appearance::Dark);
    // Adaptive returns the very theme it was given, so a tray that follows the popup needs no
    // second object kept in step.
    EXPECT_EQ(adaptive, &theme);
    ASSERT_NE(alwaysDark, nullptr);
    EXPECT_TRUE(alwaysDark->isDark());
    EXPECT_TRUE(alwaysDark->reducesMotion());
    EXPECT_EQ(alwaysDark, theme.darkTheme()) << "one dark variant per theme";
    QSignalSpy variantChanges(alwaysDark, &ViewTheme::appearanceChanged);
    // The flags are dark scheme, reduced motion and reduced transparency, and the theme began as
    // false, true, false. This call changes all three, which the variant reports once. The next
    // changes only the scheme, which the variant must ignore, so the count stays at 1.
    theme.setAppearance({true, false, true});
    theme.setAppearance({false, false, true});
    EXPECT_EQ(variantChanges.count(), 1) << "follows motion and transparency, never the scheme";
    EXPECT_TRUE(alwaysDark->isDark());
    EXPECT_TRUE(alwaysDark->reducesTransparency());
    EXPECT_FALSE(alwaysDark->reducesMotion());
}

TEST(PopupTrayLooks, motionSlidesOnItsCurvesOrFadesWithReducedMotion)
{
    const auto full = MenuBarPopupTrayMotion::make(false);
    const auto reduced = MenuBarPopupTrayMotion::make(true);
    const struct {
        const char *name;
        bool reducesMotion;
        int present;
        int dismiss;
        // Curves are flat lists of x, y pairs ending at (1, 1). Reduced motion uses one curve and
        // one length of 200 for both directions, whereas the full motion leaves faster than it
        // arrives.
        std::initializer_list<qreal> presentCurve;
        std::initializer_list<qreal> dismissCurve;
        bool slides;
    } cases[] = {
        {"full", false, 260, 220, {0.32, 0.72, 0.0, 1.0, 1.0, 1.0}, {0.23, 1.0, 0.32, 1.0, 1.0, 1.0}, true},
        {"reduced", true, 200, 200, {0.0, 0.0, 0.58, 1.0, 1.0, 1.0}, {0.0, 0.0, 0.58, 1.0, 1.0, 1.0}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto motion = c.reducesMotion ? reduced : full;
        EXPECT_EQ(motion.presentDuration, c.present);
        EXPECT_EQ(motion.dismissDuration, c.dismiss);
        EXPECT_EQ(motionCurvePoints(motion.presentCurve), QList<qreal>(c.presentCurve));
        EXPECT_EQ(motionCurvePoints(motion.dismissCurve), QList<qreal>(c.dismissCurve));
        EXPECT_EQ(motion.cardSlides, c.slides);
    }
}

TEST(PopupTrayLooks, explainerIconInvertsOnlyForTheControlsExplainerInTheLightScheme)
{
    using Look = MenuBarPopupExplainerIconLook;
    const Look controlsLight = Look::make(true, false);
    EXPECT_EQ(controlsLight.fill, PopupPalette::inkBlack());
    expectColour(controlsLight.glyph, 255, 255, 255, 1.0);
    expectColour(controlsLight.ring, 255, 255, 255, 0.16);
    const Look controlsDark = Look::make(true, true);
    expectColour(controlsDark.fill, 255, 255, 255, 0.1);
    expectColour(controlsDark.ring, 255, 255, 255, 0.14);
    const Look otherLight = Look::make(false, false);
    expectColour(otherLight.glyph, 0, 0, 0, 1.0);
    expectColour(otherLight.fill, 0, 0, 0, 0.08);
    expectColour(otherLight.ring, 0, 0, 0, 0.1);
    const Look otherDark = Look::make(false, true);
    expectColour(otherDark.glyph, 255, 255, 255, 1.0);
    expectColour(otherDark.fill, 255, 255, 255, 0.08);
    expectColour(otherDark.ring, 255, 255, 255, 0.1);
}

TEST(PopupTrayLooks, paragraphsAreOneStyledTextWithTheLeadInBoldAndMarkupEscaped)
{
    MenuBarPopupExplainer explainer;
    // The brackets and the ampersand would be read as markup if they were inserted as they are,
    // and the bracketed word would vanish from the text.
    explainer.paragraphs = {{u"Lead <one>."_s, u"Then A & B."_s}, {u"Second."_s, u"It’s fine."_s}};
    MenuBarPopupTrayStyles styles;
    // The alpha is written in hexadecimal ahead of red, green and blue: 217 becomes d9 and 128
    // becomes 80, hence #d9000000 and #80000000 for black.
    const QStringList texts = styles.paragraphTexts(explainer, QColor(0, 0, 0, 217), QColor(0, 0, 0, 128));
    EXPECT_EQ(texts,
        (QStringList {u"<font color=\"#d9000000\"><b>Lead &lt;one&gt;.</b></font> <font color=\"#80000000\">Then A "
                      u"&amp; B.</font>"_s,
            u"<font color=\"#d9000000\"><b>Second.</b></font> <font color=\"#80000000\">It’s fine.</font>"_s}));
    // The height depends on the metrics of the installed font, so only a lower bound is checked.
    EXPECT_GT(styles.paragraphLineHeight(u"DejaVu Sans"_s), 16.0);
}

TEST(PopupTrayLooks, shadowFallsAroundTheCardNotThroughIt)
{
    // A card of 200 by 100 with a margin of 33 on every side. The card covers rows 33 to 132, and
    // column 133 runs through its middle. The samples at rows 135 and 163 therefore both lie in
    // the bottom margin.
    const QSize size(200 + 66, 100 + 66);
    const QImage shadow = MenuBarPopupTrayShadow::render(size, 33, 24, 22, 10, QColor(0, 0, 0, 71));
    const int below = qAlpha(shadow.pixel(133, 33 + 100 + 2));
    const int farBelow = qAlpha(shadow.pixel(133, 33 + 100 + 30));
    EXPECT_GT(below, farBelow) << "it fades with distance";
    EXPECT_GT(below, 20);
    EXPECT_EQ(qAlpha(shadow.pixel(133, 60)), 0) << "clear where the card itself lies";
    // The corner of the image is far from the card. Any shadow left here would end in a visible
    // hard edge.
    EXPECT_EQ(qAlpha(shadow.pixel(0, 0)), 0);
}

TEST(PopupExplainer, recordsAnInviteShareOnTheSocialSurface)
{
    QuorvaneTelemetry telemetry([] { return true; });
    const auto recorder = std::make_shared<QuorvaneTelemetryRecorder>();
    telemetry.install(recorder);
    MenuBarPopupExplainer::recordInviteShareStarted(telemetry);
    QList<QuorvaneTelemetryEvent> events;
    // A record can hold other kinds of payload, so only captured events are collected and the
    // count below concerns them alone.
    for (const QuorvaneTelemetryRecord &record : recorder->records()) {
        if (const auto *captured = std::get_if<QuorvaneTelemetryRecord::Captured>(&record.payload))
            events.append(captured->event);
    }
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().name, QuorvaneTelemetryEventName::SocialLinkShareStarted);
    EXPECT_EQ(events.first().surface, QuorvaneTelemetrySurface::Social);
    EXPECT_EQ(events.first().properties, QuorvaneTelemetryProperties {});
}

} // namespace
} // namespace quorvane
