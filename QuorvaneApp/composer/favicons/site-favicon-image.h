#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

namespace quorvane {

/// Turns a downloaded icon into the one image every favicon tile draws: 64 by 64 pixels, the icon fitted into an
/// opaque light grey square. Runs on any thread; the data comes from the network, so decoding is bounded.
struct SiteFaviconImage {
    static constexpr int side = 64;
    /// The largest icon decoded, per side; bigger ones (or ones that do not tell their size) are refused unread.
    static constexpr int maximumSourceSide = 1024;
    /// Megabytes the decoder may allocate for one image.
    static constexpr int allocationLimitMegabytes = 8;

    /// The normalised icon, or none when `data` is not an icon in an allowed format (PNG, ICO, GIF, JPEG, BMP,
    /// WebP) of a sound, bounded size.
    [[nodiscard]] static std::optional<QImage> normalised(const QByteArray &data);
    /// Where an icon of `size` lands inside the square: scaled to fit, centred.
    [[nodiscard]] static QRectF fittedRect(QSizeF size);
    /// Whether a response's Content-Type names an image type that may be decoded.
    [[nodiscard]] static bool isImageContentType(const QString &contentType);
};

} // namespace quorvane
