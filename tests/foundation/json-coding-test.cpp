#include "foundation/json-coding.h"
#include "foundation/raw-value-enum.h"

#include <gtest/gtest.h>

#include "qt-printers.h"

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

enum class Shade { Light, Dark };

} // namespace

template <>
struct quorvane::RawValueTable<Shade> {
    static constexpr std::array entries{std::pair{Shade::Light, std::u16string_view(u"light")},
                                        std::pair{Shade::Dark, std::u16string_view(u"darkMode")}};
};

namespace {

DecodingError decodingErrorOf(const auto &action)
{
    try {
        action();
    } catch (const DecodingError &error) {
        return error;
    }
    ADD_FAILURE() << "no DecodingError";
    return DecodingError(DecodingError::Case::Malformed, {});
}

TEST(JsonCoding, tellsMissingFromNullFromWrongType)
{
    const Json object = parseJson(R"({"name": "Focus", "note": null, "count": "3"})");
    EXPECT_EQ(presence(object, "name"), KeyPresence::Present);
    EXPECT_EQ(presence(object, "note"), KeyPresence::Null);
    EXPECT_EQ(presence(object, "other"), KeyPresence::Missing);

    EXPECT_EQ(decode<QString>(object, "name"), u"Focus"_s);
    EXPECT_EQ(decodeOptional<QString>(object, "note"), std::nullopt);
    EXPECT_EQ(decodeOptional<QString>(object, "other"), std::nullopt);

    constexpr struct {
        const char *key;
        DecodingError::Case errorCase;
    } failures[] = {{"other", DecodingError::Case::MissingKey},
                    {"note", DecodingError::Case::NullValue},
                    {"count", DecodingError::Case::WrongType}};
    for (const auto &f : failures) {
        SCOPED_TRACE(f.key);
        const DecodingError error = decodingErrorOf([&] { (void)decode<qint64>(object, f.key); });
        EXPECT_EQ(error.errorCase(), f.errorCase);
        EXPECT_EQ(error.keyPath(), QString::fromUtf8(f.key));
    }
    // A present value of the wrong shape is an error even where the key is optional.
    EXPECT_THROW((void)decodeOptional<qint64>(object, "count"), DecodingError);
}

TEST(JsonCoding, checksIntegerRangesBeforeUse)
{
    constexpr struct {
        const char *text;
        bool fitsInt32;
        bool fitsInt64;
    } cases[] = {
        {"7", true, true},
        {"-2147483648", true, true},
        {"2147483648", false, true},
        {"9223372036854775807", false, true},
        {"9223372036854775808", false, false},
        {"18446744073709551615", false, false},
        {"-9.3e18", false, false},
        {"3.0", true, true},
        {"9.3e18", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const Json value = parseJson(c.text);
        if (c.fitsInt32)
            EXPECT_NO_THROW((void)decodeValue<std::int32_t>(value));
        else
            EXPECT_THROW((void)decodeValue<std::int32_t>(value), DecodingError);
        if (c.fitsInt64)
            EXPECT_NO_THROW((void)decodeValue<std::int64_t>(value));
        else
            EXPECT_THROW((void)decodeValue<std::int64_t>(value), DecodingError);
    }
    EXPECT_EQ(decodingErrorOf([] { (void)decodeValue<int>(parseJson("2.5")); }).errorCase(),
              DecodingError::Case::WrongType);
    EXPECT_EQ(decodingErrorOf([] { (void)decodeValue<int>(parseJson("true")); }).errorCase(),
              DecodingError::Case::WrongType);
    const Json object = parseJson(R"({"breaths": 12})");
    EXPECT_EQ(decodeInRange<qint64>(object, "breaths", 1, 12), 12);
    EXPECT_EQ(decodingErrorOf([&] { (void)decodeInRange<qint64>(object, "breaths", 1, 10); }).errorCase(),
              DecodingError::Case::OutOfRange);
}

TEST(JsonCoding, namesTheKeyPathOfNestedFailures)
{
    const Json document = parseJson(R"({"pacts": [{"days": [2, 3]}, {"days": [2, "x"]}]})");
    const DecodingError error = decodingErrorOf([&] {
        const auto pacts = decode<QList<Json>>(document, "pacts");
        for (std::size_t index = 0; index < std::size_t(pacts.size()); ++index) {
            try {
                (void)decode<QList<int>>(pacts.at(qsizetype(index)), "days");
            } catch (const DecodingError &nested) {
                throw nested.nestedIn(index).nestedIn("pacts");
            }
        }
    });
    EXPECT_EQ(error.keyPath(), u"pacts.1.days.1"_s);
    EXPECT_EQ(error.code(), u"wrong_type"_s);
    EXPECT_TRUE(error.message().contains(u"pacts.1.days.1"_s));
}

TEST(JsonCoding, textSurvivesExactly)
{
    for (const QString &text : {u"\uFEFFleading mark"_s, u"emoji \U0001F600 and \u00E9"_s, QString(), u"nul\u0000inside"_s}) {
        SCOPED_TRACE(text.toStdString());
        const Json encoded = text;
        EXPECT_EQ(decodeValue<QString>(parseJson(dumpJson(encoded))), text);
    }
}

TEST(JsonCoding, writesOptionalsOnlyWhenPresentInKeyOrder)
{
    Json object = Json::object();
    encode(object, "b", u"text"_s);
    encodeOptional(object, "skipped", std::optional<qint64>{});
    encodeOptional(object, "a", std::optional<qint64>{5});
    encode(object, "when", Date{0.5});
    EXPECT_EQ(dumpJson(object), R"({"b":"text","a":5,"when":0.5})");
}

TEST(JsonCoding, uuidsAreWrittenUpperCaseAndReadInEitherCase)
{
    const QUuid uuid = QUuid::fromString(u"6f1c0f2e-3b7a-4e8e-9d2a-0c1b2a3d4e5f"_s);
    const Json encoded = uuid;
    EXPECT_EQ(encoded.get<std::string>(), "6F1C0F2E-3B7A-4E8E-9D2A-0C1B2A3D4E5F");
    EXPECT_EQ(decodeValue<QUuid>(Json("6f1c0f2e-3b7a-4e8e-9d2a-0c1b2a3d4e5f")), uuid);
    for (const char *bad : {"{6F1C0F2E-3B7A-4E8E-9D2A-0C1B2A3D4E5F}", "6F1C0F2E", "", "not-a-uuid-at-all-but-36-chars-long!"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)decodeValue<QUuid>(Json(bad)), DecodingError);
    }
    EXPECT_EQ(decodeValue<QUuid>(Json("00000000-0000-0000-0000-000000000000")), QUuid());
}

TEST(JsonCoding, dataIsStrictBase64)
{
    const QByteArray bytes("\x00\xff quorvane", 11);
    const Json encoded = bytes;
    EXPECT_EQ(decodeValue<QByteArray>(encoded), bytes);
    EXPECT_EQ(decodeValue<QByteArray>(Json("")), QByteArray());
    EXPECT_THROW((void)decodeValue<QByteArray>(Json("not base64!")), DecodingError);
    EXPECT_THROW((void)decodeValue<QByteArray>(Json(12)), DecodingError);
}

TEST(JsonCoding, rawValueEnumsRejectUnknownValues)
{
    EXPECT_EQ(Json(Shade::Dark).get<std::string>(), "darkMode");
    EXPECT_EQ(decodeValue<Shade>(Json("light")), Shade::Light);
    EXPECT_EQ(allCases<Shade>(), (QList<Shade>{Shade::Light, Shade::Dark}));
    const Json object = parseJson(R"({"shade": "Dark"})");
    const DecodingError error = decodingErrorOf([&] { (void)decode<Shade>(object, "shade"); });
    EXPECT_EQ(error.errorCase(), DecodingError::Case::InvalidValue);
    EXPECT_EQ(error.keyPath(), u"shade"_s);
}

TEST(JsonCoding, malformedTextIsADecodingError)
{
    for (const char *text : {"{\"a\": ", "1e400", "", "[1,]"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decodingErrorOf([&] { (void)parseJson(text); }).errorCase(), DecodingError::Case::Malformed);
    }
}

} // namespace
