/*
 * Checks when a control is in force, given its lifetime, creation time, optional stored end and
 * optional fixed duration. Each row feeds the same fields to two functions: one works out the end,
 * the other tells whether a moment lies between creation, which is included, and that end, which
 * is not. Times are built in a Berlin calendar, so days that contain a clock change are covered
 * too.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-control-lifetime-policy.h"

namespace quorvane {
namespace {

using namespace testing_support;

using L = QuorvaneControlLifetime;
using U = QuorvaneFixedDuration::Unit;
namespace Policy = QuorvaneControlLifetimePolicy;

// One set of inputs for both policy functions, kept together so that the end and the activity of a
// row are judged from the same values.
struct LifetimeFields {
    L lifetime;
    // For the 30-day lifetime this names the last day, so 20 March 08:00 ends at midnight starting
    // 21 March. The one-day and custom rows take it to the moment. It does not rescue a custom
    // duration that is out of range.
    std::optional<Date> storedEnd;
    // The first moment in force. It also serves as the end when none can be worked out, which
    // leaves an interval with nothing in it.
    Date createdAt;
    // Matters for a custom lifetime; beside a preset such as the next four hours it is ignored.
    // The rows with 25 hours, 0 days and 7 months are refused and end at creation.
    std::optional<QuorvaneFixedDuration> fixedDuration;
};

// Most rows probe just before the end and exactly at it. Thirty days from 10 January reach 9
// February, and that whole day still counts, so the end is midnight starting 10 February. One
// custom day from 26 October 12:00 ends at 12:00 the next day, although 25 hours pass.
TEST(QuorvaneControlLifetimePolicy, inForceAtTheHalfOpenEdges)
{
    const Calendar calendar = berlin();
    const Date tenOClock = at(calendar, 2024, 5, 6, 10, 0);
    const Date januaryTenth = at(calendar, 2024, 1, 10, 15, 0);
    // An infinite date gives the calendar nothing to add to, which forces the fallback to the
    // creation time.
    const Date unreachable {std::numeric_limits<double>::infinity()};
    const struct {
        const char *name;
        LifetimeFields fields;
        // No value means the control has no end, as with the lifetime that runs from now on. A
        // failed computation gives the creation time instead, so the two cannot be confused.
        std::optional<Date> end;
        // Moments to probe, each with whether the control is in force then.
        QList<std::pair<Date, bool>> moments;
    } cases[] = {
        {"from now on", {L::FromNowOn, std::nullopt, tenOClock, std::nullopt}, std::nullopt,
            {{tenOClock.addingSeconds(-1), false}, {tenOClock, true}, {tenOClock.addingSeconds(1.0e9), true}}},
        {"next hour", {L::Next1Hour, std::nullopt, tenOClock, std::nullopt}, at(calendar, 2024, 5, 6, 11, 0),
            {{tenOClock, true}, {at(calendar, 2024, 5, 6, 11, 0).addingSeconds(-0.001), true},
                {at(calendar, 2024, 5, 6, 11, 0), false}}},
        {"next 30 days runs through its last day", {L::Next30Days, std::nullopt, januaryTenth, std::nullopt},
            at(calendar, 2024, 2, 10), {{at(calendar, 2024, 2, 9, 23, 59), true}, {at(calendar, 2024, 2, 10), false}}},
        {"next 30 days with a stored end", {L::Next30Days, at(calendar, 2024, 3, 20, 8, 0), januaryTenth, std::nullopt},
            at(calendar, 2024, 3, 21),
            {{at(calendar, 2024, 3, 20, 23, 59, 59), true}, {at(calendar, 2024, 3, 21), false}}},
        {"next 30 days over the spring change ends at midnight",
            {L::Next30Days, at(calendar, 2024, 3, 30, 23, 30), januaryTenth, std::nullopt}, at(calendar, 2024, 3, 31),
            {{at(calendar, 2024, 3, 30, 23, 59), true}, {at(calendar, 2024, 3, 31), false}}},
        {"custom 25 hours is over at once",
            {L::CustomDuration, at(calendar, 2024, 5, 8), tenOClock, QuorvaneFixedDuration {25, U::Hours}}, tenOClock,
            {{tenOClock, false}, {tenOClock.addingSeconds(3600), false}}},
        {"custom 0 days", {L::CustomDuration, at(calendar, 2024, 5, 8), tenOClock, QuorvaneFixedDuration {0, U::Days}},
            tenOClock, {{tenOClock, false}}},
        {"custom 7 months", {L::CustomDuration, std::nullopt, tenOClock, QuorvaneFixedDuration {7, U::Months}},
            tenOClock, {{tenOClock, false}}},
        {"custom 2 weeks with a stored end takes the stored end",
            {L::CustomDuration, at(calendar, 2024, 5, 10, 12, 0), tenOClock, QuorvaneFixedDuration {2, U::Weeks}},
            at(calendar, 2024, 5, 10, 12, 0),
            {{at(calendar, 2024, 5, 10, 11, 59), true}, {at(calendar, 2024, 5, 10, 12, 0), false}}},
        {"custom 2 weeks computes its end",
            {L::CustomDuration, std::nullopt, tenOClock, QuorvaneFixedDuration {2, U::Weeks}},
            at(calendar, 2024, 5, 20, 10, 0),
            {{at(calendar, 2024, 5, 20, 9, 59), true}, {at(calendar, 2024, 5, 20, 10, 0), false}}},
        {"custom 1 day across the autumn change",
            {L::CustomDuration, std::nullopt, at(calendar, 2024, 10, 26, 12, 0), QuorvaneFixedDuration {1, U::Days}},
            at(calendar, 2024, 10, 27, 12, 0),
            {{at(calendar, 2024, 10, 27, 11, 59), true}, {at(calendar, 2024, 10, 27, 12, 0), false}}},
        {"custom without a fixed duration uses the stored end",
            {L::CustomDuration, at(calendar, 2024, 5, 7), tenOClock, std::nullopt}, at(calendar, 2024, 5, 7),
            {{at(calendar, 2024, 5, 6, 23, 0), true}, {at(calendar, 2024, 5, 7), false}}},
        {"custom with neither is never in force", {L::CustomDuration, std::nullopt, tenOClock, std::nullopt}, tenOClock,
            {{tenOClock, false}}},
        {"next day with a stored end before its creation",
            {L::Next1Day, at(calendar, 2024, 5, 5), tenOClock, std::nullopt}, at(calendar, 2024, 5, 5),
            {{tenOClock, false}, {at(calendar, 2024, 5, 5, 12, 0), false}}},
        {"a fixed duration beside a preset lifetime is ignored",
            {L::Next4Hours, std::nullopt, tenOClock, QuorvaneFixedDuration {25, U::Hours}},
            at(calendar, 2024, 5, 6, 14, 0), {{at(calendar, 2024, 5, 6, 13, 59), true}}},
        {"next week", {L::Next1Week, std::nullopt, tenOClock, std::nullopt}, at(calendar, 2024, 5, 13, 10, 0),
            {{at(calendar, 2024, 5, 13, 9, 59), true}, {at(calendar, 2024, 5, 13, 10, 0), false}}},
        {"a preset that cannot be computed ends at its creation",
            {L::Next1Month, std::nullopt, unreachable, std::nullopt}, unreachable, {{unreachable, false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LifetimeFields &f = c.fields;
        EXPECT_EQ(Policy::endDate(f.lifetime, f.storedEnd, f.createdAt, f.fixedDuration, calendar), c.end);
        for (const auto &[moment, inForce] : c.moments) {
            // This second trace is nested in the row's trace, so a failure shows both the row and
            // the moment.
            SCOPED_TRACE(::testing::PrintToString(moment));
            EXPECT_EQ(
                Policy::isActive(moment, f.lifetime, f.storedEnd, f.createdAt, f.fixedDuration, calendar), inForce);
        }
    }
}

} // namespace
} // namespace quorvane
