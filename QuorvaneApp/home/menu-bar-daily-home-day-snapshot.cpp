/*
 * Builds what the daily home shows for one day and decides how far the view may step. The
 * snapshot's make function first settles the day's interval and records, then passes them to the
 * timeline, usage and journey builders, so that these agree on which day they describe. Journeys
 * are counted from live events, and stored aggregates fill in for record days that have none.
 * Totals added up with addDaySeconds stop at the 64-bit limits. Hours and days come from the given
 * calendar, because a day can last 23 or 25 hours.
 */
#include "menu-bar-daily-home-day-snapshot.h"

#include "focus-runtime/model/menu-bar-daily-home-duration-text.h"
#include "focus-runtime/model/menu-bar-daily-home-usage-rows.h"

#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/calendar/quorvane-score-calendar.h"
#include "ledger/evidence/quorvane-journey-aggregator.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr int timelineHours = 24;
constexpr double timelineHourSeconds = 3600.0;
constexpr qint64 earliestStepDays = 60;

// The builtin writes the wrapped result to total even when it reports overflow, so total is
// replaced by a limit. Overflow needs two operands of the same sign, which is why the sign of
// value alone picks the limit.
void addDaySeconds(qint64 &total, qint64 value)
{
    if (__builtin_add_overflow(total, value, &total))
        total = value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

/// The first moment of each clock hour within the interval; none for an hour the day skips.
std::array<std::optional<Date>, timelineHours> clockHourStarts(const DateInterval &day, const Calendar &calendar)
{
    std::array<std::optional<Date>, timelineHours> starts {};
    // The walk goes by elapsed hours and asks the calendar which clock hour each one falls in.
    // Steps 0 to 24 give 25 probes, enough for a 25-hour day; a shorter day leaves the loop at its
    // end.
    for (int step = 0; step <= timelineHours; ++step) {
        const Date boundary = day.start.addingSeconds(step * timelineHourSeconds);
        if (!(boundary < day.end()))
            break;
        const int hour = calendar.hour(boundary);
        // When clocks go back, one hour comes up twice. Keeping its first start lets that hour's
        // point span both passes.
        if (hour >= 0 && hour < timelineHours && !starts.at(hour))
            starts.at(hour) = boundary;
    }
    return starts;
}

} // namespace

std::optional<qint64> MenuBarDailyHomeJourney::abandonedPercent() const
{
    const qint64 abandoned = requestedCount - allowedSessionStartedCount;
    // Without requests there is nothing to divide by, and as many sessions as requests means
    // nothing was abandoned. With 8 requested and 5 started, 3 / 8 is 37.5 percent, which rounds
    // to 38.
    if (requestedCount <= 0 || abandoned <= 0)
        return std::nullopt;
    return roundedHalfAwayFromZero(static_cast<double>(abandoned) / static_cast<double>(requestedCount) * 100.0);
}

MenuBarDailyHomeDaySnapshot MenuBarDailyHomeDaySnapshot::make(
    Date date, const MenuBarDailyHomeRuntimeState &runtime, Date now, const Calendar &calendar)
{
    namespace Builder = MenuBarDailyHomeSnapshotBuilder;
    const DateInterval interval = Builder::dayInterval(date, calendar);
    const QList<DayRecord> records = Builder::dayRecords(date, runtime, calendar);
    MenuBarDailyHomeDaySnapshot snapshot;
    snapshot.anchorDate = date;
    snapshot.score = Builder::scoreSummary(date, runtime, now, calendar);
    snapshot.timeline = Builder::timeline(records, interval, now, calendar);
    // The trend reaches beyond one day, so it gets all of the runtime's day records and the end of
    // this day, not the filtered records used by the other builders.
    snapshot.usageTrend
        = MenuBarDailyHomeUsageTrendData::make(runtime.controls(), runtime.dayRecords(), interval.end(), calendar);
    snapshot.usageItems = Builder::usageItems(records, runtime.controls());
    snapshot.journeys = Builder::journeys(records, interval, runtime, calendar);
    for (const DayRecord &record : records)
        addDaySeconds(snapshot.trackedSeconds, record.trackedSeconds);
    return snapshot;
}

