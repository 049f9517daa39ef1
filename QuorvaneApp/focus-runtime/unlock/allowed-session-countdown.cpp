/*
 * Gives the time between a moment and a session's end in three forms: a padded label, a short text
 * and a bare count of seconds. All of them treat the end itself as already over.
 */
#include "allowed-session-countdown.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane::AllowedSessionCountdown {

namespace {

/// Whole seconds that fit a 64-bit count; a stored end centuries away is shown as that, not as overflowed garbage.
constexpr double largestWholeSeconds = 9.0e18;

qint64 wholeSeconds(double seconds)
{
    // Clamped before the cast, since converting a double outside the 64-bit range is undefined. A
    // negative number becomes 0.
    return static_cast<qint64>(std::clamp(seconds, 0.0, largestWholeSeconds));
}

QString minutesAndSeconds(qint64 seconds, bool padMinutes)
{
    // Minutes run on past the hour: 3725 seconds give "62:05".
    const QString minutes = QString::number(seconds / 60);
    const QString rest = QString::number(seconds % 60).rightJustified(2, u'0');
    return (padMinutes ? minutes.rightJustified(2, u'0') : minutes) + u':' + rest;
}

} // namespace

QString label(const std::optional<FocusAllowedSession> &session, Date date)
{
    if (!session)
        return u"No unlock running"_s;
    // With 0.2 seconds left this gives "00:01", so "00:00" appears only once the session is over.
    const qint64 seconds
        = date < session->endsAt ? std::max<qint64>(1, wholeSeconds(std::ceil(session->endsAt.secondsSince(date)))) : 0;
    return minutesAndSeconds(seconds, true);
}

std::optional<QString> text(const std::optional<FocusAllowedSession> &session, Date date)
{
    if (!session || !(date < session->endsAt))
        return std::nullopt;
    // Rounds down, unlike `label`: 59.9 seconds read "0:59" here and "01:00" there.
    return minutesAndSeconds(wholeSeconds(std::floor(session->endsAt.secondsSince(date))), false);
}

std::optional<qint64> remainingSeconds(const std::optional<FocusAllowedSession> &session, Date date)
{
    if (!session || !(date < session->endsAt))
        return std::nullopt;
    return std::max<qint64>(1, wholeSeconds(std::ceil(session->endsAt.secondsSince(date))));
}

} // namespace quorvane::AllowedSessionCountdown
