/*
 * Checks the functions that decide what the status item shows: when its countdown wakes next, how
 * long the item is for a title, which texts a tray gets, and how the logo is faded and badged. The
 * image tests take the logo from logoImage, pass it to badgedLogoImage or hold it against the
 * installed icons, and judge the result by pixels, mostly by their alpha. One of them also writes
 * enlarged pictures to look at, which no assertion reads.
 */
#include "app-shell/status-item/menu-bar-status-item-look.h"

#include "qt-printers.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace MenuBarStatusItemLook;

/// Saves `logo` enlarged eight times, as a tray shows it on a light panel (`<base>-light.png`) and in the panel's
/// colour on a dark one (`<base>-dark.png`).
void saveOnPanels(const QImage &logo, const QString &base)
{
    for (const bool isDark : {false, true}) {
        QImage ink = logo;
        // Ratio 1 makes the painter's units pixels, so ink.rect() covers exactly the image. The
        // call changes a copy; the caller's logo keeps its ratio.
        ink.setDevicePixelRatio(1.0);
        if (isDark) {
            QPainter painter(&ink);
            // SourceIn keeps the alpha already there and replaces the colour: a pixel at alpha 128
            // becomes white at alpha 128, so the cut-out letter and the soft edges survive.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(ink.rect(), Qt::white);
        }
        // No smooth scaling is asked for, so each logo pixel becomes a hard 8 by 8 block: 32
        // pixels a side give 256.
        QImage panel(ink.size() * 8, QImage::Format_RGB32);
        panel.fill(isDark ? QColor(0x30, 0x30, 0x30) : QColor(0xf0, 0xf0, 0xf0));
        {
            QPainter painter(&panel);
            painter.drawImage(panel.rect(), ink);
        }
        panel.save(base + (isDark ? u"-dark.png"_s : u"-light.png"_s));
    }
}

