/*
 * Turns snapshot data into values the cards can show directly: usage rows, activity bar heights,
 * journey funnels and month grid cells. The make functions work from their arguments and store
 * nothing between calls, so a changed snapshot, locale or moment needs a new call. Counts,
 * fractions and capsule widths are bounded here, which leaves the views free of range checks.
 */
#include "menu-bar-daily-home-card-values.h"

#include "focus-runtime/model/menu-bar-daily-home-duration-text.h"
#include "focus-runtime/model/menu-bar-daily-home-usage-rows.h"

#include <QTime>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr double minimumCapsuleWidth = 24.0;
constexpr double segmentGap = 2.0;
constexpr double minimumSegment = 1.0;
constexpr qint64 noteThresholdPercent = 11;
constexpr qsizetype fiveWeeks = 35;
constexpr qsizetype sixWeeks = 42;

// Counts arrive as 64-bit values while the properties are int. A negative count becomes 0 and one
// above the int range becomes the int maximum, where a bare cast would change the number.
int clampedCount(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

QList<MenuBarDailyHomeUsageRow> MenuBarDailyHomeUsageRow::make(const QList<MenuBarDailyHomeUsageItem> &items)
{
    QList<MenuBarDailyHomeUsageRow> rows;
    for (const MenuBarDailyHomeUsageItem &item : items) {
        // The fields are given by position, so this list must follow the declaration order of the
        // struct.
        rows.append({item.id, item.title, item.durationLabel, item.progress,
            menuBarDailyHomeMonogram(item.site ? item.site->displayName.trimmed() : item.title), item.site.has_value()});
    }
    return rows;
}

double MenuBarDailyHomeUsageRow::capsuleWidth(double barWidth, double progress)
{
    if (barWidth <= 0 || progress <= 0)
        return 0.0;
    // The minimum is applied before the bar's own limit, so a narrow bar wins. A bar 200 wide with
    // progress 0.05 gives 24 instead of 10, while a bar 20 wide gives 20.
    return std::min(barWidth, std::max(minimumCapsuleWidth, barWidth * progress));
}

MenuBarDailyHomeActivityBar MenuBarDailyHomeActivityBar::make(
    const MenuBarDailyHomeTimelinePoint &point, double chartHeight, const QLocale &locale)
{
    // Tracked time is capped at the part of the hour that has passed. With 0.5 elapsed and 2700
    // seconds tracked, 0.75 is cut to 0.5 and nothing is left for the uncontrolled segment.
    const double controlledRatio = std::min(point.elapsedRatio, static_cast<double>(point.controlledSeconds) / 3600.0);
    const double uncontrolledRatio = std::max(0.0, point.elapsedRatio - controlledRatio);
    // The gap exists only between two visible segments and is taken off the height before it is
    // shared out. For a full hour with 900 tracked seconds, 82 - 2 = 80 points split into 20 and
    // 60.
    const double gap = controlledRatio > 0 && uncontrolledRatio > 0 ? segmentGap : 0.0;
    const double usable = std::max(0.0, chartHeight - gap);
    // QTime is invalid outside 0 to 23, so the hour is clamped for the help text.
    const QTime hour(static_cast<int>(std::clamp<qint64>(point.hour, 0, 23)), 0);
    return MenuBarDailyHomeActivityBar {.hour = static_cast<int>(point.hour),
        .controlledHeight = controlledRatio > 0 ? std::max(minimumSegment, controlledRatio * usable) : 0.0,
        .uncontrolledHeight = uncontrolledRatio > 0 ? std::max(minimumSegment, uncontrolledRatio * usable) : 0.0,
        .gap = gap,
        .helpText = u"%1: %2m controlled-site activity"_s.arg(locale.toString(hour, u"h AP"_s))
                        .arg(roundedHalfAwayFromZero(static_cast<double>(point.controlledSeconds) / 60.0))};
}

QList<MenuBarDailyHomeFunnel> MenuBarDailyHomeFunnel::make(const QList<MenuBarDailyHomeJourney> &journeys)
{
    QList<MenuBarDailyHomeFunnel> funnels;
    for (const MenuBarDailyHomeJourney &journey : journeys) {
        // The kind is recognised by its title, so this text must match the one set in
        // MenuBarDailyHomeSnapshotBuilder::journeys. If they differ, friction gets the other
        // colour and caption.
        const bool isFriction = journey.title == u"Friction"_s;
        const std::optional<qint64> abandoned = journey.abandonedPercent();
        funnels.append(MenuBarDailyHomeFunnel {.id = journey.id,
            .title = journey.title,
            .startedCount = clampedCount(journey.requestedCount),
            .completedCount = clampedCount(journey.allowedSessionStartedCount),
            .completedFraction = journey.requestedCount >= 1
                ? std::clamp(static_cast<double>(journey.allowedSessionStartedCount)
                          / static_cast<double>(journey.requestedCount),
                      0.0, 1.0)
                : 0.0,
            .isFriction = isFriction,
            .isIdle = journey.requestedCount == 0 && journey.allowedSessionStartedCount == 0,
            .abandonedText = abandoned && *abandoned >= noteThresholdPercent ? QString::number(*abandoned) + u'%'
                                                                              : QString(),
            .completedCaption = isFriction ? u"Started session"_s : u"Commitment broken"_s});
    }
    return funnels;
}

QList<MenuBarDailyHomeMonthCell> MenuBarDailyHomeMonthCell::make(const QList<MenuBarDailyHomeCalendarDay> &days,
    Date now, const Calendar &calendar, const QLocale &locale)
{
    QList<MenuBarDailyHomeMonthCell> cells;
    if (days.isEmpty())
        return cells;
    // Weekday 2 gives 0 blanks and weekday 1 gives 6, which makes the grid start on Monday when
    // weekdays are numbered from Sunday as 1.
    const int leading = (calendar.weekday(days.first().date) + 5) % 7;
    cells.resize(leading);
    const Date today = calendar.startOfDay(now);
    for (qsizetype index = 0; index < days.size(); ++index) {
        const MenuBarDailyHomeCalendarDay &day = days.at(index);
        // Starts of days are compared, so a moment later today does not count as future.
        const bool isFuture = calendar.startOfDay(day.date) > today;
        const QString dayText = locale.toString(calendar.localDate(day.date).day());
        const QString scoreText = day.score.score ? QString::number(*day.score.score) : u"\u2014"_s;
        cells.append(MenuBarDailyHomeMonthCell {.isBlank = false,
            .dayIndex = static_cast<int>(index),
            .dayText = dayText,
            .isToday = calendar.isSameDay(day.date, now),
            .isFuture = isFuture,
            .streakState = day.streakState,
            .scoreText = scoreText,
            .showsPercent = day.score.score.has_value(),
            .accessibleName = locale.toString(calendar.localDate(day.date), u"MMMM d"_s) + u", "_s + scoreText
                + (day.score.score ? u"%"_s : QString())});
    }
    // Padding cells are default values, hence blank with index -1. Three leading blanks and 31
    // days make 34 cells, padded to 35; six blanks make 37, padded to 42. A longer list is kept
    // whole.
    cells.resize(cells.size() <= fiveWeeks ? fiveWeeks : std::max(sixWeeks, cells.size()));
    return cells;
}

} // namespace quorvane
