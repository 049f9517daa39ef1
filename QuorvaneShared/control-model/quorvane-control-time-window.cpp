#include "quorvane-control-time-window.h"

#include "foundation/json-coding.h"
#include "foundation/time-of-day-text.h"

#include <QDateTime>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {
constexpr qint64 minutesPerDay = 1440;
constexpr qint64 secondsPerMinute = 60;

} // namespace

bool QuorvaneControlTimeWindow::isValid() const
{
    return startMinutes >= 0 && startMinutes <= minutesPerDay - 1 && endMinutes >= 1 && endMinutes <= minutesPerDay
        && startMinutes != endMinutes;
}

bool QuorvaneControlTimeWindow::contains(Date date, const Calendar &calendar) const
{
    const qint64 minute = calendar.minuteOfDay(date);
    if (startMinutes < endMinutes)
        return startMinutes <= minute && minute < endMinutes;
    return minute >= startMinutes || minute < endMinutes;
}

QString QuorvaneControlTimeWindow::timeLabel(qint64 minutes, const QLocale &locale)
{
    // The label is the time of day in UTC with the date left out, so any value reads as its minute of the day;
    // reducing first keeps a stored value of any size clear of overflow in minutes × 60. 1440 becomes 0.
    const qint64 minuteOfDay = ((minutes % minutesPerDay) + minutesPerDay) % minutesPerDay;
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(minuteOfDay * secondsPerMinute, QTimeZone::utc());
    return shortTimeOfDay(locale, moment.time());
}

QString QuorvaneControlTimeWindow::rangeLabel(const QLocale &locale) const
{
    return timeLabel(startMinutes, locale) + u'-' + timeLabel(endMinutes, locale);
}

void to_json(Json &json, const QuorvaneControlTimeWindow &window)
{
    json = Json::object();
    encode(json, "startMinutes", window.startMinutes);
    encode(json, "endMinutes", window.endMinutes);
}

void from_json(const Json &json, QuorvaneControlTimeWindow &window)
{
    requireObject(json);
    window = QuorvaneControlTimeWindow {
        .startMinutes = decode<qint64>(json, "startMinutes"), .endMinutes = decode<qint64>(json, "endMinutes")};
}

} // namespace quorvane
