#pragma once

#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QUrl>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// A text as a QR code (byte mode, correction level M, the text's UTF-8 bytes), for a phone to scan.
namespace MenuBarQRCode {

inline constexpr auto providerId = "qrcode";
inline constexpr int pixelsPerModule = 10;
/// Light modules around the code; scanners need them to find its edge.
inline constexpr int quietZoneModules = 4;

/// Dark modules on a light plate, quiet zone included, `pixelsPerModule` pixels a module; none when the text
/// cannot be encoded.
[[nodiscard]] std::optional<QImage> makeImage(const QString &value);

} // namespace MenuBarQRCode

/// Serves "image://qrcode/<base64url of the UTF-8 text>" to QML.
class MenuBarQRCodeProvider final : public QQuickImageProvider {
public:
    MenuBarQRCodeProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

/// What the QR code view shows for a text: the code's image, or the fallback symbol with its label.
class MenuBarQRCodes final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int fallbackSymbolSize READ fallbackSymbolSize CONSTANT FINAL)
public:
    using QObject::QObject;
    [[nodiscard]] int fallbackSymbolSize() const { return 58; }
    /// Whether the text fits a QR code; the view shows the fallback symbol when it does not.
    Q_INVOKABLE [[nodiscard]] bool canEncode(const QString &value) const;
    /// Empty when the text cannot be encoded.
    Q_INVOKABLE [[nodiscard]] QUrl source(const QString &value) const;
    /// The label as given, or followed by " unavailable" when the code cannot be shown.
    Q_INVOKABLE [[nodiscard]] QString accessibleName(const QString &value, const QString &label) const;
};

} // namespace quorvane
