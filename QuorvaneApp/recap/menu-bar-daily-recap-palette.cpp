/*
 * Holds the recap's fixed colour table. Five base colours feed the wrap-around burst lookup, and
 * the two switches reuse some of them next to literal colours of their own. The functions keep no
 * state, so they can be called in any order.
 */
#include "menu-bar-daily-recap-palette.h"

#include <array>

namespace quorvane {

QColor MenuBarDailyRecapPalette::mistBlue()
{
    return QColor(205, 221, 235);
}

QColor MenuBarDailyRecapPalette::skyBlue()
{
    return QColor(173, 216, 230);
}

QColor MenuBarDailyRecapPalette::sunYellow()
{
    return QColor(245, 199, 94);
}

QColor MenuBarDailyRecapPalette::peachPink()
{
    return QColor(241, 184, 175);
}

QColor MenuBarDailyRecapPalette::sageGreen()
{
    return QColor(167, 216, 180);
}

QColor MenuBarDailyRecapPalette::burstColour(int index)
{
    const std::array<QColor, 5> colours {mistBlue(), skyBlue(), sunYellow(), peachPink(), sageGreen()};
    // The second modulo handles negative indexes, since C++ `%` keeps the dividend's sign: -1
    // gives -1, then 4, then sageGreen, while 7 gives 2, sunYellow.
    return colours.at(std::size_t(((index % 5) + 5) % 5));
}

QColor MenuBarDailyRecapPalette::flameAccent(MenuBarDailyRecapStreakOutcome outcome)
{
    switch (outcome) {
    case MenuBarDailyRecapStreakOutcome::Neutral:
        return QColor(78, 174, 216);
    case MenuBarDailyRecapStreakOutcome::Grace:
        return QColor(242, 166, 90);
    case MenuBarDailyRecapStreakOutcome::Reset:
        return peachPink();
    case MenuBarDailyRecapStreakOutcome::Continued:
    case MenuBarDailyRecapStreakOutcome::NotStarted:
        return sunYellow();
    }
    // Reached only by a value that matches none of the cases above.
    return sunYellow();
}

QColor MenuBarDailyRecapPalette::dayColour(HomeCalendarDayState state)
{
    switch (state) {
    case HomeCalendarDayState::Completed:
        return sunYellow();
    case HomeCalendarDayState::Neutral:
        return QColor(78, 174, 216);
    case HomeCalendarDayState::Grace:
        return QColor(217, 111, 50);
    case HomeCalendarDayState::Broken:
        return QColor(185, 92, 104);
    case HomeCalendarDayState::Pending:
    case HomeCalendarDayState::Inactive:
        return peachPink();
    }
    return peachPink();
}

} // namespace quorvane
