/*
 * Tests a weekly schedule and the pieces it is built from: weekdays with their stored numbers, day
 * presets, and a time window in minutes of the day. A schedule is active when its day set holds
 * the day of the given moment and its window, if it has one, holds the minute; both are read in
 * the calendar passed in. Validity is a separate question, so invalid windows can still be built,
 * decoded and queried. The later tests fix the JSON form, the errors for malformed input, and
 * equality.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-control-day-preset.h"
#include "control-model/quorvane-control-schedule.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using W = QuorvaneWeekday;

// Written out by hand, so comparing it with the Weekdays preset and the work-hours schedule is an
// independent check of both.
const QuorvaneWeekdaySet mondayToFriday {W::Monday, W::Tuesday, W::Wednesday, W::Thursday, W::Friday};

// Cases run from Monday to Sunday, but the raw values start the week on Sunday: Monday is 2,
// Saturday 7 and Sunday 1. No constant offset turns a position into a number, so the two must not
// be mixed. The numbers are what a schedule stores.
TEST(QuorvaneWeekday, numbersFollowTheCalendarWithMondayFirstCases)
{
    const QList<QuorvaneWeekday> cases = allCases<QuorvaneWeekday>();
    const QList<int> numbers {2, 3, 4, 5, 6, 7, 1};
    const QStringList letters {u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s};
    // A fatal check, because the loop uses positions in cases to index the two seven-entry lists.
    ASSERT_EQ(cases.size(), 7);
    for (qsizetype index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rawValue(cases[index]), numbers[index]);
        EXPECT_EQ(fromRawValue<QuorvaneWeekday>(numbers[index]), cases[index]);
        EXPECT_EQ(letter(cases[index]), letters[index]);
    }
    // 0 and 8 lie just outside 1 to 7 and give no value instead of wrapping round to a
    // neighbouring day.
    EXPECT_EQ(fromRawValue<QuorvaneWeekday>(0), std::nullopt);
    EXPECT_EQ(fromRawValue<QuorvaneWeekday>(8), std::nullopt);
}

// A preset is reported only when the set equals its days. Monday to Saturday includes all of
// Weekdays and is still Custom, as are a single day and the empty set.
TEST(QuorvaneControlDayPreset, matchingDaysNamesOnlyExactSets)
{
    const struct {
        const char *name;
        QuorvaneWeekdaySet days;
        QuorvaneControlDayPreset expected;
    } cases[] = {
        {"all seven", days(QuorvaneControlDayPreset::EveryDay), QuorvaneControlDayPreset::EveryDay},
        {"monday to friday", mondayToFriday, QuorvaneControlDayPreset::Weekdays},
        {"weekend", {W::Saturday, W::Sunday}, QuorvaneControlDayPreset::Weekends},
        {"empty", {}, QuorvaneControlDayPreset::Custom},
        {"saturday alone", {W::Saturday}, QuorvaneControlDayPreset::Custom},
        {"weekdays and saturday", {W::Monday, W::Tuesday, W::Wednesday, W::Thursday, W::Friday, W::Saturday},
            QuorvaneControlDayPreset::Custom},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchingDays(c.days), c.expected);
    }
    EXPECT_EQ(days(QuorvaneControlDayPreset::EveryDay).size(), 7u);
    // Custom has no days of its own. Using this set directly in a schedule would make the schedule
    // invalid, since that needs at least one day.
    EXPECT_TRUE(days(QuorvaneControlDayPreset::Custom).empty());
    EXPECT_EQ(title(QuorvaneControlDayPreset::EveryDay), u"Every day"_s);
    EXPECT_EQ(title(QuorvaneControlDayPreset::Custom), u"Custom"_s);
}

// Containment does not depend on validity. With start below end, a minute must be at or after
// start and before end; otherwise one of the two is enough. So 1380 to 60 holds 23:30 (1410) and
// 00:30 (30) but not noon (720), and equal ends hold every minute although that window is invalid.
TEST(QuorvaneControlTimeWindow, validityAndContainment)
{
    const Calendar calendar = berlin();
    const struct {
        const char *name;
        qint64 start;
        // The end is exclusive, so a window ending at 720 leaves out noon, and 1440 is a valid end
        // that takes in the last minute of the day. An end of 0 is invalid, as is a start of 1440,
        // which no minute of the day reaches.
        qint64 end;
        bool valid;
        bool containsMidnight; // 00:00
        bool containsHalfPastZero; // 00:30
        bool containsNoon; // 12:00
        bool containsHalfPast23; // 23:30
    } cases[] = {
        {"whole day", 0, 1440, true, true, true, true, true},
        {"across midnight", 1380, 60, true, true, true, false, true},
        {"start equals end", 600, 600, false, true, true, true, true},
        {"start of 1440", 1440, 60, false, true, true, false, false},
        {"work hours", 540, 1020, true, false, false, true, false},
        {"end of 0", 600, 0, false, false, false, true, true},
        {"ends at noon", 0, 720, true, true, true, false, false},
        {"negative start", -10, 60, false, true, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QuorvaneControlTimeWindow window {.startMinutes = c.start, .endMinutes = c.end};
        EXPECT_EQ(window.isValid(), c.valid);
        EXPECT_EQ(window.contains(at(calendar, 2024, 5, 6, 0, 0), calendar), c.containsMidnight);
        EXPECT_EQ(window.contains(at(calendar, 2024, 5, 6, 0, 30), calendar), c.containsHalfPastZero);
        EXPECT_EQ(window.contains(at(calendar, 2024, 5, 6, 12, 0), calendar), c.containsNoon);
        EXPECT_EQ(window.contains(at(calendar, 2024, 5, 6, 23, 30), calendar), c.containsHalfPast23);
    }
}

TEST(QuorvaneControlTimeWindow, containsUsesTheMinuteInTheCalendarsZone)
{
    // 08:59:59 and 17:00 local are outside 09:00...17:00 whatever UTC says.
    const Calendar calendar = berlin();
    const QuorvaneControlTimeWindow window {.startMinutes = 540, .endMinutes = 1020};
    EXPECT_FALSE(window.contains(at(calendar, 2024, 7, 1, 8, 59, 59), calendar));
    EXPECT_TRUE(window.contains(at(calendar, 2024, 7, 1, 9, 0, 0), calendar));
    // Seconds do not count: 16:59:59 is minute 1019, still below the end of 1020, just as 08:59:59
    // is minute 539, below the start.
    EXPECT_TRUE(window.contains(at(calendar, 2024, 7, 1, 16, 59, 59), calendar));
    EXPECT_FALSE(window.contains(at(calendar, 2024, 7, 1, 17, 0, 0), calendar));
    // Berlin is two hours ahead of UTC in July, so this instant is 07:00 in UTC, minute 420, which
    // is before the start at 540.
    EXPECT_FALSE(window.contains(at(calendar, 2024, 7, 1, 9, 0, 0), Calendar {QTimeZone::utc()}));
}

// Minutes are reduced to one day of 1440 before formatting, and negative values count back from
// midnight: 1500 becomes 60, or 1:00 AM, and -60 becomes 1380, or 11:00 PM.
TEST(QuorvaneControlTimeWindow, timeLabelsShowTheWallClockMinute)
{
    const QLocale english(u"en_US"_s);
    const struct {
        // The full 64-bit range is accepted. The maximum leaves a remainder of 1087, which is
        // 18:07; the minimum leaves -1088, which wraps to 352, or 5:52. Adding 1440 before taking
        // the remainder would overflow at the maximum.
        qint64 minutes;
        const char16_t *label;
    } cases[] = {
        {0, u"12:00 AM"},
        {540, u"9:00 AM"},
        {1020, u"5:00 PM"},
        {1439, u"11:59 PM"},
        {1440, u"12:00 AM"},
        {1500, u"1:00 AM"},
        {-60, u"11:00 PM"},
        {std::numeric_limits<qint64>::max(), u"6:07 PM"},
        {std::numeric_limits<qint64>::min(), u"5:52 AM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(QuorvaneControlTimeWindow::timeLabel(c.minutes, english), QString::fromUtf16(c.label));
    }
    // The locale passed in decides the clock style, here 24 hours with a leading zero.
    EXPECT_EQ(QuorvaneControlTimeWindow::timeLabel(540, QLocale(u"de_DE"_s)), u"09:00"_s);
    // A locale whose short time carries seconds still reads to the minute.
    EXPECT_EQ((QuorvaneControlTimeWindow {.startMinutes = 420, .endMinutes = 600}.rangeLabel(QLocale::c())),
        u"07:00-10:00"_s);
    // The extra parentheses keep the comma between the window's braces from splitting the macro's
    // arguments.
    EXPECT_EQ((QuorvaneControlTimeWindow {.startMinutes = 540, .endMinutes = 1020}.rangeLabel(english)),
        u"9:00 AM-5:00 PM"_s);
}

// A window across midnight is not tied to the evening it began in. With Monday and 22:00 to 02:00,
// Monday's own early hours are active as well as its late ones, while Tuesday 01:00 is not,
// because Tuesday is missing from the set.
TEST(QuorvaneControlSchedule, isActiveTakesTheDayOfTheMomentItself)
{
    const Calendar calendar = berlin();
    const QuorvaneControlSchedule mondayNight {
        .days = {W::Monday}, .timeWindow = QuorvaneControlTimeWindow {1320, 120}};
    // Without a window the day alone decides, so this runs from Saturday 00:00 to the end of
    // Sunday.
    const QuorvaneControlSchedule weekend {.days = {W::Saturday, W::Sunday}, .timeWindow = std::nullopt};
    // 2024-05-06 is a Monday.
    const struct {
        const char *name;
        // A reference, so the schedule must outlive the table. A temporary bound here through the
        // braces lives as long as the array; passing it through a constructor would not extend its
        // life.
        const QuorvaneControlSchedule &schedule;
        Date date;
        bool active;
    } cases[] = {
        {"monday 00:00", mondayNight, at(calendar, 2024, 5, 6, 0, 0), true},
        {"monday 01:59", mondayNight, at(calendar, 2024, 5, 6, 1, 59), true},
        {"monday 02:00", mondayNight, at(calendar, 2024, 5, 6, 2, 0), false},
        {"monday 21:59", mondayNight, at(calendar, 2024, 5, 6, 21, 59), false},
        {"monday 22:00", mondayNight, at(calendar, 2024, 5, 6, 22, 0), true},
        {"monday 23:59", mondayNight, at(calendar, 2024, 5, 6, 23, 59), true},
        {"tuesday 01:00", mondayNight, at(calendar, 2024, 5, 7, 1, 0), false},
        {"sunday all day", weekend, at(calendar, 2024, 5, 5, 12, 0), true},
        {"saturday midnight", weekend, at(calendar, 2024, 5, 4, 0, 0), true},
        {"friday 23:59", weekend, at(calendar, 2024, 5, 3, 23, 59), false},
        {"work hours, friday 16:59", QuorvaneControlSchedule::weekdayWorkHours(), at(calendar, 2024, 5, 3, 16, 59),
            true},
        {"work hours, saturday 10:00", QuorvaneControlSchedule::weekdayWorkHours(), at(calendar, 2024, 5, 4, 10, 0),
            false},
        {"every day, sunday", QuorvaneControlSchedule::everyDay(), at(calendar, 2024, 5, 5, 3, 0), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.schedule.isActive(c.date, calendar), c.active);
    }
}

// A valid schedule needs at least one day and, if it has a window, a valid one. Crossing midnight
// is allowed, so 1320 to 360 passes, while the equal ends 600 and 600 fail.
TEST(QuorvaneControlSchedule, validity)
{
    EXPECT_TRUE(QuorvaneControlSchedule::everyDay().isValid());
    EXPECT_TRUE(QuorvaneControlSchedule::weekdayWorkHours().isValid());
    EXPECT_FALSE((QuorvaneControlSchedule {.days = {}, .timeWindow = std::nullopt}.isValid()));
    EXPECT_FALSE(
        (QuorvaneControlSchedule {.days = {W::Monday}, .timeWindow = QuorvaneControlTimeWindow {600, 600}}.isValid()));
    EXPECT_TRUE(
        (QuorvaneControlSchedule {.days = {W::Monday}, .timeWindow = QuorvaneControlTimeWindow {1320, 360}}.isValid()));
}

TEST(QuorvaneControlSchedule, writesDaysAndOnlyASetWindow)
{
    EXPECT_EQ(dumpJson(Json(QuorvaneControlSchedule::weekdayWorkHours())),
        R"({"days":[2,3,4,5,6],"timeWindow":{"startMinutes":540,"endMinutes":1020}})");
    // Days are written in Monday-first order, not sorted by number, so Sunday's 1 comes last. An
    // absent window leaves its key out instead of writing null.
    EXPECT_EQ(dumpJson(Json(QuorvaneControlSchedule::everyDay())), R"({"days":[2,3,4,5,6,7,1]})");
}

TEST(QuorvaneControlSchedule, readsDaysInAnyOrderOnce)
{
    // The days form a set, so the repeated 1 collapses and the list order is lost. A missing
    // timeWindow key reads as no window.
    const auto schedule = decodeValue<QuorvaneControlSchedule>(json(R"({"days":[1,1,7]})"));
    EXPECT_EQ(schedule.days, (QuorvaneWeekdaySet {W::Saturday, W::Sunday}));
    EXPECT_EQ(schedule.timeWindow, std::nullopt);

    // Key order has no effect and an unknown key is ignored, so the result still equals the
    // work-hours schedule.
    const auto windowed = decodeValue<QuorvaneControlSchedule>(
        json(R"({"timeWindow":{"endMinutes":1020,"startMinutes":540},"days":[6,5,4,3,2],"extra":true})"));
    EXPECT_EQ(windowed, QuorvaneControlSchedule::weekdayWorkHours());

    // A stored window is never corrected.
    const auto odd = decodeValue<QuorvaneControlSchedule>(
        json(R"({"days":[2],"timeWindow":{"startMinutes":-5,"endMinutes":99999}})"));
    // Both numbers come back as stored, so a successful read does not mean that the schedule is
    // valid; isValid has to be asked separately.
    EXPECT_EQ(odd.timeWindow, (QuorvaneControlTimeWindow {-5, 99999}));
}

// Unlike an odd minute, an unknown weekday number fails the whole read. The key path leads to the
// exact element, with list positions counted from 0, so the 8 in [2,8] is reported at days.1. A
// missing key, a null and a wrong type are told apart.
TEST(QuorvaneControlSchedule, rejectsBadStoredForms)
{
    const struct {
        const char *text;
        DecodingError::Case errorCase;
        const char16_t *path;
    } cases[] = {
        {R"({"days":[0]})", DecodingError::Case::InvalidValue, u"days.0"},
        {R"({"days":[2,8]})", DecodingError::Case::InvalidValue, u"days.1"},
        {R"({"timeWindow":{"startMinutes":1,"endMinutes":2}})", DecodingError::Case::MissingKey, u"days"},
        {R"({"days":null})", DecodingError::Case::NullValue, u"days"},
        {R"({"days":"2"})", DecodingError::Case::WrongType, u"days"},
        {R"({"days":[2],"timeWindow":{"startMinutes":1}})", DecodingError::Case::MissingKey, u"timeWindow.endMinutes"},
        {R"({"days":[2],"timeWindow":{"startMinutes":"9","endMinutes":2}})", DecodingError::Case::WrongType,
            u"timeWindow.startMinutes"},
        {R"([2,3])", DecodingError::Case::WrongType, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto error = decodingError<QuorvaneControlSchedule>(c.text);
        // Ends the test here if decoding succeeded, since the lines below dereference the error.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), c.errorCase);
        EXPECT_EQ(error->keyPath(), QString::fromUtf16(c.path));
    }
}

// Both parts count: a missing window, or an end just one minute later (1021 against 1020), makes
// two schedules with the same days unequal.
TEST(QuorvaneControlSchedule, equalityComparesDaysAndWindows)
{
    const QuorvaneControlSchedule a {.days = mondayToFriday, .timeWindow = QuorvaneControlTimeWindow {540, 1020}};
    EXPECT_EQ(a, QuorvaneControlSchedule::weekdayWorkHours());
    EXPECT_NE(a, (QuorvaneControlSchedule {.days = mondayToFriday, .timeWindow = std::nullopt}));
    EXPECT_NE(
        a, (QuorvaneControlSchedule {.days = mondayToFriday, .timeWindow = QuorvaneControlTimeWindow {540, 1021}}));
}

} // namespace
} // namespace quorvane
