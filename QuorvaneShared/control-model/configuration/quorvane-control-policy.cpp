/*
 * Works out the end dates of controls and tidies their names. controlDurationEndDate lets an
 * explicit date win over the computed one, while restartEndDate counts a control's length afresh
 * from now. Both name functions trim first and then cut to the same maximum length. Nothing is
 * stored between calls.
 */
#include "quorvane-control-policy.h"

#include <QTextBoundaryFinder>

namespace quorvane {

namespace {

/// The first `count` grapheme clusters, so that an emoji or an accented letter is never cut in half.
QString leadingCharacters(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (seen < count) {
        // A negative result means the text has run out of boundaries, so a text shorter than the
        // limit comes back whole.
        if (finder.toNextBoundary() < 0)
            return text;
        ++seen;
    }
    // The position counts UTF-16 units, as left() does: an "e" with a combining accent is one
    // cluster but two units, and a count of 1 keeps both.
    return text.left(finder.position());
}

} // namespace

std::optional<Date> controlDurationEndDate(QuorvaneControlLifetime lifetime, std::optional<Date> explicitEndDate,
    Date start, const std::optional<QuorvaneFixedDuration> &fixedDuration, const Calendar &calendar)
{
    switch (lifetime) {
    case QuorvaneControlLifetime::FromNowOn:
        return std::nullopt;
    case QuorvaneControlLifetime::CustomDuration:
        if (!fixedDuration || !fixedDuration->isValid())
            return std::nullopt;
        // The explicit date wins only after the fixed duration has proved valid; without a valid
        // one the result is none even if a date was given.
        return explicitEndDate ? explicitEndDate : fixedDuration->endDate(start, calendar);
    case QuorvaneControlLifetime::Next1Hour:
    case QuorvaneControlLifetime::Next4Hours:
    case QuorvaneControlLifetime::Next8Hours:
    case QuorvaneControlLifetime::Next1Day:
    case QuorvaneControlLifetime::Next1Week:
    case QuorvaneControlLifetime::Next1Month:
    case QuorvaneControlLifetime::Next30Days:
        return explicitEndDate ? explicitEndDate : endDate(lifetime, start, calendar);
    }
    Q_UNREACHABLE();
}

namespace QuorvaneControlPolicy {

std::optional<QString> normalizedName(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Trimming before the cut keeps leading blanks from using up the allowed length.
    return leadingCharacters(trimmed, maximumNameLength);
}

QString resolvedName(const std::optional<QString> &name, const QString &fallback)
{
    const QString trimmed = name ? name->trimmed() : QString();
    // The fallback is cut to the same length but not trimmed, and an empty fallback gives an empty
    // name.
    return leadingCharacters(trimmed.isEmpty() ? fallback : trimmed, maximumNameLength);
}

std::optional<Date> restartEndDate(QuorvaneControlLifetime lifetime, Date createdAt, std::optional<Date> endDate,
    Date now, const std::optional<QuorvaneFixedDuration> &fixedDuration, const Calendar &calendar)
{
    switch (lifetime) {
    case QuorvaneControlLifetime::Next30Days: {
        if (!endDate)
            return std::nullopt;
        // A goal that ended the day it began, or the next day, still restarts for one whole day.
        const qint64 days = calendar.daysBetween(createdAt, *endDate);
        // A count of 7 days restarts to end 7 days from now. An end date before the creation gives
        // a negative count, which also becomes 1.
        return calendar.adding(CalendarUnit::Day, days < 2 ? 1 : days, now);
    }
    case QuorvaneControlLifetime::CustomDuration:
        if (!fixedDuration || !fixedDuration->isValid())
            return std::nullopt;
        // The stored end date is ignored here, as the length itself is known.
        return fixedDuration->endDate(now, calendar);
    case QuorvaneControlLifetime::FromNowOn:
    case QuorvaneControlLifetime::Next1Hour:
    case QuorvaneControlLifetime::Next4Hours:
    case QuorvaneControlLifetime::Next8Hours:
    case QuorvaneControlLifetime::Next1Day:
    case QuorvaneControlLifetime::Next1Week:
    case QuorvaneControlLifetime::Next1Month:
        // The namespace is needed because the parameter endDate hides the function of that name.
        return quorvane::endDate(lifetime, now, calendar);
    }
    Q_UNREACHABLE();
}

} // namespace QuorvaneControlPolicy

} // namespace quorvane
