/*
 * Words the state of hardened quitting, with summary joining the control names to statusText,
 * which picks its sentence by whether an expiry is present.
 */
#include "focus-runtime/protection/mac-quit-protection-presentation.h"

#include "control-model/protection/quorvane-control-protection-copy.h"

#include "foundation/time-of-day-text.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString shortTimeText(Date date, const QLocale &locale, const Calendar &calendar)
{
    // The zone is converted before the time is taken: 13:05 UTC has to read as 15:05 where the
    // calendar is two hours ahead.
    return shortTimeOfDay(locale, date.toDateTime().toTimeZone(calendar.timeZone()).time());
}

QString MacQuitProtectionPresentation::statusText(const QLocale &locale, const Calendar &calendar) const
{
    if (!effectiveGrantExpiry)
        return u"Your Override is required for each control."_s;
    return u"Authorized until "_s + shortTimeText(*effectiveGrantExpiry, locale, calendar) + u"."_s;
}

QString MacQuitProtectionPresentation::summary(const QLocale &locale, const Calendar &calendar) const
{
    // statusText brings its own full stop, so none is added.
    return u"Protected by "_s + affectedControlsPhrase() + u". "_s + statusText(locale, calendar);
}

QString MacQuitProtectionPresentation::affectedControlsPhrase() const
{
    return QuorvaneControlProtectionCopy::affectedControlsPhrase(applicableControlNames);
}

} // namespace quorvane
