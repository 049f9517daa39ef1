#include "menu-bar-daily-home-looks.h"

#include "focus-runtime/streak/home-streak-calendar.h"
#include "home/menu-bar-daily-home-card-values.h"
#include "home/menu-bar-daily-home-palette.h"
#include "home/menu-bar-daily-home-usage-trend-card-model.h"

#include "popup-chrome/popup-palette.h"

#include <numbers>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QColor homeInk(bool isDark, double opacity)
{
    return isDark ? PopupPalette::white(opacity) : PopupPalette::black(opacity);
}

} // namespace

namespace MenuBarDailyHomeStreakColors {

const QColor &controlled()
{
    static const QColor color = QColor::fromRgb(217, 156, 24);
    return color;
}

const QColor &neutral()
{
    static const QColor color = QColor::fromRgb(78, 174, 216);
    return color;
}

const QColor &grace()
{
    static const QColor color = QColor::fromRgb(217, 111, 50);
    return color;
}

const QColor &reset()
{
    static const QColor color = QColor::fromRgb(185, 92, 104);
    return color;
}

} // namespace MenuBarDailyHomeStreakColors

MenuBarDailyHomeStreakLook MenuBarDailyHomeStreakLook::make(HomeCalendarDayState state, bool isDark)
{
    namespace Colors = MenuBarDailyHomeStreakColors;
    const auto glowing = [](const char16_t *symbol, const QColor &color, double pill) {
        return MenuBarDailyHomeStreakLook {.symbol = QString::fromUtf16(symbol),
            .symbolColor = color,
            .hasGlow = true,
            .glow = PopupPalette::withOpacity(color, 0.34),
            .showsRing = false,
            .pill = PopupPalette::withOpacity(color, pill)};
    };
    const auto plain = [](const char16_t *symbol, const QColor &color, double pill) {
        return MenuBarDailyHomeStreakLook {.symbol = QString::fromUtf16(symbol),
            .symbolColor = color,
            .hasGlow = false,
            .glow = QColor(),
            .showsRing = false,
            .pill = PopupPalette::withOpacity(color, pill)};
    };
    switch (state) {
    case HomeCalendarDayState::Completed:
        return glowing(u"flame.fill", Colors::controlled(), 0.20);
    case HomeCalendarDayState::Neutral:
        return glowing(u"snowflake", Colors::neutral(), 0.16);
    case HomeCalendarDayState::Grace:
        return plain(u"exclamationmark", Colors::grace(), 0.18);
    case HomeCalendarDayState::Broken:
        return plain(u"xmark", Colors::reset(), 0.14);
    case HomeCalendarDayState::Pending:
        return MenuBarDailyHomeStreakLook {.symbol = QString(),
            .symbolColor = homeInk(isDark, 0.34),
            .hasGlow = false,
            .glow = QColor(),
            .showsRing = true,
            .pill = homeInk(isDark, 0.07)};
    case HomeCalendarDayState::Inactive:
        break;
    }
    return MenuBarDailyHomeStreakLook {.symbol = QString(),
        .symbolColor = QColor(),
        .hasGlow = false,
        .glow = QColor(),
        .showsRing = false,
        .pill = homeInk(isDark, 0.035)};
}

MenuBarDailyHomeLooks::MenuBarDailyHomeLooks(QObject *parent)
    : QObject(parent)
{
}

MenuBarDailyHomeStreakLook MenuBarDailyHomeLooks::streak(HomeCalendarDayState state, bool isDark) const
{
    return MenuBarDailyHomeStreakLook::make(state, isDark);
}

QColor MenuBarDailyHomeLooks::bucketColor(const QString &id, bool isDark, double opacity) const
{
    return PopupPalette::withOpacity(MenuBarDailyHomePalette::bucketColor(id, isDark), opacity);
}

MenuBarDailyHomeSpring MenuBarDailyHomeSpring::make(double response, double dampingFraction, bool reducesMotion)
{
    if (reducesMotion || response <= 0)
        return {};
    // SpringAnimation steps its velocity by spring × distance − damping × velocity every `step` seconds: the
    // equation x'' = (spring / step) × distance − (damping / step) × x'. A spring of angular frequency
    // ω = 2π / response and damping fraction ζ is x'' = ω² × distance − 2ζω × x'.
    const double omega = 2.0 * std::numbers::pi / response;
    MenuBarDailyHomeSpring spring;
    spring.isAnimated = true;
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

QColor MenuBarDailyHomeLooks::seriesColor(int index, bool isDark) const
{
    static const QString buckets[] = {u"usage"_s, u"commitment"_s, u"pacing"_s, u"coverage"_s};
    if (index >= 0 && index < 4)
        return MenuBarDailyHomePalette::bucketColor(buckets[index], isDark);
    return homeInk(isDark, 0.82);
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

QStringList MenuBarDailyHomeLooks::periods()
{
    return {u"day"_s, u"month"_s};
}

QStringList MenuBarDailyHomeLooks::periodTitles()
{
    return {u"Day"_s, u"Month"_s};
}

QStringList MenuBarDailyHomeLooks::weekdayInitials()
{
    return {u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s};
}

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
