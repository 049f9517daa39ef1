/*
 * Blurs images on the CPU and paints content straight into a blurred image. Pixels are split into
 * four float planes, smoothed by three rounds of horizontal and vertical running sums, then
 * rounded back into premultiplied colour. The image size never grows, so callers have to leave
 * room for the spread themselves.
 */
#include "view-image-blur.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvane::ViewImageBlur {

namespace {

/// One running-sum box blur of `radius` along `lines` lines of `count` values, `step` apart within a line and
/// `lineStep` apart between lines; values beyond the ends count as 0.
void boxBlur(std::vector<float> &values, int count, int lines, int step, int lineStep, int radius)
{
    // The line is copied first because results overwrite `values` while the window still needs the
    // old ones.
    std::vector<float> line(static_cast<std::size_t>(count));
    // The divisor stays the full width near the ends too, which fades the edges towards
    // transparent.
    const float width = float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        const int base = l * lineStep;
        for (int i = 0; i < count; ++i)
            line[std::size_t(i)] = values[std::size_t(base + i * step)];
        float sum = 0.0f;
        for (int i = 0; i <= radius && i < count; ++i)
            sum += line[std::size_t(i)];
        for (int i = 0; i < count; ++i) {
            values[std::size_t(base + i * step)] = sum / width;
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            sum += (entering < count ? line[std::size_t(entering)] : 0.0f)
                - (leaving >= 0 ? line[std::size_t(leaving)] : 0.0f);
        }
    }
}

} // namespace

double reach(double radius)
{
    return radius > 0 ? std::ceil(1.5 * radius) : 0.0;
}

QImage blurred(const QImage &image, double radius)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box blurs of this width come close to a Gaussian of the deviation.
    const double deviation = radius / 2.0;
    // Three boxes of width w have variance (w² - 1) / 4, so w = sqrt(4 * deviation² + 1). Radius
    // 10 gives deviation 5, w about 10.05 and box radius 5; positive radii below about 1.73 round
    // to 0 and leave the image unblurred.
    const int boxRadius
        = radius > 0 ? std::max(0, int(std::lround((std::sqrt(4.0 * deviation * deviation + 1.0) - 1.0) / 2.0))) : 0;
    const int w = result.width();
    const int h = result.height();
    if (boxRadius == 0 || w == 0 || h == 0)
        return result;
    std::vector<float> channels[4];
    for (auto &channel : channels)
        channel.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(result.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(w) + std::size_t(x);
            channels[0][at] = float(qAlpha(row[x]));
            channels[1][at] = float(qRed(row[x]));
            channels[2][at] = float(qGreen(row[x]));
            channels[3][at] = float(qBlue(row[x]));
        }
    }
    for (auto &channel : channels) {
        for (int pass = 0; pass < 3; ++pass) {
            boxBlur(channel, w, h, 1, w, boxRadius);
            boxBlur(channel, h, w, w, 1, boxRadius);
        }
    }
    const auto byte = [](float value) { return std::clamp(int(std::lround(value)), 0, 255); };
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(w) + std::size_t(x);
            const int alpha = byte(channels[0][at]);
            // Rounding may leave a premultiplied channel a step above its alpha.
            row[x] = qRgba(std::min(byte(channels[1][at]), alpha), std::min(byte(channels[2][at]), alpha),
                std::min(byte(channels[3][at]), alpha), alpha);
        }
    }
    return result;
}

// `size` must include a margin of `reach(radius)` around the content, or the blur is cut off at
// the canvas edge.
QImage drawnBlurred(QSizeF size, double ratio, double radius, const std::function<void(QPainter &painter)> &draw)
{
    QImage sharp(QSize(qCeil(size.width() * ratio), qCeil(size.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    if (sharp.isNull())
        return sharp;
    // A new QImage holds uninitialised pixels.
    sharp.fill(Qt::transparent);
    {
        // The block ends the painter before `sharp` is read.
        QPainter offscreen(&sharp);
        offscreen.setRenderHint(QPainter::Antialiasing);
        offscreen.setRenderHint(QPainter::TextAntialiasing);
        offscreen.scale(ratio, ratio);
        draw(offscreen);
    }
    return blurred(sharp, radius * ratio);
}

} // namespace quorvane::ViewImageBlur
