/*
 * Picks the label of a waiting button: the whole length of the wait decides the format, and the
 * remaining seconds fill it in.
 */
#include "quorvane-control-protection-countdown-text.h"

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneControlProtectionCountdownText {

namespace {

constexpr double oneHour = 3600.0;
// The first minute past the hour still reads "60m" rather than "1h 0m".
constexpr qint64 hoursShownFrom = 3660;

} // namespace

QString text(qint64 remainingSeconds, double totalSeconds)
{
    if (remainingSeconds < 1)
        return u"Continue"_s;
    const qint64 minutes = remainingSeconds / 60;
    // Testing the whole length keeps a long wait from switching to seconds in its last hour. For
    // 545 seconds left, 9 and a padded 5 give "9:05".
    if (totalSeconds < oneHour)
        return u"Locked for "_s + QString::number(minutes) + u':'
            + QString::number(remainingSeconds % 60).rightJustified(2, u'0');
    if (remainingSeconds < hoursShownFrom)
        return u"Locked for "_s + QString::number(minutes) + u'm';
    // At 3660 seconds `minutes` is 61, so the hour is 1 and the minute 61 % 60 = 1: "1h 1m".
    return u"Locked for "_s + QString::number(remainingSeconds / 3600) + u"h "_s + QString::number(minutes % 60) + u'm';
}

} // namespace quorvane::QuorvaneControlProtectionCountdownText
