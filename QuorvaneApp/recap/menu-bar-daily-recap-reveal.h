#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// The curves of the recap's staged motion, cubic Bézier from (0, 0) to (1, 1).
enum class MenuBarDailyRecapCurve { Settle, Entrance, Reveal, Fill, EaseOut, Linear, Breathing, Retraction };

/// How one element of a recap page stands, and how it moves there: a value (shown or hidden, or a level from 0 to
/// 1) with the length and curve of the animation that leads to it. A length of 0 jumps.
struct MenuBarDailyRecapReveal {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyRecapReveal)
    Q_PROPERTY(bool isVisible READ isVisible CONSTANT FINAL)
    Q_PROPERTY(double level MEMBER level CONSTANT FINAL)
    Q_PROPERTY(int duration MEMBER duration CONSTANT FINAL)
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT FINAL)
public:
    double level = 0.0;
    /// Milliseconds.
    int duration = 0;
    MenuBarDailyRecapCurve curve = MenuBarDailyRecapCurve::Settle;

    [[nodiscard]] bool isVisible() const { return level > 0.0; }
    [[nodiscard]] QEasingCurve easing() const;

    /// Shown or hidden at once.
    [[nodiscard]] static MenuBarDailyRecapReveal jump(bool isVisible);
    [[nodiscard]] static MenuBarDailyRecapReveal toLevel(double level, double seconds, MenuBarDailyRecapCurve curve);
    [[nodiscard]] static MenuBarDailyRecapReveal animated(bool isVisible, double seconds, MenuBarDailyRecapCurve curve);

    friend bool operator==(const MenuBarDailyRecapReveal &, const MenuBarDailyRecapReveal &) = default;
};

/// The curve as an easing curve that QML animations take whole.
[[nodiscard]] QEasingCurve easingCurve(MenuBarDailyRecapCurve curve);

} // namespace quorvane
