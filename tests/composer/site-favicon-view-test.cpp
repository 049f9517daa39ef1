/*
 * Checks how a site's favicon tile looks and how its icon reaches the screen. The first tests call
 * the pure functions directly: the tile's radius, letter, colours and image URL, then the
 * provider's reading of that URL's id and its corner rounding. The render test joins the whole
 * path in a real window, where QML tiles ask the image provider, which reaches the favicon service
 * through a link, which downloads from a loopback server. It runs once for the light scheme and
 * once for the dark one.
 */
#include "composer/favicons/site-favicon-service.h"
#include "popup-chrome/site-favicon-looks.h"
#include "popup-chrome/favicons/site-favicon-provider.h"
#include "site-favicon-server.h"
#include "view-render-harness.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(SiteFaviconTile, shapeLetterAndSourceFollowTheSiteAndTheSize)
{
    struct Case {
        QString domain;
        QString displayName;
        double size;
        double cornerRadius;
        QString letter;
        QString source;
    };
    // The radii fit the larger of 8 and 0.26 of the size: 28 gives 7.28 and so 8, while 40 gives
    // 10.4. The URL carries the radius as a share of the size to two decimals, so 8 / 28 becomes
    // 0.29. The letter is the trimmed name's first character in upper case, which turns ß into two
    // letters. An empty or malformed domain gives no source but keeps its letter.
    const Case cases[] = {
        {u"example.com"_s, u"example.com"_s, 16, 8, u"E"_s, u"image://site-favicons/example.com?corner=0.50"_s},
        {u"example.com"_s, u"  youTube \n"_s, 30.8, 8.008, u"Y"_s, u"image://site-favicons/example.com?corner=0.26"_s},
        {u"news.example.org"_s, u"news"_s, 40, 10.4, u"N"_s, u"image://site-favicons/news.example.org?corner=0.26"_s},
        {u"blank.test"_s, u" \n\t"_s, 28, 8, u""_s, u"image://site-favicons/blank.test?corner=0.29"_s},
        {u""_s, u"Nothing"_s, 28, 8, u"N"_s, u""_s},
        {u"../etc/passwd"_s, u"x"_s, 28, 8, u"X"_s, u""_s},
        {u"a b.com"_s, u"ß"_s, 28, 8, u"SS"_s, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.domain.toStdString() + " " + std::to_string(c.size));
        const SiteFaviconTileLook look = SiteFaviconLooks::tile(c.domain, c.displayName, c.size, false);
        EXPECT_NEAR(look.cornerRadius, c.cornerRadius, 1e-9);
        EXPECT_NEAR(look.letterPixelSize, 0.42 * c.size, 1e-9);
        EXPECT_EQ(look.letter, c.letter);
        EXPECT_EQ(look.source.toString(), c.source);
    }
    // Same site and size, so only the scheme differs: translucent white over dark, translucent
    // black over light.
    const SiteFaviconTileLook dark = SiteFaviconLooks::tile(u"a.com"_s, u"a"_s, 16, true);
    const SiteFaviconTileLook light = SiteFaviconLooks::tile(u"a.com"_s, u"a"_s, 16, false);
    EXPECT_EQ(dark.fill, QColor::fromRgbF(1, 1, 1, 0.12f));
    EXPECT_EQ(light.fill, QColor::fromRgbF(0, 0, 0, 0.07f));
    EXPECT_EQ(dark.outline, QColor::fromRgbF(1, 1, 1, 0.08f));
    EXPECT_EQ(light.outline, QColor::fromRgbF(0, 0, 0, 0.08f));
}

