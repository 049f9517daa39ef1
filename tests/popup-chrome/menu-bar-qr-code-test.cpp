/*
 * Checks that text made into a QR image reads back unchanged, by saving it as a PNG and running
 * the zbarimg program on it. Single pixels show the quiet margin, the dark modules and their sharp
 * edges. The last test covers text that gives no code, then follows the route from an image URL
 * through the provider to the same picture.
 */
#include "popup-chrome/menu-bar-qr-code.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// Decodes a PNG with Debian's zbar, the way a phone's scanner reads the code: the payload's raw bytes.
QByteArray decodeWithZbar(const QImage &image)
{
    const QString zbarimg = QStandardPaths::findExecutable(u"zbarimg"_s);
    // A fatal assertion cannot be used in a function that returns a value. The missing program is
    // reported here, and the empty result then fails the caller's comparison too.
    EXPECT_FALSE(zbarimg.isEmpty()) << "zbarimg (zbar-tools) is installed by scripts/install-dependencies.sh --tests";
    if (zbarimg.isEmpty())
        return {};
    // The directory is deleted with the picture in it when the function returns, so the process
    // has to finish before that.
    QTemporaryDir directory;
    const QString path = directory.filePath(u"code.png"_s);
    EXPECT_TRUE(image.save(path));
    QProcess process;
    // The caller compares bytes exactly, so the output must carry no symbol type in front and
    // undergo no change of character set.
    process.start(zbarimg, {u"--quiet"_s, u"--raw"_s, u"-Sbinary"_s, path});
    EXPECT_TRUE(process.waitForFinished(30'000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

TEST(MenuBarQRCode, decodesBackToItsExactText)
{
    const QString cases[] = {
        u"https://quorvane.app/challenge/ABCDEF123456?ref=invite&utm=qr"_s,
        u"Zoë’s challenge: Überraschung — 挑戦 ✓"_s,
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.toStdString());
        const auto image = MenuBarQRCode::makeImage(text);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(decodeWithZbar(*image), text.toUtf8());
    }
}

TEST(MenuBarQRCode, drawsDarkModulesOnALightPlateWithAQuietZone)
{
    const auto image = MenuBarQRCode::makeImage(u"https://quorvane.app"_s);
    ASSERT_TRUE(image.has_value());
    constexpr int zone = MenuBarQRCode::quietZoneModules * MenuBarQRCode::pixelsPerModule;
    EXPECT_EQ(image->width() % MenuBarQRCode::pixelsPerModule, 0);
    EXPECT_EQ(image->width(), image->height());
    // Samples every seventh pixel along the middle of the top and left margins, over the full
    // length of the square image.
    for (int i = 0; i < image->width(); i += 7) {
        EXPECT_EQ(image->pixelColor(i, zone / 2), QColor(Qt::white));
        EXPECT_EQ(image->pixelColor(zone / 2, i), QColor(Qt::white));
    }
    // The finder pattern's corner module is dark.
    EXPECT_LT(image->pixelColor(zone + 1, zone + 1).lightness(), 40);
    // Each module is a solid block: nearest-neighbour, no smoothing.
    EXPECT_EQ(image->pixelColor(zone, zone), image->pixelColor(zone + MenuBarQRCode::pixelsPerModule - 1, zone + 9));
}

TEST(MenuBarQRCode, fallsBackWhenTheTextCannotBeEncoded)
{
    EXPECT_FALSE(MenuBarQRCode::makeImage(QString()).has_value());
    EXPECT_FALSE(MenuBarQRCode::makeImage(QString(8000, u'x')).has_value()) << "beyond the largest code";
    MenuBarQRCodes codes;
    EXPECT_TRUE(codes.source(QString()).isEmpty());
    EXPECT_EQ(codes.accessibleName(QString(), u"Challenge QR code"_s), u"Challenge QR code unavailable"_s);
    EXPECT_EQ(codes.accessibleName(u"https://quorvane.app"_s, u"Invite QR code"_s), u"Invite QR code"_s);
    const QUrl source = codes.source(u"Zoë ✓"_s);
    EXPECT_EQ(source.scheme(), u"image"_s);
    MenuBarQRCodeProvider provider;
    QSize size;
    // The path begins with a slash, which is not part of the id. The provider is handed nothing
    // but this id, so the id must be enough to draw the same code, accents and symbols included.
    const QImage served = provider.requestImage(source.path().mid(1), &size, {});
    EXPECT_EQ(served, *MenuBarQRCode::makeImage(u"Zoë ✓"_s));
}

} // namespace
} // namespace quorvane
