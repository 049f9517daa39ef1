/*
 * Maps each weekday to its one-letter label; Tuesday and Thursday share T, Saturday and Sunday
 * share S, so a letter alone cannot be turned back into a day.
 */
#include "quorvane-weekday.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString letter(QuorvaneWeekday weekday)
{
    switch (weekday) {
    case QuorvaneWeekday::Monday:
        return u"M"_s;
    case QuorvaneWeekday::Tuesday:
    case QuorvaneWeekday::Thursday:
        return u"T"_s;
    case QuorvaneWeekday::Wednesday:
        return u"W"_s;
    case QuorvaneWeekday::Friday:
        return u"F"_s;
    case QuorvaneWeekday::Saturday:
    case QuorvaneWeekday::Sunday:
        return u"S"_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
