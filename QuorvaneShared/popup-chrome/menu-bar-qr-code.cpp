/*
 * Turns text into a QR code image and carries it to QML through an image URL. `source` checks that
 * the text can be encoded, then puts its UTF-8 bytes into the URL as base64url. The provider
 * decodes that id and draws the code through the same `makeImage`. The check itself renders a
 * whole image and discards it, so `canEncode`, `source` and `accessibleName` each cost a full
 * encoding.
 */
#include "menu-bar-qr-code.h"

#include "popup-chrome/popup-palette.h"

#include <QPainter>

#include <memory>
#include <qrencode.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

struct QRcodeDeleter {
    void operator()(QRcode *code) const { QRcode_free(code); }
};

// Shared by `source` and `requestImage`, which must agree on it. This alphabet has no '/' or '+',
// and dropping the '=' padding leaves an id that needs no escaping in the URL.
constexpr auto base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

std::optional<QImage> MenuBarQRCode::makeImage(const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    // Version 0 lets the library choose the smallest symbol that holds the bytes. A text too long
    // for any symbol gives null, which becomes nullopt below.
    const std::unique_ptr<QRcode, QRcodeDeleter> code(QRcode_encodeData(
        int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M));
    if (!code)
        return std::nullopt;
    // Always dark modules on a light plate: a code tinted by its caller turns inverted on a dark surface, and
    // most scanners cannot read an inverted code.
    const int modules = code->width + 2 * quietZoneModules;
    // A code 21 modules wide gives (21 + 2 * 4) * 10 = 290 pixels a side.
    QImage image(modules * pixelsPerModule, modules * pixelsPerModule, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QColor dark = PopupPalette::inkBlack();
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit of a module's byte tells dark from light; the other bits
            // describe its role in the symbol.
            if (code->data[y * code->width + x] & 1) {
                painter.fillRect((x + quietZoneModules) * pixelsPerModule, (y + quietZoneModules) * pixelsPerModule,
                    pixelsPerModule, pixelsPerModule, dark);
            }
        }
    }
    return image;
}

MenuBarQRCodeProvider::MenuBarQRCodeProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage MenuBarQRCodeProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const auto decoded = QByteArray::fromBase64Encoding(id.toLatin1(), base64Options);
    QImage image;
    if (decoded)
        image = MenuBarQRCode::makeImage(QString::fromUtf8(*decoded)).value_or(QImage());
    // The requested size is ignored, so the caller learns the real one here; it is empty when the
    // text could not be encoded.
    if (size)
        *size = image.size();
    return image;
}

bool MenuBarQRCodes::canEncode(const QString &value) const
{
    return MenuBarQRCode::makeImage(value).has_value();
}

QUrl MenuBarQRCodes::source(const QString &value) const
{
    if (!canEncode(value))
        return {};
    return QUrl(u"image://"_s + QLatin1StringView(MenuBarQRCode::providerId) + u'/'
        + QString::fromLatin1(value.toUtf8().toBase64(base64Options)));
}

QString MenuBarQRCodes::accessibleName(const QString &value, const QString &label) const
{
    return canEncode(value) ? label : label + u" unavailable"_s;
}

} // namespace quorvane
