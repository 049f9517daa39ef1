#pragma once

#include <QImage>

namespace quorvane {

/// The mask that sets the strength of the blur behind the toast: full at the top, easing to none at 85 % of its
/// height along a smootherstep curve.
namespace QuorvaneVariableBlur {

/// Rows of the mask image.
inline constexpr int maskHeight = 256;
/// The blur's radius where the mask is opaque, in points.
inline constexpr double radius = 10.0;

/// The mask's opacity in row `row`, counted from the top: 1 − s(min(row / 216.75, 1)), s the smootherstep.
[[nodiscard]] double maskAlpha(int row);
/// One pixel wide and `maskHeight` high, black, premultiplied; row i at `maskAlpha(i)`.
[[nodiscard]] QImage makeMask();

} // namespace QuorvaneVariableBlur

} // namespace quorvane
