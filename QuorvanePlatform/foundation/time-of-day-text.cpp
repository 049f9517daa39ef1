/*
 * Cuts the seconds, with the separator before them, out of the locale's short format: "h:mm:ss AP"
 * becomes "h:mm AP". Trimming drops spaces left at either end.
 */
#include "foundation/time-of-day-text.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorvane {

QString hourMinuteFormat(const QLocale &locale)
{
    static const QRegularExpression seconds(u"[:.,]?s{1,2}(\\.z{1,3})?"_s);
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format.trimmed();
}

QString shortTimeOfDay(const QLocale &locale, QTime time)
{
    return locale.toString(time, hourMinuteFormat(locale));
}

} // namespace quorvane
