#pragma once

#include <QImage>
#include <QSizeF>

#include <functional>

class QPainter;

namespace quorvane {

/// Gaussian blurs computed once on the CPU, for the views' glows, shadows and blurred bands: unlike a shader
/// effect they show under every renderer the app can run on, the software one included.
namespace ViewImageBlur {

/// How far a blur of `radius` spreads beyond what it blurs, in the same unit: three deviations of the Gaussian,
/// whose deviation is half the radius.
[[nodiscard]] double reach(double radius);

/// `image` blurred with a Gaussian of deviation `radius` / 2 (three box blurs in a row), in pixels; what lies
/// beyond the image counts as transparent. Works on premultiplied colour, so that transparent pixels bleed no
/// colour; the result is `Format_ARGB32_Premultiplied`. A radius of 0 or less returns the image converted.
[[nodiscard]] QImage blurred(const QImage &image, double radius);

/// What `draw` paints on a transparent canvas of `size` points at `ratio` device pixels per point, blurred by
/// `radius` points; `draw` paints in points, antialiased.
[[nodiscard]] QImage drawnBlurred(
    QSizeF size, double ratio, double radius, const std::function<void(QPainter &painter)> &draw);

} // namespace ViewImageBlur

} // namespace quorvane
