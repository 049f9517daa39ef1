#pragma once

#include "recap/menu-bar-daily-recap-domain.h"

#include <QColor>
#include <QString>

namespace quorvane {

/// The recap's colours: the five colours of the daily palette, opaque sRGB and the same in both schemes, and the
/// colours the recap gives each streak outcome and each day state.
namespace MenuBarDailyRecapPalette {

[[nodiscard]] QColor mistBlue();
[[nodiscard]] QColor skyBlue();
[[nodiscard]] QColor sunYellow();
[[nodiscard]] QColor peachPink();
[[nodiscard]] QColor sageGreen();
/// The five in the fireworks' order.
[[nodiscard]] QColor burstColour(int index);

/// The flame's accent.
[[nodiscard]] QColor flameAccent(MenuBarDailyRecapStreakOutcome outcome);
/// The week strip's colour of a day: its symbol's tint and the score day's halo.
[[nodiscard]] QColor dayColour(HomeCalendarDayState state);

} // namespace MenuBarDailyRecapPalette

} // namespace quorvane
