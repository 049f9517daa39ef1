/*
 * Composes the English sentences that describe a control from its summary input. Small phrase
 * functions each turn one choice into words or a bracketed placeholder; sentence and limitSentence
 * join them, both starting with the same leading phrases for lifetime and schedule. The end date
 * takes a separate path: the locale's long date format is split into tokens, cut down to month and
 * day, and used to format the calendar's local date. Nothing is stored between calls, so the
 * result depends only on the arguments.
 */
#include "quorvane-control-text-builder.h"

#include "control-model/summary/sentence-punctuation.h"

#include "control-model/quorvane-control-day-preset.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// A date-format token: a run of one pattern letter, or literal text (quoted parts kept with their quotes).
struct PatternToken {
    // The exact characters of the pattern, so joining the texts of all tokens gives the pattern
    // back.
    QString text;
    // The pattern letter, or a null character for literal text; a quoted "d" is therefore not
    // taken for a day.
    QChar field;
};

// Splits "d. MMMM yyyy" into "d", ".", " ", "MMMM", " " and "yyyy".
QList<PatternToken> tokenize(const QString &pattern)
{
    QList<PatternToken> tokens;
    qsizetype index = 0;
    while (index < pattern.size()) {
        const QChar character = pattern.at(index);
        if (character == u'\'') {
            qsizetype end = index + 1;
            while (end < pattern.size()) {
                if (pattern.at(end) == u'\'') {
                    // A doubled quote inside quoted text stands for one quote character and does
                    // not end the literal, so both are skipped.
                    if (end + 1 < pattern.size() && pattern.at(end + 1) == u'\'') {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // Moves past the closing quote. If the quote is never closed, end already equals the
            // pattern's size and the minimum keeps it there.
            end = std::min(end + 1, pattern.size());
            tokens.append({pattern.mid(index, end - index), {}});
            index = end;
        } else if (character.isLetter() && character.unicode() < 0x80) {
            qsizetype end = index;
            while (end < pattern.size() && pattern.at(end) == character)
                ++end;
            tokens.append({pattern.mid(index, end - index), character});
            index = end;
        } else {
            tokens.append({QString(character), {}});
            ++index;
        }
    }
    return tokens;
}

// One or two d's are the day of the month; three or four are a weekday name, which must not count
// as a day here.
bool isMonthOrDayOfMonth(const PatternToken &token)
{
    return token.field == u'M' || (token.field == u'd' && token.text.size() <= 2);
}

/// The locale's own order and separators for month and day, taken from its long date format with the weekday and
/// the year left out: "MMM d" in US English, "d. MMM" in German.
QString monthDayPattern(const QLocale &locale)
{
    // For "dddd, MMMM d, yyyy" the tokens 3 to 5 are kept, from "MMMM" to "d", which gives "MMM
    // d"; the weekday, the year and the separators next to them fall outside that range.
    const QList<PatternToken> tokens = tokenize(locale.dateFormat(QLocale::LongFormat));
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype index = 0; index < tokens.size(); ++index) {
        if (isMonthOrDayOfMonth(tokens.at(index))) {
            if (first < 0)
                first = index;
            last = index;
        }
    }
    // A format with neither a month nor a day field falls back to the US order.
    if (first < 0)
        return u"MMM d"_s;
    QString pattern;
    for (qsizetype index = first; index <= last; ++index) {
        const PatternToken &token = tokens.at(index);
        // Long month names are shortened, while a numeric month of one or two letters is copied
        // unchanged by the last branch, as are the separators in between.
        if (token.field == u'M' && token.text.size() >= 3)
            pattern += u"MMM"_s;
        else if (token.field == u'd' && token.text.size() <= 2)
            pattern += u'd';
        else
            pattern += token.text;
    }
    return pattern;
}

QString minutesText(std::optional<qint64> minutes, QStringView placeholder)
{
    return (minutes ? QString::number(*minutes) : placeholder.toString()) + u" min"_s;
}

/// The lifetime and, unless the control lasts a day or less, the schedule, each closed by a comma.
QString leadingPhrases(const QuorvaneControlSummaryInput &input, const QLocale &locale, const Calendar &calendar)
{
    // The trailing space lets the callers append "limit" directly, as in "For 1 week, weekdays all
    // day, limit ".
    QString text
        = appendingSentencePunctuation(u',', QuorvaneControlTextBuilder::durationPhrase(input, locale, calendar))
        + u' ';
    if (!input.isShortLived())
        text += appendingSentencePunctuation(u',', QuorvaneControlTextBuilder::scheduleText(input, locale)) + u' ';
    return text;
}

} // namespace

// Only the long wait uses the minutes; the other methods ignore them.
QString summaryPhrase(QuorvaneOverrideMethod method, std::optional<qint64> minutes)
{
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
        return u"I ask my partner for a 6-digit code"_s;
    case QuorvaneOverrideMethod::LongWait:
        return minutes ? u"I wait "_s + QString::number(*minutes) + u" min"_s : u"I wait a long time"_s;
    case QuorvaneOverrideMethod::MindfulPause:
        return u"I choose a different override"_s;
    case QuorvaneOverrideMethod::NoWayOut:
        return u"there is no way out"_s;
    }
    // Every enumerator returns above. A new one needs its own case, because reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

namespace QuorvaneControlTextBuilder {

QString durationPhrase(const QuorvaneControlSummaryInput &input, const QLocale &locale, const Calendar &calendar)
{
    if (!input.duration)
        return u"[until]"_s;
    switch (*input.duration) {
    case QuorvaneControlLifetime::FromNowOn:
        return u"Ongoing"_s;
    case QuorvaneControlLifetime::Next1Hour:
        return u"For 1 hour"_s;
    case QuorvaneControlLifetime::Next4Hours:
        return u"For 4 hours"_s;
    case QuorvaneControlLifetime::Next8Hours:
        return u"For 8 hours"_s;
    case QuorvaneControlLifetime::Next1Day:
        return u"For 1 day"_s;
    case QuorvaneControlLifetime::Next1Week:
        return u"For 1 week"_s;
    case QuorvaneControlLifetime::Next1Month:
        return u"For 1 month"_s;
    case QuorvaneControlLifetime::Next30Days:
        // A missing end date gives a general phrase, not a bracketed placeholder, because the
        // lifetime itself has been chosen.
        if (!input.durationEndDate)
            return u"Timed goal"_s;
        return u"Until "_s + endDateLabel(*input.durationEndDate, locale, calendar);
    case QuorvaneControlLifetime::CustomDuration:
        if (!input.fixedDuration)
            return u"For a chosen duration"_s;
        return u"For "_s + input.fixedDuration->label();
    }
    Q_UNREACHABLE();
}

QString scheduleText(const QuorvaneControlSummaryInput &input, const QLocale &locale)
{
    if (!input.schedule)
        return u"[schedule]"_s;
    return schedulePhrase(input.schedule->days, input.schedule->timeWindow, locale);
}

QString schedulePhrase(
    const QuorvaneWeekdaySet &days, const std::optional<QuorvaneControlTimeWindow> &timeWindow, const QLocale &locale)
{
    if (!timeWindow)
        return daysText(days) + u" all day"_s;
    return daysText(days) + u' ' + timeWindow->rangeLabel(locale);
}

QString daysText(const QuorvaneWeekdaySet &days)
{
    switch (matchingDays(days)) {
    case QuorvaneControlDayPreset::EveryDay:
        return u"every day"_s;
    case QuorvaneControlDayPreset::Weekdays:
        return u"weekdays"_s;
    case QuorvaneControlDayPreset::Weekends:
        return u"weekends"_s;
    case QuorvaneControlDayPreset::Custom:
        break;
    }
    QString letters;
    // The set iterates Monday first, so Friday, Monday and Wednesday read "MWF" whatever the order
    // of insertion.
    for (const QuorvaneWeekday day : days)
        letters += letter(day);
    return letters;
}

QString sessionsText(const QuorvaneControlSummaryInput &input)
{
    return minutesText(input.sessionMinutes, u"[X]") + u" sessions"_s;
}

QString sessionLengthText(const QuorvaneControlSummaryInput &input)
{
    return minutesText(input.sessionMinutes, u"[X]");
}

QString dayLimitText(const QuorvaneControlSummaryInput &input)
{
    return minutesText(input.dayLimitMinutes, u"[Y]");
}

QString unlockText(const QuorvaneControlSummaryInput &input)
{
    if (!input.unlockMethod)
        return u"[unlock]"_s;
    return summaryPhrase(*input.unlockMethod, input.unlockWaitMinutes);
}

QString endDateLabel(Date date, const QLocale &locale, const Calendar &calendar)
{
    // The calendar picks the local day before formatting, since one instant can fall on different
    // dates in different time zones.
    return locale.toString(calendar.localDate(date), monthDayPattern(locale));
}

QString sentence(const QuorvaneControlSummaryInput &input, const QLocale &locale, const Calendar &calendar)
{
    QString text = leadingPhrases(input, locale, calendar) + u"limit "_s + input.scopeText + u'.';
    if (!input.accessModeChoice)
        return text;
    // An override not chosen yet compares unequal here, so it takes the "unless" wording and shows
    // "[unlock]".
    const bool hasNoWayOut = input.unlockMethod == QuorvaneOverrideMethod::NoWayOut;
    switch (*input.accessModeChoice) {
    case QuorvaneControlAccessModeChoice::AllowNoTime:
        // No way out gets its own ending, because "unless there is no way out" would say the
        // opposite.
        if (hasNoWayOut)
            return text + u" I can't use them. There is no way out."_s;
        return text + u" I'm locked out unless "_s + appendingSentencePunctuation(u'.', unlockText(input));
    case QuorvaneControlAccessModeChoice::AllowSomeTime:
        text += u" I get "_s + appendingSentencePunctuation(u'.', sessionsText(input)) + u" After my "_s
            + dayLimitText(input);
        if (hasNoWayOut)
            return text + u" daily limit, I'm locked out. There is no way out."_s;
        return text + u" daily limit, I'm locked out unless "_s + appendingSentencePunctuation(u'.', unlockText(input));
    }
    Q_UNREACHABLE();
}

QString limitSentence(const QuorvaneControlSummaryInput &input, const QLocale &locale, const Calendar &calendar)
{
    // The full stop is held back so that the allowance can continue the clause: "limit [sites] to
    // 15 min per session and up to 60 min per day." Any other access mode, or none, ends after the
    // sites.
    const QString text = leadingPhrases(input, locale, calendar) + u"limit "_s + input.scopeText;
    if (input.accessModeChoice == QuorvaneControlAccessModeChoice::AllowSomeTime)
        return text + u" to "_s + sessionLengthText(input) + u" per session and up to "_s + dayLimitText(input)
            + u" per day."_s;
    return text + u'.';
}

} // namespace QuorvaneControlTextBuilder

} // namespace quorvane
