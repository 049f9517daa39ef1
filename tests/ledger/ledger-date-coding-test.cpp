/*
 * Checks how a moment, held as a double of seconds since 2001-01-01T00:00:00Z, is written as ISO
 * 8601 text and read back. The first test sends moments through encoder and decoder together and
 * compares the results bit for bit. The other two pin each direction separately against literal
 * text, so a matching pair of errors cannot cancel out.
 */
#include "ledger/calendar/ledger-date-coding.h"

#include "qt-printers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

// Comparing bit patterns makes a result that is off by one unit in the last place fail.
std::uint64_t bits(Date date)
{
    return std::bit_cast<std::uint64_t>(date.secondsSinceReference());
}

} // namespace

TEST(LedgerDateCoding, isoTextKeepsTheFractionOfASecondBitForBit)
{
    // From a quarter of a year after the reference date on, every moment must come back as the same double.
    std::mt19937_64 random(20240501);
    // The lower limit is 2^23: from there on neighbouring doubles lie at least 2^-29 s, about 1.9
    // ns, apart, so nine decimals can tell them apart.
    std::uniform_real_distribution<double> seconds(8388608.0, 2.5e9);
    // The nextafter values are the closest doubles on either side of 800000000, about 119 ns away;
    // the negative ones lie before the reference date.
    std::vector<double> moments {733600000.123456789, 800000000.25, 8388608.000000001, 799999999.9999999,
        std::nextafter(800000000.0, 0.0), std::nextafter(800000000.0, 1e10), -8388608.5, -978307200.125};
    for (int index = 0; index < 2000; ++index)
        moments.push_back(seconds(random));
    for (const double moment : moments) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << moment);
        const Json text = encodeLedgerDate(Date {moment}, LedgerDateCoding::Iso8601);
        EXPECT_EQ(bits(decodeLedgerDateValue(text, LedgerDateCoding::Iso8601)), bits(Date {moment}));
    }
}

TEST(LedgerDateCoding, isoTextIsWholeSecondsUnlessThereIsAFraction)
{
    // A fraction counts forward from the whole second below, so -0.5 is half a second past
    // 23:59:59.
    const struct {
        double seconds;
        const char *text;
    } cases[] = {
        {800000000.0, "2026-05-09T06:13:20Z"},
        {800000000.25, "2026-05-09T06:13:20.25Z"},
        {800000000.5, "2026-05-09T06:13:20.5Z"},
        {-0.5, "2000-12-31T23:59:59.5Z"},
        // Closer to the next second than half a nanosecond: written as that second.
        {100.9999999999, "2001-01-01T00:01:41Z"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encodeLedgerDate(Date {c.seconds}, LedgerDateCoding::Iso8601), c.text);
    }
}

TEST(LedgerDateCoding, isoReadsEveryFormOtherWritersUse)
{
    // An offset is taken off the clock time: 08:13:20+02:00 is 06:13:20Z.
    const struct {
        const char *text;
        double seconds;
    } cases[] = {
        {"2026-05-09T06:13:20Z", 800000000.0},
        {"2026-05-09T06:13:20.250Z", 800000000.25},
        {"2026-05-09T08:13:20+02:00", 800000000.0},
        {"2026-05-09T06:13:20.123456789Z", 800000000.123456789},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeLedgerDateValue(Json(c.text), LedgerDateCoding::Iso8601), Date {c.seconds});
    }
    EXPECT_THROW((void)decodeLedgerDateValue(Json("yesterday"), LedgerDateCoding::Iso8601), DecodingError);
    EXPECT_THROW((void)decodeLedgerDateValue(Json(800000000.0), LedgerDateCoding::Iso8601), DecodingError);
}
