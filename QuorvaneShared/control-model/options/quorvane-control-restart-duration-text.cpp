/*
 * Describes how long a restarted control will run. The public function adds "for " to a length
 * chosen by lifetime: presets have fixed wording, while custom durations and by-date goals are
 * worked out from stored values. Missing values lead to general wording, not to an error.
 */
#include "quorvane-control-restart-duration-text.h"

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneControlPolicy {

namespace {

QString restartLength(QuorvaneControlLifetime lifetime, Date createdAt, std::optional<Date> endDate,
    qint64 fixedDurationCount, std::optional<QuorvaneFixedDuration::Unit> fixedDurationUnit, const Calendar &calendar)
{
    switch (lifetime) {
    case QuorvaneControlLifetime::CustomDuration:
        // The count is described as stored, even out of its unit's range.
        if (!fixedDurationUnit)
            return u"Custom duration"_s;
        return QuorvaneFixedDuration {.count = fixedDurationCount, .unit = *fixedDurationUnit}.label();
    // This lifetime is treated as a by-date goal, so its length comes from the two dates and not
    // from its name.
    case QuorvaneControlLifetime::Next30Days: {
        if (!endDate)
            return u"By date"_s;
        const qint64 days = calendar.daysBetween(createdAt, *endDate);
        // Anything below 2 reads "1 day", which covers an end on the creation day (0) or before
        // it, in line with the restart's minimum of one day. A difference of 7 gives "7 days".
        return days < 2 ? u"1 day"_s : QString::number(days) + u" days"_s;
    }
    case QuorvaneControlLifetime::Next1Hour:
        return u"1 hour"_s;
    case QuorvaneControlLifetime::Next4Hours:
        return u"4 hours"_s;
    case QuorvaneControlLifetime::Next8Hours:
        return u"8 hours"_s;
    case QuorvaneControlLifetime::Next1Day:
        return u"1 day"_s;
    case QuorvaneControlLifetime::Next1Week:
        return u"1 week"_s;
    case QuorvaneControlLifetime::Next1Month:
        return u"1 month"_s;
    case QuorvaneControlLifetime::FromNowOn:
        return u"Ongoing"_s;
    }
    Q_UNREACHABLE();
}

} // namespace

QString restartDurationText(QuorvaneControlLifetime lifetime, Date createdAt, std::optional<Date> endDate,
    qint64 fixedDurationCount, std::optional<QuorvaneFixedDuration::Unit> fixedDurationUnit, const Calendar &calendar)
{
    return u"for "_s + restartLength(lifetime, createdAt, endDate, fixedDurationCount, fixedDurationUnit, calendar);
}

} // namespace quorvane::QuorvaneControlPolicy