// The expected delays are the fraction of a second left plus 0.02, but at least 0.03: 4503.4 gives
// 0.4 + 0.02 = 0.42, while 60.001 gives 0.021 and so 0.03. The sleep is that delay raised to at
// least 0.25. Without an end, or once it is reached, no update is due.
TEST(MenuBarStatusItemLook, countdownWakesJustAfterEachWholeSecond)
{
    const Date now {1000.0};
    struct Case {
        const char *name;
        std::optional<double> remaining;
        std::optional<double> delay;
        double sleep;
    };
    const Case cases[] = {
        {"no session", std::nullopt, std::nullopt, 0},
        {"session ended", 0.0, std::nullopt, 0},
        {"4,503.4 s left", 4503.4, 0.42, 0.42},
        {"0.5 s left", 0.5, 0.52, 0.52},
        {"whole seconds left", 60.0, 0.03, 0.25},
        {"just past a second", 60.001, 0.03, 0.25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto endsAt = c.remaining ? std::optional(now.addingSeconds(*c.remaining)) : std::nullopt;
        const auto delay = nextCountdownUpdateDelay(endsAt, now);
        ASSERT_EQ(delay.has_value(), c.delay.has_value());
        if (delay) {
            EXPECT_NEAR(*delay, *c.delay, 1e-6);
            EXPECT_NEAR(countdownSleepDuration(*delay), c.sleep, 1e-6);
        }
    }
}

TEST(MenuBarStatusItemLook, lengthFitsTheTitleInTheCountdownFont)
{
    // An empty title gets a fixed negative value instead of 0 + 22 = 22, so the result is not
    // always a width.
    EXPECT_EQ(statusItemLength(QString()), -2.0);
    const QFontMetricsF metrics(countdownFont());
    for (const QString &title : {u"0:00"_s, u"75:03"_s, u"1439:59"_s}) {
        SCOPED_TRACE(title.toStdString());
        // The text's advance is rounded up before the padding, so a fraction of a pixel cannot
        // clip the last digit: 31.2 would give 32 + 22 = 54.
        EXPECT_EQ(statusItemLength(title), std::ceil(metrics.horizontalAdvance(title)) + 22.0);
    }
    EXPECT_EQ(countdownFont().pixelSize(), 14);
}

// Title and label are joined by a line break in the tool tip and by a comma in the accessible
// name. With an empty title the label stands alone, without a leading separator.
TEST(MenuBarStatusItemLook, textsForATrayWithoutTitle)
{
    const QString label = u"Session live for 75:04 more, until 14:05."_s;
    EXPECT_EQ(toolTip(label, QString()), label);
    EXPECT_EQ(toolTip(label, u"75:03"_s), u"75:03\n"_s + label);
    EXPECT_EQ(accessibleName(u"Monitoring on"_s, QString()), u"Monitoring on"_s);
    EXPECT_EQ(accessibleName(label, u"75:03"_s), u"75:03, "_s + label);
}

TEST(MenuBarStatusItemLook, environmentAndMonitoringMarkTheLogo)
{
    EXPECT_EQ(environmentBadgeLetter(QuorvaneRuntimeEnvironment::Production), std::nullopt);
    EXPECT_EQ(environmentBadgeLetter(QuorvaneRuntimeEnvironment::Staging), QChar(u'S'));
    EXPECT_EQ(environmentBadgeLetter(QuorvaneRuntimeEnvironment::Develop), QChar(u'D'));
    EXPECT_EQ(logoOpacity(true), 1.0);
    EXPECT_EQ(logoOpacity(false), 0.56);

    const QImage logo = logoImage(2.0);
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(32, 32));
    EXPECT_EQ(logo.devicePixelRatio(), 2.0);
    EXPECT_TRUE(badgedLogoImage(QImage(), QChar(u'S')).isNull());
    EXPECT_EQ(badgedLogoImage(logo, std::nullopt), logo.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    // The letter is cut out of the logo's upper middle: pixels there lose their ink, the lower half keeps it.
    const auto inkIn = [](const QImage &image, const QRect &area) {
        int total = 0;
        // QRect's bottom() and right() are the last row and column inside, hence <=: the badge
        // area (9, 0, 14, 16) runs over columns 9 to 22 and rows 0 to 15.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                total += qAlpha(image.pixel(x, y));
        return total;
    };
    const QImage badged = badgedLogoImage(logo, QChar(u'S'));
    const QRect badgeArea(9, 0, 14, 16);
    const QRect lowerHalf(0, 16, 32, 16);
    EXPECT_LT(inkIn(badged, badgeArea), inkIn(logo, badgeArea));
    EXPECT_EQ(inkIn(badged, lowerHalf), inkIn(logo, lowerHalf));
}

// Each build's letter is cut out of the badge's box and nowhere else, at every pixel ratio, and the letters differ.
TEST(MenuBarStatusItemLook, badgeLettersAreCutOutOfTheirBoxOnly)
{
    EXPECT_TRUE(badgeLetterPath(QChar(u'X')).isEmpty());
    const QRectF badgeBox(4.5, 0.0, 7.0, 8.0);
    const QString screens = QStringLiteral(QUORVANE_SCREENS_DIRECTORY) + u"/app-shell"_s;
    // QImage::save does not create folders, so this must come before the first picture is written.
    QDir().mkpath(screens);
    for (const double ratio : {1.0, 2.0}) {
        const QImage logo = logoImage(ratio);
        ASSERT_FALSE(logo.isNull());
        QList<QImage> cutOuts;
        for (const QChar letter : {QChar(u'D'), QChar(u'S')}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", letter " << QString(letter).toStdString());
            const QPainterPath path = badgeLetterPath(letter);
            EXPECT_TRUE(badgeBox.contains(path.boundingRect()));
            // Centred in the box, as text aligned there stood.
            EXPECT_NEAR(path.boundingRect().center().x(), badgeBox.center().x(), 0.3);
            const QImage badged = badgedLogoImage(logo, letter);
            // The pixels the box touches, with one of anti-aliasing around it.
            const QRect touched
                = QRectF(badgeBox.topLeft() * ratio, badgeBox.size() * ratio).toAlignedRect().adjusted(-1, -1, 1, 1);
            // At ratio 1 the touched rectangle holds columns 3 to 12 and rows -1 to 8, at ratio 2
            // columns 8 to 23 and rows -1 to 16. Row -1 is outside the image and is not visited.
            int cutPixels = 0;
            for (int y = 0; y < logo.height(); ++y) {
                for (int x = 0; x < logo.width(); ++x) {
                    if (!touched.contains(x, y))
                        ASSERT_EQ(badged.pixel(x, y), logo.pixel(x, y)) << x << "," << y;
                    else if (qAlpha(badged.pixel(x, y)) < qAlpha(logo.pixel(x, y)))
                        ++cutPixels;
                }
            }
            // Guards against a badge that changes nothing, which would pass the comparison above.
            EXPECT_GT(cutPixels, 0);
            cutOuts.append(badged);
            saveOnPanels(badged, screens + u"/status-item-logo-%1-%2x"_s.arg(letter).arg(ratio));
        }
        EXPECT_NE(cutOuts.at(0), cutOuts.at(1));
    }
}

// Trays draw the installed symbolic icons in their panel's colour: each must show what the drawn logo shows in its
// state.
TEST(MenuBarStatusItemLook, symbolicIconsShowTheLogoOfTheirState)
{
    const QImage logo = logoImage(4.0);
    ASSERT_FALSE(logo.isNull());
    for (const bool isMonitoringEnabled : {true, false}) {
        const QString name = symbolicIconName(isMonitoringEnabled);
        SCOPED_TRACE(name.toStdString());
        QSvgRenderer icon(
            QStringLiteral(QUORVANE_SOURCE_DIRECTORY) + u"/QuorvaneApp/app-shell/launch/xdg/"_s + name + u".svg"_s);
        ASSERT_TRUE(icon.isValid());
        QImage drawn(logo.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            icon.render(&painter, QRectF(0, 0, drawn.width(), drawn.height()));
        }
        const double opacity = logoOpacity(isMonitoringEnabled);
        int largestDifference = 0;
        for (int y = 0; y < logo.height(); ++y) {
            for (int x = 0; x < logo.width(); ++x) {
                // The state's opacity is applied here, since logoImage takes none: alpha 255 at
                // 0.56 is 142.8 and rounds to 143.
                const int expected = qRound(qAlpha(logo.pixel(x, y)) * opacity);
                largestDifference = std::max(largestDifference, std::abs(qAlpha(drawn.pixel(x, y)) - expected));
            }
        }
        // Two steps out of 255 leave room for rounding and for small differences in edge
        // smoothing.
        EXPECT_LE(largestDifference, 2);
    }
}

} // namespace
} // namespace quorvane
