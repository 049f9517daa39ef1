#include "app-shell/launch/command-line-information.h"
#include "app-shell/launch/mac-app.h"

#include "popup-chrome/menu-bar-logo-item.h"
#include "popup-chrome/popup-palette.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

constexpr int iconSide = 256;
// The status item insets the mark by 3 of its 22 points; the icon does the same.
constexpr double markInset = iconSide * 3.0 / 22.0;

QImage blankIcon()
{
    QImage image(iconSide, iconSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

/// The icon as the painted logo draws it: the mark in amber on an ink disc.
QImage paintedIcon()
{
    QImage image = blankIcon();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, iconSide, iconSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PopupPalette::inkBlack());
    painter.drawEllipse(MenuBarLogoShapes::designSquare(bounds));
    MenuBarLogoItem::paintMarks(
        painter, bounds.adjusted(markInset, markInset, -markInset, -markInset), PopupPalette::accentAmber());
    return image;
}

int largestChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
        std::abs(qAlpha(a) - qAlpha(b))});
}

// The SVG that the desktop shows is written by hand; the logo's shapes are the one source of its geometry.
TEST(ApplicationIcon, drawsTheShapesOfThePaintedLogo)
{
    QSvgRenderer svg(QString::fromUtf16(MacApp::applicationIconPath));
    ASSERT_TRUE(svg.isValid());
    QImage rendered = blankIcon();
    {
        QPainter painter(&rendered);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, iconSide, iconSide));
    }
    const QImage expected = paintedIcon();
    const QString screens = QStringLiteral(QUORVANE_SCREENS_DIRECTORY) + u"/app-shell"_s;
    QDir().mkpath(screens);
    rendered.save(screens + u"/application-icon.png"_s);

    // Edges may differ by a shade where the two drawings round differently; a shape out of place differs fully.
    int differingPixels = 0;
    for (int y = 0; y < iconSide; ++y) {
        for (int x = 0; x < iconSide; ++x) {
            if (largestChannelDifference(rendered.pixel(x, y), expected.pixel(x, y)) > 24)
                ++differingPixels;
        }
    }
    EXPECT_LE(differingPixels, iconSide) << "the icon and the painted logo differ; the icon is saved in "
                                         << screens.toStdString();
    // The sun's middle is amber, the disc's rim ink, the corners empty.
    EXPECT_EQ(rendered.pixelColor(iconSide / 2, iconSide * 3 / 10).rgb(), PopupPalette::accentAmber().rgb());
    EXPECT_EQ(rendered.pixelColor(iconSide / 2, iconSide - 4).rgb(), PopupPalette::inkBlack().rgb());
    EXPECT_EQ(qAlpha(rendered.pixel(2, 2)), 0);
}

// The PNGs beside the SVG are renderings of it, for menus that draw no SVG; a changed SVG must bring new ones.
TEST(ApplicationIcon, pngRenderingsMatchTheSvgAtEverySize)
{
    QSvgRenderer svg(QString::fromUtf16(MacApp::applicationIconPath));
    ASSERT_TRUE(svg.isValid());
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        const QString path
            = QStringLiteral(QUORVANE_ICON_RENDERINGS_DIRECTORY) + u"/%1x%1/apps/quorvane.png"_s.arg(side);
        const QImage stored = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(stored.isNull()) << path.toStdString();
        ASSERT_EQ(stored.size(), QSize(side, side));
        QImage rendered(side, side, QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        {
            QPainter painter(&rendered);
            painter.setRenderHint(QPainter::Antialiasing);
            svg.render(&painter, QRectF(0, 0, side, side));
        }
        rendered = rendered.convertToFormat(QImage::Format_ARGB32);
        int largest = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                largest = std::max(largest, largestChannelDifference(rendered.pixel(x, y), stored.pixel(x, y)));
        }
        EXPECT_LE(largest, 8) << path.toStdString() << " is no longer a rendering of the SVG";
    }
}

TEST(ApplicationIcon, isEveryWindowsIconAndNamesTheDesktopEntry)
{
    MacApp::applyDesktopIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), u"quorvane"_s);
    const QIcon icon = QGuiApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    // Sharp at every size a desktop asks for: drawn from the SVG, not scaled from one bitmap.
    for (const int side : {16, 48, 256}) {
        SCOPED_TRACE(side);
        const QImage image = icon.pixmap(side, side).toImage();
        EXPECT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255);
    }
    // A window that sets none shows the application's.
    QWindow window;
    EXPECT_EQ(window.icon().cacheKey(), icon.cacheKey());
}

TEST(CommandLineInformation, answersHelpAndVersionBeforeAnythingElse)
{
    using Request = CommandLineInformation::Request;
    const struct {
        const char *name;
        QStringList arguments;
        Request expected;
    } cases[] = {
        {"no arguments", {u"quorvane"_s}, Request::None},
        {"a link", {u"quorvane"_s, u"quorvane://challenge/ABC"_s}, Request::None},
        {"help", {u"quorvane"_s, u"--help"_s}, Request::Help},
        {"short help after a link", {u"quorvane"_s, u"quorvane://x"_s, u"-h"_s}, Request::Help},
        {"version", {u"quorvane"_s, u"--show-dock-icon"_s, u"--version"_s}, Request::Version},
        {"the first one wins", {u"quorvane"_s, u"--version"_s, u"--help"_s}, Request::Version},
        {"the program's own name is no argument", {u"--help"_s}, Request::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommandLineInformation::request(c.arguments), c.expected);
    }
    const QString help = CommandLineInformation::helpText();
    for (const char *argument : {"--api-origin=", "--website-origin=", "--blocked-page-website-url=",
             "--memory-limit-mb=", "--help", "--version"}) {
        SCOPED_TRACE(argument);
        EXPECT_TRUE(help.contains(QLatin1StringView(argument)));
    }
    // Still understood, but named for a dock and a menu bar that this desktop does not have: not offered here.
    for (const char *argument : {"--show-dock-icon", "--keep-menu-bar-popup-open"}) {
        SCOPED_TRACE(argument);
        EXPECT_FALSE(help.contains(QLatin1StringView(argument)));
    }
    EXPECT_TRUE(CommandLineInformation::versionText().startsWith(u"Quorvane 0."_s));
}

} // namespace
} // namespace quorvane
