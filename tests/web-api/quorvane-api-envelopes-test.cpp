#include "qt-printers.h"
#include "web-api/client/quorvane-account-api-client.h"
#include "web-api/client/quorvane-api-envelopes.h"
#include "web-api/models/quorvane-desktop-auth-start-data.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

QuorvaneJSONCoder apiCoder()
{
    return QuorvaneAccountAPIClient::decoder();
}

TEST(QuorvaneAPIError, readsAndWritesTheErrorObject)
{
    const auto error
        = apiCoder().decode<QuorvaneAPIError>(R"({"code":"rate_limited","message":"slow","reason":null,"x":1})");
    EXPECT_EQ(error, QuorvaneAPIError(u"rate_limited"_s, u"slow"_s));
    EXPECT_EQ(apiCoder().encode(error), QByteArray(R"({"code":"rate_limited","message":"slow"})"));
    EXPECT_NE(QuorvaneAPIError(u"a"_s, u"b"_s), QuorvaneAPIError(u"a"_s, u"b"_s, u""_s));
}

TEST(QuorvaneAPIEnvelopes, decodeStrictlyButIgnoreExtraMembers)
{
    const struct {
        const char *name;
        const char *json;
        bool isErrorEnvelopeReadable;
    } errorCases[] = {
        {"complete", R"({"ok":false,"error":{"code":"c","message":"m","reason":"r"},"trace":"x"})", true},
        {"ok is not checked", R"({"ok":true,"error":{"code":"c","message":"m"}})", true},
        {"without ok", R"({"error":{"code":"c","message":"m"}})", false},
        {"error without message", R"({"ok":false,"error":{"code":"c"}})", false},
        {"message of the wrong type", R"({"ok":false,"error":{"code":"c","message":3}})", false},
        {"not an object", R"([1])", false},
    };
    for (const auto &c : errorCases) {
        SCOPED_TRACE(c.name);
        if (c.isErrorEnvelopeReadable) {
            EXPECT_NO_THROW((void)apiCoder().decode<QuorvaneAPIErrorResponse>(c.json));
        } else {
            EXPECT_THROW((void)apiCoder().decode<QuorvaneAPIErrorResponse>(c.json), DecodingError);
        }
    }

    const auto response
        = apiCoder().decode<QuorvaneAPIErrorResponse>(R"({"ok":false,"error":{"code":"c","message":"m"}})");
    EXPECT_EQ(response, (QuorvaneAPIErrorResponse {false, QuorvaneAPIError(u"c"_s, u"m"_s)}));

    const auto success = apiCoder().decode<QuorvaneAPISuccessResponse<QuorvaneAPIError>>(
        R"({"ok":false,"data":{"code":"c","message":"m"}})");
    EXPECT_FALSE(success.ok);
    EXPECT_EQ(success.data, QuorvaneAPIError(u"c"_s, u"m"_s));
    try {
        (void)apiCoder().decode<QuorvaneAPISuccessResponse<QuorvaneAPIError>>(R"({"ok":true,"data":null})");
        ADD_FAILURE() << "null data decoded";
    } catch (const DecodingError &error) {
        EXPECT_EQ(error.errorCase(), DecodingError::Case::NullValue);
        EXPECT_EQ(error.keyPath(), u"data"_s);
    }
}

TEST(QuorvaneAPIDates, readWithOrWithoutFractionalSeconds)
{
    const Date whole = *parseIso8601(u"2026-07-19T12:10:00Z");
    const struct {
        const char *value;
        std::optional<Date> date;
        DecodingError::Case failure;
    } cases[] = {
        {R"("2026-07-19T12:10:00Z")", whole, {}},
        {R"("2026-07-19T12:10:00.250Z")", whole.addingSeconds(0.25), {}},
        {R"("2026-07-19T14:10:00+02:00")", whole, {}},
        {R"("2026-07-19 12:10:00")", std::nullopt, DecodingError::Case::InvalidValue},
        {R"("yesterday")", std::nullopt, DecodingError::Case::InvalidValue},
        {R"(806155800)", std::nullopt, DecodingError::Case::WrongType},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray json = QByteArray(R"({"state":"s","authorizationURL":"u","expiresAt":)") + c.value + "}";
        try {
            const auto data = apiCoder().decode<QuorvaneDesktopAuthStartData>(json);
            ASSERT_TRUE(c.date) << "decoded";
            EXPECT_EQ(data.expiresAt, *c.date);
        } catch (const DecodingError &error) {
            ASSERT_FALSE(c.date) << error.message().toStdString();
            EXPECT_EQ(error.errorCase(), c.failure);
            EXPECT_EQ(error.keyPath(), u"expiresAt"_s);
            if (c.failure == DecodingError::Case::InvalidValue) {
                EXPECT_EQ(error.detail(), u"date must be an ISO 8601 timestamp"_s);
            }
        }
    }
    // The encoder writes whole seconds in UTC.
    EXPECT_EQ(apiCoder().encodeToJson(QuorvaneDesktopAuthStartData {u"s"_s, u"u"_s, whole}).at("expiresAt"),
        "2026-07-19T12:10:00Z");
}

} // namespace
} // namespace quorvane
