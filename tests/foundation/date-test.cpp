#include "foundation/date.h"
#include "foundation/json-coding.h"

#include <gtest/gtest.h>

#include "qt-printers.h"

#include <bit>
#include <cstdint>

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

struct DateCase {
    const char *name;
    double seconds;
};

class DateCoding : public ::testing::TestWithParam<DateCase> { };

TEST_P(DateCoding, survivesJsonBitForBit)
{
    const Date original {GetParam().seconds};
    const Json encoded = original;
    const Date back = parseJson(dumpJson(encoded)).get<Date>();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.secondsSinceReference()),
        std::bit_cast<std::uint64_t>(original.secondsSinceReference()));
}

INSTANTIATE_TEST_SUITE_P(Values, DateCoding,
    ::testing::Values(DateCase {"reference", 0.0}, DateCase {"before_reference", -1.5},
        DateCase {"sub_millisecond", 7.0e8 + 0.000123}, DateCase {"third", 756864000.0 / 3.0},
        DateCase {"negative_zero", -0.0}, DateCase {"distant_future", Date::distantFuture().secondsSinceReference()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DateCoding, refusesWhatIsNotAFiniteNumber)
{
    for (const char *text : {R"("2024-01-01")", "true", "null", "[]"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)decodeValue<Date>(parseJson(text)), DecodingError);
    }
}

TEST(DateCoding, iso8601ScopeWritesTextAndKeepsTheFraction)
{
    Json whole;
    Json fractional;
    {
        const DateEncodingScope scope(DateEncoding::Iso8601);
        whole = Date {725760000.0};
        fractional = Date {725760000.123456};
        EXPECT_EQ(decodeValue<Date>(fractional).secondsSinceReference(), 725760000.123456);
        EXPECT_EQ(decodeValue<Date>(Json("2024-01-01T00:00:00Z")), Date {725760000.0});
        EXPECT_THROW((void)decodeValue<Date>(Json(725760000.0)), DecodingError);
        EXPECT_THROW((void)decodeValue<Date>(Json("yesterday")), DecodingError);
    }
    EXPECT_EQ(whole.get<std::string>(), "2024-01-01T00:00:00Z");
    EXPECT_EQ(fractional.get<std::string>(), "2024-01-01T00:00:00.123456001Z");
    EXPECT_EQ(DateEncodingScope::current(), DateEncoding::SecondsSinceReference);
    EXPECT_TRUE(Json(Date {1.5}).is_number());
}

TEST(Date, convertsToAndFromUnixTime)
{
    EXPECT_EQ(Date::fromUnixSeconds(978307200.0), Date {});
    const QDateTime newYear(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    const Date date = Date::fromDateTime(newYear);
    EXPECT_DOUBLE_EQ(date.secondsSinceReference(), 725760000.0);
    EXPECT_EQ(date.toDateTime(), newYear);
    EXPECT_DOUBLE_EQ(date.addingSeconds(90).secondsSince(date), 90.0);
}

TEST(Iso8601, formatsAndParses)
{
    const Date date {725760000.25};
    EXPECT_EQ(formatIso8601(date), u"2024-01-01T00:00:00Z"_s);
    EXPECT_EQ(formatIso8601(date, 3), u"2024-01-01T00:00:00.250Z"_s);
    EXPECT_EQ(formatIso8601(Date {725760000.9996}, 3), u"2024-01-01T00:00:01.000Z"_s);

    constexpr struct {
        const char16_t *text;
        double seconds;
    } good[] = {
        {u"2024-01-01T00:00:00Z", 725760000.0},
        {u"2024-01-01T00:00:00.250Z", 725760000.25},
        {u"2024-01-01T01:00:00+01:00", 725760000.0},
        {u"2023-12-31T19:00:00-0500", 725760000.0},
        {u"2001-01-01T00:00:00.000001Z", 0.000001},
    };
    for (const auto &c : good) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const auto parsed = parseIso8601(QString::fromUtf16(c.text));
        ASSERT_TRUE(parsed);
        EXPECT_DOUBLE_EQ(parsed->secondsSinceReference(), c.seconds);
    }
    for (const char16_t *text : {u"2024-01-01", u"2024-13-01T00:00:00Z", u"2024-01-01T24:00:00Z",
             u"2024-01-01T00:00:00", u"2024-01-01T00:00:00+25:00", u" 2024-01-01T00:00:00Z"}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_FALSE(parseIso8601(QString::fromUtf16(text)));
    }
}

TEST(Iso8601, nineDigitsSurviveRoundTripBitForBit)
{
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (int index = 0; index < 2000; ++index) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const double seconds = 1.0e7 + static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) * 9.0e8;
        const auto back = parseIso8601(formatIso8601(Date {seconds}, 9));
        ASSERT_TRUE(back);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back->secondsSinceReference()), std::bit_cast<std::uint64_t>(seconds))
            << formatIso8601(Date {seconds}, 9).toStdString();
    }
}

TEST(Iso8601, fractionalFormSurvivesRoundTripToTheMicrosecond)
{
    for (const double seconds : {0.5, 725760000.123456, -12.75, 1.0e9 + 0.000001}) {
        SCOPED_TRACE(seconds);
        const auto back = parseIso8601(formatIso8601(Date {seconds}, 6));
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->secondsSinceReference(), seconds, 1e-6);
    }
}

} // namespace