TEST(SiteFaviconTile, theProviderReadsItsIdAndRoundsTheCorners)
{
    EXPECT_EQ(SiteFaviconProvider::parseId(u"example.com?corner=0.26"_s), std::pair(u"example.com"_s, 0.26));
    EXPECT_EQ(SiteFaviconProvider::parseId(u"example.com"_s), std::pair(u"example.com"_s, 0.0));
    // A share of 0.5 already makes a circle, so larger values are held to it. A missing or
    // unreadable corner counts as 0, which leaves the icon square.
    EXPECT_EQ(SiteFaviconProvider::parseId(u"example.com?corner=9"_s), std::pair(u"example.com"_s, 0.5));
    EXPECT_EQ(SiteFaviconProvider::parseId(u"example.com?corner=x"_s), std::pair(u"example.com"_s, 0.0));

    QImage square(64, 64, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::red);
    // A quarter of 64 is a 16-pixel radius. That clears the extreme corners, while the middle of
    // the top edge must stay fully red, with no softened border.
    const QImage round = SiteFaviconProvider::rounded(square, 0.25);
    EXPECT_EQ(round.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(round.pixelColor(63, 63).alpha(), 0);
    EXPECT_EQ(round.pixelColor(32, 32), QColor(Qt::red));
    EXPECT_EQ(round.pixelColor(32, 0), QColor(Qt::red));
}

// PNG is lossless, so the colour given here is the one to expect in the grabbed window.
std::string pngIcon(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

/// The tiles in a real window, fed by the real favicon service from loopback sites (the parameter: dark).
class SiteFaviconRender : public ::testing::TestWithParam<bool> {
protected:
    testing::SiteFaviconServer server;
    QNetworkAccessManager network;
    ViewRenderHarness harness {u"composer"_s, GetParam()};
    SiteFaviconService service {network, harness.scheduler(),
        SiteFaviconService::Options {
            .endpoint = {.scheme = u"http"_s, .port = server.port(), .connectHost = u"127.0.0.1"_s}}};

    // Closes the harness while the service its tiles draw on still exists, since members are
    // destroyed only after this.
    void TearDown() override { harness.close(); }
};

TEST_P(SiteFaviconRender, tilesShowIconsOnceLoadedAndLettersOtherwise)
{
    server.answer("example.com", {.body = pngIcon({16, 16}, QColor(30, 110, 230))});
    server.answer("wide.test", {.body = pngIcon({32, 16}, QColor(240, 120, 20))});
    server.answer("youtube.com", {.body = pngIcon({32, 32}, QColor(230, 20, 30))});
    // The provider has to be swapped before the gallery is shown, or its tiles would ask the one
    // registered earlier. The engine takes ownership of the new provider; the link only points at
    // the fixture's service.
    harness.engine().removeImageProvider(QString::fromLatin1(SiteFaviconProvider::providerId));
    auto link = std::make_shared<SiteFaviconLink>();
    link->source = &service;
    harness.engine().addImageProvider(
        QString::fromLatin1(SiteFaviconProvider::providerId), new SiteFaviconProvider(link));

    QQuickItem *root = harness.show(QUrl(u"qrc:/ComposerTests/qml/SiteFaviconGallery.qml"_s));
    ASSERT_NE(root, nullptr);
    // Looked up afresh on each call, because a tile or its image may not exist yet while the
    // window is loading.
    const auto imageOf = [&](const QString &tile) {
        return ViewRenderHarness::findItem(ViewRenderHarness::findItem(harness.root(), tile), u"siteFaviconImage"_s);
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int row : {16, 22, 28, 40}) {
                // Only the columns expected to end with an icon are waited for. Column 2 shows a
                // site without one, so waiting for it would run into the timeout. Status 1 is
                // Image.Ready.
                for (int column : {0, 1, 4}) {
                    QQuickItem *image = imageOf(u"tile-%1-%2"_s.arg(row).arg(column));
                    if (!image || image->property("status").toInt() != 1)
                        return false;
                }
            }
            return true;
        },
        10'000))
        << [&] {
               // Evaluated only if the wait fails. It lists the smallest and largest rows with
               // column 2 included, for example "16-0=1 16-2=3", where 3 is Image.Error.
               std::string states;
               for (int row : {16, 40})
                   for (int column : {0, 1, 2, 4}) {
                       QQuickItem *image = imageOf(u"tile-%1-%2"_s.arg(row).arg(column));
                       states += std::to_string(row) + "-" + std::to_string(column) + "="
                           + (image ? std::to_string(image->property("status").toInt()) : std::string("missing")) + " ";
                   }
               return states;
           }();
    // The checks below compare exact colours, so nothing may still be fading when the window is
    // grabbed.
    harness.finishAnimations();
    // One download per site, however many tiles show it. A failure is not kept, so a tile that asks only after the
    // site's failed answer asks once more; how many do depends on how fast the tiles load.
    EXPECT_EQ(server.requestCount("example.com"), 1u);
    EXPECT_EQ(server.requestCount("youtube.com"), 1u);
    EXPECT_GE(server.requestCount("nothing.test"), 1u);

    const QImage screen = harness.grab(u"site-favicon-view"_s, u"sizes"_s);
    QQuickItem *loaded = ViewRenderHarness::findItem(harness.root(), u"tile-40-0"_s);
    QQuickItem *missing = ViewRenderHarness::findItem(harness.root(), u"tile-40-2"_s);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(missing, nullptr);
    // The tile is 40 wide, so (20, 20) is its centre. The grab covers the whole window, hence the
    // mapping to scene coordinates.
    const QPointF loadedCentre = loaded->mapToScene(QPointF(20, 20));
    EXPECT_EQ(harness.pixel(screen, loadedCentre), QColor(30, 110, 230));
    // A site without an icon keeps its letter on the tile's own fill.
    const QPointF missingCorner = missing->mapToScene(QPointF(20, 4));
    EXPECT_NE(harness.pixel(screen, missingCorner), QColor(30, 110, 230));
    // A site without an icon is an ordinary case, so it must not leave a QML warning behind
    // either.
    EXPECT_EQ(harness.qmlWarnings(), QStringList());
}

// Bool() yields false and true; the names make a failure read as light or dark instead of 0 or 1.
INSTANTIATE_TEST_SUITE_P(Schemes, SiteFaviconRender, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace quorvane
