/*
 * Exercises a JSON value that keeps its numbers as written, so that text can be parsed, compared
 * and written again without losing digits. Texts go through parse, and the result is checked as
 * compact text, by equality, by member lookup or after conversion to Json. ExactDecimal is also
 * tested directly, with very large exponents and with spellings it must refuse. Text that is not
 * exactly one JSON value has to end in a DecodingError of case Malformed.
 */
#include "ledger/records/quorvane-score-json-value.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

using Value = QuorvaneScoreJSONValue;

Value parsed(std::string_view text)
{
    return Value::parse(text);
}

} // namespace

TEST(QuorvaneScoreJSONValue, writesCompactJsonBackWithTheNumbersOwnDigits)
{
    // Each text is already compact, so it serves as both input and expected output. Spellings such
    // as 1E+2 and 1.10 must survive, and "b" ahead of "a" shows that members are not sorted.
    const char *const texts[] = {
        "null",
        "true",
        "[1.10,-0.0,1E+2,2.50e-3,0.000,12345678901234567890123,18446744073709551615,-9223372036854775808]",
        "1e-400", // below the double range: reads as zero, keeps its digits
        R"({"b":1,"a":[{"x":"y"},[],{}],"dayKey":"2024-03-31"})",
        R"(["tab\tquote\"backslash\\newline\n\u0001","é — ☃ 😀","a/b"])",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parsed(text).compactText(), QByteArray(text));
    }
}

TEST(QuorvaneScoreJSONValue, dropsWhitespaceAndWritesStringsAsTheJsonWriterDoes)
{
    const Value value = parsed(" { \"a\" : [ 1 , 2.0 ] ,\n \"s\" : \"\\u00e9\\/\" } ");
    EXPECT_EQ(value.compactText(), QByteArray(R"({"a":[1,2.0],"s":"é/"})"));
    // The same text the document writer gives, so a value written by this app reads back to the byte.
    const Json document = parseJson(R"({"s":"\u0001\u001f\u007f\b\f\n\r\t","n":-12,"f":0.1,"u":18446744073709551615})");
    // Reading the dumped text back and converting the document directly must give the same bytes.
    EXPECT_EQ(Value::parse(dumpJson(document)).compactText(), QByteArray::fromStdString(dumpJson(document)));
    EXPECT_EQ(Value::fromJson(document).compactText(), QByteArray::fromStdString(dumpJson(document)));
}

