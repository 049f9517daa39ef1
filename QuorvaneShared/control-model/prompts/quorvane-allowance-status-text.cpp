#include "quorvane-allowance-status-text.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneAllowanceStatusText {

namespace {

// The numbers come from stored runtime data; a day limit far outside any offered value must not overflow.
qint64 usedFromRemaining(qint64 dayLimitMinutes, qint64 remainingSeconds)
{
    qint64 limitSeconds = 0;
    if (__builtin_mul_overflow(dayLimitMinutes, qint64 {60}, &limitSeconds))
        limitSeconds = std::numeric_limits<qint64>::max();
    return limitSeconds - std::max<qint64>(remainingSeconds, 0);
}

} // namespace

std::optional<QuorvaneAllowanceStatusCopy> statusCopy(const QString &siteName, std::optional<qint64> usedSeconds,
    std::optional<qint64> remainingSeconds, std::optional<qint64> dayLimitMinutes)
{
    const QString name = siteName.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    qint64 used = 0;
    if (usedSeconds) {
        used = *usedSeconds;
    } else {
        if (!remainingSeconds || !dayLimitMinutes || *dayLimitMinutes < 1)
            return std::nullopt;
        used = usedFromRemaining(*dayLimitMinutes, *remainingSeconds);
    }
    if (used <= 0)
        return QuorvaneAllowanceStatusCopy {
            .text = u"You haven't used "_s + name + u" so far today."_s, .emphasizedText = std::nullopt};
    // Whole minutes rounded half away from zero, as the home page writes the same seconds: truncated, the minute
    // just spent would read "0m" here and "1m" there.
    const QString emphasized = QString::number(used / 60 + (used % 60 >= 30 ? 1 : 0)) + u'm';
    return QuorvaneAllowanceStatusCopy {
        .text = u"You’ve used "_s + name + u" for "_s + emphasized + u" today."_s, .emphasizedText = emphasized};
}

std::optional<QString> statusText(const QString &siteName, std::optional<qint64> usedSeconds,
    std::optional<qint64> remainingSeconds, std::optional<qint64> dayLimitMinutes)
{
    const auto copy = statusCopy(siteName, usedSeconds, remainingSeconds, dayLimitMinutes);
    if (!copy)
        return std::nullopt;
    return copy->text;
}

} // namespace quorvane::QuorvaneAllowanceStatusText
