#include "foundation/date.h"
#include "foundation/json-coding.h"

#include <gtest/gtest.h>

#include "qt-printers.h"

#include <bit>
#include <cmath>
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

TEST(DateEncoding, iso8601WritesWholeSecondsWithZ)
{
    const struct {
        double seconds;
        const char *text;
    } cases[] = {
        {800000000.0, "2026-05-09T06:13:20Z"},
        {800000000.25, "2026-05-09T06:13:20Z"},
        // Never rounded up into a second that has not begun.
        {800000000.999, "2026-05-09T06:13:20Z"},
        {-0.5, "2000-12-31T23:59:59Z"},
        // Outside years 1 to 9999 the nearest end of that range.
        {1.0e12, "9999-12-31T23:59:59Z"},
        {-1.0e12, "0001-01-01T00:00:00Z"},
        {std::nan(""), "0001-01-01T00:00:00Z"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encodeDate(Date {c.seconds}, DateEncoding::Iso8601), c.text);
    }
    EXPECT_TRUE(encodeDate(Date {1.5}, DateEncoding::SecondsSinceReference).is_number());
    EXPECT_TRUE(Json(Date {1.5}).is_number());
}

TEST(DateEncoding, iso8601ReadsEveryFormOtherWritersUse)
{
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
        EXPECT_EQ(decodeDateValue(Json(c.text), DateEncoding::Iso8601), Date {c.seconds});
    }
    const struct {
        Json value;
        DecodingError::Case errorCase;
    } failures[] = {
        {Json("yesterday"), DecodingError::Case::InvalidValue},
        {Json(800000000.0), DecodingError::Case::WrongType},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.value.dump());
        try {
            (void)decodeDateValue(failure.value, DateEncoding::Iso8601);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.errorCase(), failure.errorCase);
        }
    }
    EXPECT_THROW(
        (void)decodeDateValue(Json("2026-05-09T06:13:20Z"), DateEncoding::SecondsSinceReference), DecodingError);
}

TEST(DateEncoding, requiredDateNamesTheKey)
{
    const Json object = parseJson(R"({"startedAt": null, "endsAt": "soon", "readyAt": "2026-05-09T06:13:20Z"})");
    const struct {
        const char *key;
        DecodingError::Case errorCase;
    } cases[] = {
        {"missing", DecodingError::Case::MissingKey},
        {"startedAt", DecodingError::Case::NullValue},
        {"endsAt", DecodingError::Case::InvalidValue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        try {
            (void)decodeDate(object, c.key, DateEncoding::Iso8601);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.errorCase(), c.errorCase);
            EXPECT_EQ(error.keyPath(), QString::fromLatin1(c.key));
        }
    }
    EXPECT_EQ(decodeOptionalDate(object, "startedAt", DateEncoding::Iso8601), std::nullopt);
    EXPECT_EQ(decodeOptionalDate(object, "readyAt", DateEncoding::Iso8601), Date {800000000.0});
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
