#include "foundation/time-of-day-text.h"

#include <gtest/gtest.h>

#include "qt-printers.h"

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

TEST(TimeOfDayText, showsTheMinuteInEachLocalesShortFormWithoutSeconds)
{
    const struct {
        QLocale locale;
        QString expected;
    } cases[] = {
        {QLocale::c(), u"07:05"_s},
        {QLocale(QLocale::English, QLocale::UnitedStates), u"7:05\u202FAM"_s},
        {QLocale(QLocale::German, QLocale::Germany), u"07:05"_s},
        {QLocale(QLocale::Finnish, QLocale::Finland), u"7.05"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const QString text = shortTimeOfDay(c.locale, QTime(7, 5, 42));
        // Qt's locale data decides between a plain and a narrow space before the day period.
        QString normalised = text;
        normalised.replace(u' ', u'\u202F');
        EXPECT_EQ(normalised, c.expected);
        EXPECT_FALSE(hourMinuteFormat(c.locale).contains(u's'));
    }
}

} // namespace