namespace MenuBarDailyHomeSnapshotBuilder {

DateInterval dayInterval(Date date, const Calendar &calendar)
{
    return QuorvaneScoreCalendar::dayInterval(date, calendar).value_or(DateInterval {date, 86400.0});
}

QList<DayRecord> dayRecords(Date date, const MenuBarDailyHomeRuntimeState &runtime, const Calendar &calendar)
{
    return runtime.dayRecordsOn(QuorvaneDayKey::string(date, calendar));
}

QList<MenuBarDailyHomeTimelinePoint> timeline(
    const QList<DayRecord> &records, const DateInterval &dayInterval, Date now, const Calendar &calendar)
{
    std::array<qint64, timelineHours> seconds {};
    for (const DayRecord &record : records) {
        for (auto hour = record.hourlyTrackedSeconds.constBegin(); hour != record.hourlyTrackedSeconds.constEnd();
             ++hour) {
            // The key is used as an array index, so hours outside 0 to 23 are dropped. A negative
            // value counts as 0 and cannot reduce what other records added.
            if (hour.key() >= 0 && hour.key() < timelineHours)
                addDaySeconds(seconds.at(static_cast<size_t>(hour.key())), std::max<qint64>(hour.value(), 0));
        }
    }
    const std::array<std::optional<Date>, timelineHours> starts = clockHourStarts(dayInterval, calendar);
    // An hour that the day skips (spring forward) begins and ends where the next hour begins.
    std::array<Date, timelineHours + 1> bounds {};
    // The bounds are filled from the last hour backwards, so that an hour without a start can copy
    // the one after it. If hour 2 is skipped, it takes the start of hour 3 and has no length, and
    // hour 1 ends at that same moment.
    bounds.at(timelineHours) = dayInterval.end();
    for (int hour = timelineHours - 1; hour >= 0; --hour)
        bounds.at(hour) = starts.at(hour).value_or(bounds.at(hour + 1));

    QList<MenuBarDailyHomeTimelinePoint> points;
    points.reserve(timelineHours);
    for (int hour = 0; hour < timelineHours; ++hour) {
        const Date start = bounds.at(hour);
        // The floor of one second prevents a division by zero for a skipped hour. An hour that
        // occurs twice is 7200 seconds long here, so its ratio is 0.5 after the first 3600.
        const TimeInterval length = std::max(1.0, bounds.at(hour + 1).secondsSince(start));
        const TimeInterval elapsed = now.secondsSince(start);
        // An hour that has not begun gives 0 and a finished one gives 1. Fifteen minutes into an
        // ordinary hour, the ratio is 900 / 3600 = 0.25.
        const double ratio = elapsed <= 0 ? 0.0 : std::min(length, elapsed) / length;
        points.append(MenuBarDailyHomeTimelinePoint {
            .hour = hour, .controlledSeconds = ratio > 0 ? seconds.at(hour) : 0, .elapsedRatio = ratio});
    }
    return points;
}

QList<MenuBarDailyHomeUsageItem> usageItems(const QList<DayRecord> &records, const QList<Control> &controls)
{
    // The first control with a given id wins. The hash holds pointers into the caller's list, so
    // it must not outlive this call.
    QHash<QUuid, const Control *> byID;
    for (const Control &control : controls) {
        if (!byID.contains(control.id))
            byID.insert(control.id, &control);
    }
    MenuBarDailyHomeUsageRowTally tally;
    for (const DayRecord &record : records) {
        const Control *control = byID.value(record.controlID);
        // A record whose control is not in the list yields no row. The day's trackedSeconds still
        // includes it, so the rows can add up to less than that total.
        if (!control)
            continue;
        // Per-site seconds replace the record's total instead of adding to it, so the same time is
        // not entered both for the control and for its sites.
        if (record.siteTrackedSeconds.isEmpty())
            tally.addControl(control->id, control->sitesSummaryText(), record.trackedSeconds);
        else
            tally.addSites(*control, record.siteTrackedSeconds);
    }
    QList<MenuBarDailyHomeUsageItem> items;
    for (const MenuBarDailyHomeUsageRowTally::Row &row : tally.topRows()) {
        items.append(MenuBarDailyHomeUsageItem {.id = row.key,
            .title = row.title,
            .durationLabel = durationLabel(row.seconds),
            .progress = row.progress,
            .site = row.site});
    }
    return items;
}

QString durationLabel(qint64 seconds)
{
    return menuBarDailyHomeDurationText(static_cast<double>(seconds), MenuBarDailyHomeDurationStyle::Compact);
}

QList<MenuBarDailyHomeJourney> journeys(const QList<DayRecord> &records, const DateInterval &dayInterval,
    const MenuBarDailyHomeRuntimeState &runtime, const Calendar &calendar)
{
    // Half-open: an event at the next midnight belongs to the next day only.
    QList<QuorvaneJourneyEvent> events;
    QSet<QString> eventDayKeys;
    for (const QuorvaneJourneyEvent &event : runtime.journeyEvents()) {
        if (!dayInterval.contains(event.occurredAt))
            continue;
        events.append(event);
        // These keys mark the days that have live events; the stored aggregates of such days are
        // left out below.
        eventDayKeys.insert(QuorvaneDayKey::string(event.occurredAt, calendar));
    }
    QList<QString> recordDayKeys;
    for (const DayRecord &record : records) {
        // Several records may carry the same day key. Listing it once keeps that day's stored
        // aggregates from being added repeatedly.
        if (!recordDayKeys.contains(record.dayKey))
            recordDayKeys.append(record.dayKey);
    }
    QList<QuorvaneJourneyAggregate> stored;
    for (const QString &key : std::as_const(recordDayKeys)) {
        // Live events stand in for the stored aggregates of the whole day, for both paths. Adding
        // the two together could count a journey twice.
        if (eventDayKeys.contains(key))
            continue;
        if (const QuorvaneDailyScoreRecord *record = runtime.shownScoreRecord(key))
            stored.append(record->journeyAggregates);
    }
    QList<MenuBarDailyHomeJourney> journeys;
    // Both paths are appended even when their counts are 0, so the result has two entries,
    // friction first. The "Friction" title is also what MenuBarDailyHomeFunnel::make tests to tell
    // the kinds apart.
    for (const QuorvaneJourneyPath path : {QuorvaneJourneyPath::Friction, QuorvaneJourneyPath::Breaker}) {
        const QuorvaneJourneyAggregate live = QuorvaneJourneyAggregator::aggregate(events, path);
        MenuBarDailyHomeJourney journey {.id = path == QuorvaneJourneyPath::Friction ? u"friction"_s : u"breaker"_s,
            .title = path == QuorvaneJourneyPath::Friction ? u"Friction"_s : u"Overrides"_s,
            .requestedCount = live.requestedCount,
            .requirementCompletedCount = live.requirementCompletedCount,
            .allowedSessionStartedCount = live.allowedSessionStartedCount};
        for (const QuorvaneJourneyAggregate &aggregate : std::as_const(stored)) {
            if (aggregate.path != path)
                continue;
            // The live counts are the starting point and matching stored aggregates are added on
            // top. With 2 live requests and a stored aggregate of 3 from another day key, the
            // journey shows 5.
            addDaySeconds(journey.requestedCount, aggregate.requestedCount);
            addDaySeconds(journey.requirementCompletedCount, aggregate.requirementCompletedCount);
            addDaySeconds(journey.allowedSessionStartedCount, aggregate.allowedSessionStartedCount);
        }
        journeys.append(journey);
    }
    return journeys;
}

} // namespace MenuBarDailyHomeSnapshotBuilder

