/*
 * Builds the minute values offered for session and daily limits and turns a minute count into a
 * label. The two full lists are filled in ascending order on first use and then shared by
 * reference for the life of the process. The daily list for a given session length is filtered
 * from the full one and returned as a list of its own.
 */
#include "quorvane-allowance-options.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneAllowanceOptions {

namespace {

// Both ends are included when the steps land on `last`: 20, 60, 5 ends with 60. `step` must be
// positive, or the loop would not move towards `last`.
void appendSteps(QList<qint64> &list, qint64 first, qint64 last, qint64 step)
{
    for (qint64 value = first; value <= last; value += step)
        list.append(value);
}

} // namespace

const QList<qint64> &sessionMinuteOptions()
{
    static const QList<qint64> options = [] {
        QList<qint64> list;
        appendSteps(list, 1, 15, 1);
        appendSteps(list, 20, 60, 5);
        return list;
    }();
    return options;
}

const QList<qint64> &allDayLimitOptions()
{
    static const QList<qint64> options = [] {
        QList<qint64> list;
        appendSteps(list, 1, 15, 1);
        appendSteps(list, 20, 60, 5);
        appendSteps(list, 90, 360, 30);
        appendSteps(list, 420, 720, 60);
        return list;
    }();
    return options;
}

QList<qint64> dayLimitOptions(std::optional<qint64> minimumSessionMinutes)
{
    const QList<qint64> &all = allDayLimitOptions();
    if (!minimumSessionMinutes || *minimumSessionMinutes <= 1)
        return all;
    QList<qint64> fitting;
    // An option equal to the minimum stays, as one session may use up the whole day: a minimum of
    // 45 keeps 45, 50, 55, 60 and then 90 upwards. A minimum above 720 leaves an empty list.
    std::copy_if(all.cbegin(), all.cend(), std::back_inserter(fitting),
        [minimum = *minimumSessionMinutes](qint64 option) { return option >= minimum; });
    return fitting;
}

QString minutesLabel(qint64 minutes)
{
    // Zero has to be caught here, since the division below would write it as "0 hr". For 90,
    // `hours` is 1 and `rest` is 30, giving "1 hr 30 min".
    if (minutes >= -59 && minutes <= 59)
        return QString::number(minutes) + u" min"_s;
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes - 60 * hours;
    if (rest == 0)
        return QString::number(hours) + u" hr"_s;
    return QString::number(hours) + u" hr "_s + QString::number(rest) + u" min"_s;
}

} // namespace quorvane::QuorvaneAllowanceOptions
