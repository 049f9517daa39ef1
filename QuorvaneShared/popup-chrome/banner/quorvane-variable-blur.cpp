/*
 * Evaluates the blur mask's falloff row by row and bakes it into a one-pixel-wide image in which
 * only the alpha varies.
 */
#include "quorvane-variable-blur.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

/// 85 % of the last row: below it the content shows unblurred.
constexpr double fadeEndRow = 0.85 * (QuorvaneVariableBlur::maskHeight - 1);

} // namespace

double QuorvaneVariableBlur::maskAlpha(int row)
{
    // Rows from 217 on clamp to 1 and come out fully transparent; row 108 gives x ≈ 0.498 and an
    // alpha byte of 128.
    const double x = std::clamp(double(row) / fadeEndRow, 0.0, 1.0);
    const double smootherstep = x * x * x * (x * (x * 6.0 - 15.0) + 10.0);
    return 1.0 - smootherstep;
}

QImage QuorvaneVariableBlur::makeMask()
{
    QImage mask(1, maskHeight, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < maskHeight; ++row)
        mask.setPixel(0, row, qRgba(0, 0, 0, int(std::lround(maskAlpha(row) * 255.0))));
    return mask;
}

} // namespace quorvane
