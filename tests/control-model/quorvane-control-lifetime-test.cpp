/*
 * Checks the lifetime values on their own, without stored ends or fixed durations. One table
 * classifies each value, and the others compute an end from a start and a calendar. Hours are
 * added as elapsed time, while days, weeks and months follow the wall clock, and the clock changes
 * in Berlin tell the two apart.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-control-lifetime.h"

namespace quorvane {
namespace {

using namespace testing_support;

using L = QuorvaneControlLifetime;

TEST(QuorvaneControlLifetime, classification)
{
    const struct {
        L lifetime;
        bool shortLived;
        // False just for the lifetime without an end. A custom lifetime is timed even though its
        // length is not known from the value alone.
        bool timed;
        bool usesEndDate;
    } cases[] = {
        {L::FromNowOn, false, false, false},
        {L::Next1Hour, true, true, false},
        {L::Next4Hours, true, true, false},
        {L::Next8Hours, true, true, false},
        {L::Next1Day, true, true, false},
        {L::Next1Week, false, true, false},
        {L::Next1Month, false, true, false},
        {L::Next30Days, false, true, true},
        {L::CustomDuration, false, true, false},
    };
    // A new lifetime without a row here stops the test, so it cannot go unclassified.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(allCases<L>().size()));
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.lifetime).toStdString());
        EXPECT_EQ(isShortLived(c.lifetime), c.shortLived);
        EXPECT_EQ(isTimed(c.lifetime), c.timed);
        EXPECT_EQ(usesEndDate(c.lifetime), c.usesEndDate);
    }
}

// Four hours from 22:30 on 30 March reach 03:30, since the hour after 02:00 is skipped. A month
// from 31 January lands on 29 February, the last day there is. Thirty days are counted from
// midnight of the starting day, so 10 March 15:20 gives 9 April 00:00.
TEST(QuorvaneControlLifetime, endDatesAddCalendarUnitsAcrossDaylightSaving)
{
    const Calendar calendar = berlin();
    // Berlin moves its clocks forward in the night to 2024-03-31 and back in the night to 2024-10-27.
    const Date beforeSpring = at(calendar, 2024, 3, 30, 22, 30);
    // The day that follows has 25 hours, hence the 90000 seconds expected for one day.
    const Date beforeAutumn = at(calendar, 2024, 10, 26, 15, 20);
    const struct {
        const char *name;
        L lifetime;
        Date start;
        std::optional<Date> end;
    } cases[] = {
        {"from now on", L::FromNowOn, beforeSpring, std::nullopt},
        {"custom", L::CustomDuration, beforeSpring, std::nullopt},
        {"one hour is elapsed time", L::Next1Hour, beforeSpring, beforeSpring.addingSeconds(3600)},
        {"four hours across the skipped hour", L::Next4Hours, beforeSpring, at(calendar, 2024, 3, 31, 3, 30)},
        {"eight hours", L::Next8Hours, beforeSpring, at(calendar, 2024, 3, 31, 7, 30)},
        {"a day keeps the wall clock", L::Next1Day, beforeSpring, at(calendar, 2024, 3, 31, 22, 30)},
        {"a day in autumn lasts 25 hours", L::Next1Day, beforeAutumn, beforeAutumn.addingSeconds(90000)},
        {"a week is seven days", L::Next1Week, beforeAutumn, at(calendar, 2024, 11, 2, 15, 20)},
        {"a month", L::Next1Month, at(calendar, 2024, 1, 31, 9, 0), at(calendar, 2024, 2, 29, 9, 0)},
        {"thirty days from midnight", L::Next30Days, at(calendar, 2024, 3, 10, 15, 20), at(calendar, 2024, 4, 9)},
        {"thirty days over the autumn change", L::Next30Days, beforeAutumn, at(calendar, 2024, 11, 25)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(endDate(c.lifetime, c.start, calendar), c.end);
    }
}

// None has two meanings here: no end by design, or an end that could not be computed. A caller has
// to ask whether the lifetime is timed before taking none as endless.
TEST(QuorvaneControlLifetime, endDateIsNoneWhenTheCalendarCannotAdd)
{
    const Date unreachable {std::numeric_limits<double>::infinity()};
    for (const L lifetime : {L::Next1Hour, L::Next1Day, L::Next1Week, L::Next1Month}) {
        SCOPED_TRACE(rawValue(lifetime).toStdString());
        EXPECT_EQ(endDate(lifetime, unreachable, berlin()), std::nullopt);
    }
}

} // namespace
} // namespace quorvane
