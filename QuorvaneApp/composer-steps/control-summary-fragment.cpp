/*
 * Computes a fragment's opacity, blur and drop by blending linearly from fixed starting values to
 * rest.
 */
#include "control-summary-fragment.h"

#include <algorithm>

namespace quorvane {

namespace {

constexpr double faintestOpacity = 0.18;
constexpr double largestBlur = 2;
constexpr double largestDrop = 8;

} // namespace

ControlAnimatedFragmentAppearance animatedFragmentAppearance(bool isAnimated, double progress, bool reducesMotion)
{
    const double x = isAnimated && !reducesMotion ? std::clamp(progress, 0.0, 1.0) : 1.0;
    // Progress 0.5 gives opacity 0.59, blur 1 and drop 4.
    return {faintestOpacity + (1 - faintestOpacity) * x, largestBlur * (1 - x), largestDrop * (1 - x)};
}

} // namespace quorvane
