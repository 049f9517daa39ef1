/*
 * Turns the recap's named curves and its timings in seconds into values that a QML animation can
 * take. The factories store a level, whole milliseconds and a curve name; the QEasingCurve is
 * built only when `easing` is read.
 */
#include "menu-bar-daily-recap-reveal.h"

#include "popup-chrome/popup-motion-curves.h"

#include <cmath>

namespace quorvane {

QEasingCurve easingCurve(MenuBarDailyRecapCurve curve)
{
    using PopupMotionCurves::cubicBezier;
    switch (curve) {
    case MenuBarDailyRecapCurve::Settle:
        return cubicBezier({0.18, 0.88}, {0.24, 1.0});
    case MenuBarDailyRecapCurve::Entrance:
        return cubicBezier({0.12, 0.82}, {0.18, 1.0});
    case MenuBarDailyRecapCurve::Reveal:
        return cubicBezier({0.23, 1.0}, {0.32, 1.0});
    case MenuBarDailyRecapCurve::Fill:
        return cubicBezier({0.12, 0.78}, {0.18, 1.0});
    case MenuBarDailyRecapCurve::EaseOut:
        return PopupMotionCurves::easeOut();
    case MenuBarDailyRecapCurve::Linear:
        return QEasingCurve(QEasingCurve::Linear);
    case MenuBarDailyRecapCurve::Breathing:
    case MenuBarDailyRecapCurve::Retraction:
        // Both start and end flat, as the control points sit at heights 0 and 1.
        return cubicBezier({0.77, 0.0}, {0.175, 1.0});
    }
    return QEasingCurve(QEasingCurve::Linear);
}

QEasingCurve MenuBarDailyRecapReveal::easing() const
{
    return easingCurve(curve);
}

MenuBarDailyRecapReveal MenuBarDailyRecapReveal::jump(bool isVisible)
{
    // Settle matches the member default, so `jump(false)` equals a default-constructed reveal.
    return {.level = isVisible ? 1.0 : 0.0, .duration = 0, .curve = MenuBarDailyRecapCurve::Settle};
}

MenuBarDailyRecapReveal MenuBarDailyRecapReveal::toLevel(double level, double seconds, MenuBarDailyRecapCurve curve)
{
    // Rounds to whole milliseconds: 0.35 s gives 350, and 0.0004 s gives 0, which jumps. The level
    // is stored unclamped.
    return {.level = level, .duration = int(std::lround(seconds * 1000.0)), .curve = curve};
}

MenuBarDailyRecapReveal MenuBarDailyRecapReveal::animated(bool isVisible, double seconds, MenuBarDailyRecapCurve curve)
{
    return toLevel(isVisible ? 1.0 : 0.0, seconds, curve);
}

} // namespace quorvane