Date startOfMonth(Date date, const Calendar &calendar)
{
    const DateComponents components = calendar.components(date);
    const std::optional<Date> first = calendar.date(components.year, components.month, 1);
    // If the calendar cannot form the first of the month, the date is returned unchanged, so
    // callers must not rely on the result being a month start in that case.
    return first ? calendar.startOfDay(*first) : date;
}

bool canStep(MenuBarDailyHomePeriod period, Date date, qint64 offset, Date now, const Calendar &calendar)
{
    const CalendarUnit unit = period == MenuBarDailyHomePeriod::Day ? CalendarUnit::Day : CalendarUnit::Month;
    // If the calendar cannot add the offset, the candidate stays at date and the check judges the
    // current position.
    const Date candidate = calendar.adding(unit, offset, date).value_or(date);
    const auto periodStart = [&](Date moment) {
        return period == MenuBarDailyHomePeriod::Day ? calendar.startOfDay(moment) : startOfMonth(moment, calendar);
    };
    // Both sides are reduced to the start of their period, so the time of day has no influence on
    // the answer.
    const Date currentStart = periodStart(now);
    const Date candidateStart = periodStart(candidate);
    if (offset < 0) {
        // The 60 days run back from the start of the current period. On 30 June the earliest day
        // is 1 May. In May the limit is 2 March, counted from 1 May, so April can be reached but
        // March, which starts on the 1st, cannot.
        const Date earliest
            = calendar.adding(CalendarUnit::Day, -earliestStepDays, currentStart).value_or(currentStart);
        return candidateStart >= earliest;
    }
    // An offset of 0 is judged here as well, so it passes unless date lies in a future period.
    return candidateStart <= currentStart;
}

} // namespace quorvane
