/*
 * Supplies the shared look of the daily home: spring settings, funnel colours, chart heights and
 * fixed labels. The three springs differ only in their response and damping fraction, and
 * MenuBarDailyHomeSpring::make converts these to the units that SpringAnimation steps with. Chart
 * heights and the capsule width are passed on from the types that define them, so that a change
 * there reaches the views too.
 */
#include "menu-bar-daily-home-looks.h"

#include "focus-runtime/streak/home-streak-calendar.h"
#include "home/menu-bar-daily-home-card-values.h"
#include "home/menu-bar-daily-home-usage-trend-card-model.h"

#include "popup-chrome/menu-bar-daily-home-palette.h"
#include "popup-chrome/popup-palette.h"

#include <numbers>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarDailyHomeLooks::MenuBarDailyHomeLooks(QObject *parent)
    : QObject(parent)
{
}

MenuBarDailyHomeSpring MenuBarDailyHomeSpring::make(double response, double dampingFraction, bool reducesMotion)
{
    // This return also guards the division below, where a response of 0 has no angular frequency.
    if (reducesMotion || response <= 0)
        return {};
    // SpringAnimation steps its velocity by spring × distance − damping × velocity every `step` seconds: the
    // equation x'' = (spring / step) × distance − (damping / step) × x'. A spring of angular frequency
    // ω = 2π / response and damping fraction ζ is x'' = ω² × distance − 2ζω × x'.
    const double omega = 2.0 * std::numbers::pi / response;
    MenuBarDailyHomeSpring spring;
    spring.isAnimated = true;
    // A response of 0.28 with a damping fraction of 0.86 gives ω of about 22.44, so spring is
    // about 503.6 × step and damping about 38.6 × step. Halving the response makes spring four
    // times and damping twice as large.
    spring.spring = omega * omega * step;
    spring.damping = 2.0 * dampingFraction * omega * step;
    return spring;
}

MenuBarDailyHomeSpring MenuBarDailyHomeLooks::selectionSpring(bool reducesMotion) const
{
    return MenuBarDailyHomeSpring::make(0.28, 0.86, reducesMotion);
}

MenuBarDailyHomeSpring MenuBarDailyHomeLooks::centreRowSpring(bool reducesMotion) const
{
    return MenuBarDailyHomeSpring::make(0.2, 0.85, reducesMotion);
}

MenuBarDailyHomeSpring MenuBarDailyHomeLooks::pickerSpring(bool reducesMotion) const
{
    return MenuBarDailyHomeSpring::make(0.22, 0.85, reducesMotion);
}

QColor MenuBarDailyHomeLooks::funnelColor(bool isFriction, double opacity) const
{
    return PopupPalette::withOpacity(
        isFriction ? MenuBarDailyHomePalette::amber() : MenuBarDailyHomePalette::coral(), opacity);
}

double MenuBarDailyHomeLooks::activityChartHeight()
{
    return MenuBarDailyHomeActivityBar::chartHeight;
}

double MenuBarDailyHomeLooks::trendPlotHeight()
{
    return MenuBarDailyHomeUsageTrendCardModel::plotHeight;
}

// These keys and the titles in periodTitles are in the same order, so a change to one list needs
// the same change in the other.
QStringList MenuBarDailyHomeLooks::periods()
{
    return {u"day"_s, u"month"_s};
}

QStringList MenuBarDailyHomeLooks::periodTitles()
{
    return {u"Day"_s, u"Month"_s};
}

// Monday comes first, to line up with the leading blanks that MenuBarDailyHomeMonthCell::make puts
// before the first day.
QStringList MenuBarDailyHomeLooks::weekdayInitials()
{
    return {u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s};
}

// The states are passed as plain int values, in the order the legend shows them. Each one listed
// here has a text in legendTitle.
QList<int> MenuBarDailyHomeLooks::legendStates()
{
    return {static_cast<int>(HomeCalendarDayState::Completed), static_cast<int>(HomeCalendarDayState::Neutral),
        static_cast<int>(HomeCalendarDayState::Grace), static_cast<int>(HomeCalendarDayState::Broken)};
}

QString MenuBarDailyHomeLooks::legendTitle(HomeCalendarDayState state) const
{
    switch (state) {
    case HomeCalendarDayState::Completed:
        return u"Controlled"_s;
    case HomeCalendarDayState::Neutral:
        return u"Neutral"_s;
    case HomeCalendarDayState::Grace:
        return u"Grace"_s;
    case HomeCalendarDayState::Broken:
        return u"Reset"_s;
    // Pending and Inactive have no legend entry and give an empty title. Naming them instead of
    // using a default lets the compiler warn when a new state is not handled.
    case HomeCalendarDayState::Pending:
    case HomeCalendarDayState::Inactive:
        break;
    }
    return {};
}

QString MenuBarDailyHomeLooks::rangeTitle(int days) const
{
    return u"%1 days"_s.arg(days);
}

double MenuBarDailyHomeLooks::capsuleWidth(double barWidth, double progress) const
{
    return MenuBarDailyHomeUsageRow::capsuleWidth(barWidth, progress);
}

} // namespace quorvane