TEST(QuorvaneScoreJSONValue, equalityIsByValue)
{
    // Spelling and member order do not matter, but array order and type do: 0.015 and 15e-3 are
    // both 15 thousandths, while the string "1" is not the number 1.
    constexpr struct {
        const char *a;
        const char *b;
        bool isEqual;
    } cases[] = {
        {"1.0", "1", true},
        {"1", "1.00e0", true},
        {"100", "1e2", true},
        {"0.015", "15e-3", true},
        {"0", "-0.0", true},
        {"2", "1", false},
        {"-1", "1", false},
        {"0.1", "0.10000000000000001", false}, // equal as doubles, not as decimals
        {R"({"a":1,"b":[true,null]})", R"({"b":[true,null],"a":1.0})", true},
        {R"({"a":1})", R"({"a":1,"b":2})", false},
        {R"({"a":1,"b":2})", R"({"a":1,"c":2})", false},
        {"[1,2]", "[2,1]", false},
        {"[1,2]", "[1,2]", true},
        {R"("1")", "1", false},
        {"null", "false", false},
        {"[]", "{}", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(parsed(c.a) == parsed(c.b), c.isEqual);
        // The swapped comparison catches an equality that walks only one side's members, which
        // could miss the extra "b" in one of the pairs.
        EXPECT_EQ(parsed(c.b) == parsed(c.a), c.isEqual);
    }
}

TEST(ExactDecimal, comparesExponentsBeyondSixtyFourBits)
{
    const auto a = ExactDecimal::fromText("1e-99999999999999999999999");
    // The leading 0.1 lowers the exponent by one, so b is the same number as a, while c is ten
    // times larger. An exponent squeezed into 64 bits could not tell them apart.
    const auto b = ExactDecimal::fromText("0.1e-99999999999999999999998");
    const auto c = ExactDecimal::fromText("1e-99999999999999999999998");
    // Ends the test if a parse failed, because dereferencing an empty optional below would be
    // undefined.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(*a, *b);
    EXPECT_FALSE(*a == *c);
    EXPECT_EQ(a->toDouble(), 0.0);
    // The whole text must be one JSON number, so signs, leading zeros, unfinished fractions or
    // exponents and even a trailing space give nullopt.
    for (const char *text : {"+1", ".5", "01", "1.", "1e", "1e+", "--1", "0x10", "", "1 "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ExactDecimal::fromText(text), std::nullopt);
    }
}

TEST(QuorvaneScoreJSONValue, numbersBecomeTypedJsonWhereTheyFit)
{
    const Json json
        = parsed(R"([7,-7,18446744073709551615,1.5,123456789012345678901234,1e-400,"s",null,{"k":false}])").toJson();
    EXPECT_TRUE(json.at(0).is_number_integer());
    EXPECT_EQ(json.at(1).get<std::int64_t>(), -7);
    // This is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one. The 24-digit
    // number at index 4 fits neither and becomes a double.
    EXPECT_TRUE(json.at(2).is_number_unsigned());
    EXPECT_EQ(json.at(3).get<double>(), 1.5);
    EXPECT_TRUE(json.at(4).is_number_float());
    EXPECT_EQ(json.at(5).get<double>(), 0.0);
    EXPECT_EQ(json.at(6), "s");
    EXPECT_TRUE(json.at(7).is_null());
    EXPECT_EQ(json.at(8).at("k"), false);
}

TEST(QuorvaneScoreJSONValue, refusesTextThatIsNotOneJsonValue)
{
    const std::string tooDeep(QuorvaneScoreJSONValue::maximumDepth + 1, '[');
    // Exactly maximumDepth nested arrays must still parse. The tooDeep text, closed properly in
    // the list below, goes one level further, so depth is its only fault.
    const std::string deepest = std::string(QuorvaneScoreJSONValue::maximumDepth, '[')
        + std::string(QuorvaneScoreJSONValue::maximumDepth, ']');
    // 1e400 is refused because it overflows a double, whereas 1e-400 is accepted elsewhere as
    // zero. The byte 0xff can never occur in valid UTF-8.
    for (const std::string &text :
        {std::string(), std::string("[1,"), std::string("{\"a\" 1}"), std::string("1 2"), std::string("[1e400]"),
            std::string("\"\xff\""), tooDeep + std::string(QuorvaneScoreJSONValue::maximumDepth + 1, ']')}) {
        SCOPED_TRACE(text.substr(0, 20));
        try {
            (void)Value::parse(text);
            ADD_FAILURE() << "read text that is not one JSON value";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.errorCase(), DecodingError::Case::Malformed);
        }
    }
    EXPECT_EQ(Value::parse(deepest).compactText(), QByteArray::fromStdString(deepest));
}

TEST(QuorvaneScoreJSONValue, repeatedKeysKeepTheirFirstPlaceAndLastValue)
{
    const Value value = parsed(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(value.compactText(), QByteArray(R"({"a":3,"b":2})"));
    EXPECT_EQ(*value.member("a"), parsed("3"));
    EXPECT_EQ(value.member("missing"), nullptr);
    EXPECT_EQ(parsed("[1]").member("a"), nullptr);
}

TEST(QuorvaneScoreJSONValue, keepsDigitsWhateverTheProcessLocale)
{
    // The parser hands over numbers with the C locale's decimal separator.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because later setlocale calls may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
    const char *commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"};
    // The predicate works by side effect: any_of stops at the first locale that can be set, which
    // leaves that one active for the parse. A failed setlocale changes nothing, so the skip below
    // has nothing to restore.
    const bool hasCommaLocale = std::any_of(std::begin(commaLocales), std::end(commaLocales),
        [](const char *name) { return std::setlocale(LC_NUMERIC, name); });
    if (!hasCommaLocale)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const QByteArray text = parsed("[1.25,3e2]").compactText();
    // The locale belongs to the whole process, so it is restored before the check.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, QByteArray("[1.25,3e2]"));
}
