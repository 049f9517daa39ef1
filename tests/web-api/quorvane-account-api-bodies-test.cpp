// The request bodies of the account, push, streak and XP calls.

#include "qt-printers.h"
#include "web-api/client/quorvane-account-api-client.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// The coder both encodes and decodes, so the tests use the client's own settings in either
// direction.
QuorvaneJSONCoder api()
{
    return QuorvaneAccountAPIClient::encoder();
}

TEST(QuorvaneAccountAPIBodies, absentOptionalsAreLeftOut)
{
    QuorvaneAccountIDToken token;
    token.token = u"t"_s;
    // Refresh token and profile are unset and leave no trace, not even a null. The XP body below
    // treats its day differently.
    EXPECT_EQ(api().encode(token), QByteArray(R"({"token":"t"})"));
    EXPECT_EQ(api().encode(QuorvaneSocialSignInRequest {QuorvaneAccountProvider::Google, token, std::nullopt}),
        QByteArray(R"({"provider":"google","idToken":{"token":"t"}})"));
    EXPECT_EQ(api().encode(QuorvaneSignOutRequest {}), QByteArray("{}"));
    // Reading the empty object gives back the value with nothing set, so leaving members out loses
    // nothing.
    EXPECT_EQ(api().decode<QuorvaneSignOutRequest>("{}"), QuorvaneSignOutRequest {});
    EXPECT_EQ(api().encode(QuorvaneDeleteAccountRequest {}), QByteArray("{}"));
    EXPECT_EQ(api().encode(EmptyBody {}), QByteArray("{}"));
    EXPECT_EQ(api().encode(QuorvaneAcquisitionRequest {QuorvanePlatform::Macos, std::nullopt, true}),
        QByteArray(R"({"platform":"macos","analyticsEnabled":true})"));

    // Only the first member of the profile is set, so the round trip also covers absent members
    // inside a nested object.
    token.profile = QuorvaneAccountProviderProfile {u"Kiri"_s, std::nullopt, std::nullopt};
    token.refreshToken = u"r"_s;
    EXPECT_EQ(api().decode<QuorvaneAccountIDToken>(api().encode(token)), token);
}

TEST(QuorvaneAccountAPIBodies, enumerationsRefuseUnknownText)
{
    // The last row has no token at all: a missing required key ends in the same DecodingError as
    // text that no enumeration knows.
    for (const char *json : {R"({"platform":"desktop","environment":"sandbox","token":"t"})",
             R"({"platform":"tablet","environment":"production","token":"t"})",
             R"({"platform":"desktop","environment":"production"})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW((void)api().decode<QuorvaneRegisterPushNotificationDeviceRequest>(json), DecodingError);
    }
    EXPECT_THROW((void)api().decode<QuorvaneDesktopAuthStartRequest>(R"({"provider":"apple","operation":"signin"})"),
        DecodingError);
}

TEST(QuorvanePublicationBodies, streakBodyUsesTheOlderCountKey)
{
    // parseIso8601 returns an optional; taking its value unchecked is fine here because the
    // literal is a valid time.
    const QuorvanePublishStreakRequest body {QuorvaneAccountAPIPlatform::Desktop, 4, 9, u"2026-07-18"_s,
        QuorvaneStreakPhase::Broken, 2, *parseIso8601(u"2026-07-19T12:00:00Z")};
    const QByteArray json = api().encode(body);
    // Comparing bytes fixes the key order as well. The count of 2 goes out as activePactCount,
    // while the ledger's field for it, further down, is activeControlCount.
    EXPECT_EQ(json,
        QByteArray(R"({"platform":"desktop","currentStreak":4,"bestStreak":9,"lastFinalizedDayKey":"2026-07-18",)"
                   R"("streakPhase":"broken","activePactCount":2,"clientUpdatedAt":"2026-07-19T12:00:00Z"})"));
    EXPECT_EQ(api().decode<QuorvanePublishStreakRequest>(json), body);
    QByteArray renamed = json;
    // Only the key changes and the value stays 2, so the exception shows that the newer name is
    // not accepted as an alias.
    renamed.replace("activePactCount", "activeControlCount");
    EXPECT_THROW((void)api().decode<QuorvanePublishStreakRequest>(renamed), DecodingError);
}

TEST(QuorvanePublicationBodies, xpBodyWritesAnAbsentDayAsNull)
{
    // Only the two members set below differ from the defaults, so the expected text also fixes
    // those: platform desktop, both totals 0 and an empty list of days.
    QuorvanePublishXPProjectionRequest body;
    body.currentWeekKey = u"2026-07-13"_s;
    body.clientUpdatedAt = *parseIso8601(u"2026-07-19T12:00:00Z");
    const QByteArray json = api().encode(body);
    EXPECT_EQ(json,
        QByteArray(R"({"platform":"desktop","currentWeekKey":"2026-07-13","currentWeekXP":0,"allTimeXP":0,)"
                   R"("lastFinalizedDayKey":null,"recentDailyXP":[],"clientUpdatedAt":"2026-07-19T12:00:00Z"})"));
    EXPECT_EQ(api().decode<QuorvanePublishXPProjectionRequest>(json), body);
    QByteArray withoutKey = json;
    withoutKey.replace(R"("lastFinalizedDayKey":null,)", "");
    // Reading is more lenient than writing: a missing key and a null both give an absent day.
    EXPECT_EQ(api().decode<QuorvanePublishXPProjectionRequest>(withoutKey), body);
    QByteArray withoutWeek = json;
    withoutWeek.replace(R"("currentWeekKey":"2026-07-13",)", "");
    // The week key has no such leeway, as a body without it cannot be decoded.
    EXPECT_THROW((void)api().decode<QuorvanePublishXPProjectionRequest>(withoutWeek), DecodingError);
}

// Stand-ins with the ledger's field names, as the publication builders read them.
enum class RuntimePhase { None, Active, Neutral, Grace, Broken };

// Filled by position in the test below, so swapping two of the qint64 members would compile and
// silently exchange their figures.
struct RuntimeSummary {
    qint64 currentStreak = 0;
    qint64 bestStreak = 0;
    std::optional<QString> lastFinalizedDayKey;
    RuntimePhase streakPhase = RuntimePhase::None;
    qint64 activeControlCount = 0;
};

// A type apart from the request's own DailyXP; the builder has to convert each entry.
struct DailyXP {
    QString dayKey;
    qint64 xp = 0;
};

// Two things change on the way into the body: weekKey becomes currentWeekKey, and the platform is
// translated to QuorvaneAccountAPIPlatform.
struct XPProjection {
    QuorvanePlatform platform = QuorvanePlatform::Macos;
    QString weekKey;
    qint64 currentWeekXP = 0;
    qint64 allTimeXP = 0;
    std::optional<QString> lastFinalizedDayKey;
    QList<DailyXP> recentDailyXP;
};

TEST(QuorvanePublicationBodies, builtFromTheLedgersFigures)
{
    // Five runtime phases fold into three sent ones: None, Active and Neutral become Building,
    // Grace becomes Protected and Broken stays Broken. The receiver therefore cannot tell a streak
    // that has not begun from an active one by its phase.
    const struct {
        RuntimePhase runtime;
        QuorvaneStreakPhase sent;
    } phases[] = {{RuntimePhase::None, QuorvaneStreakPhase::Building},
        {RuntimePhase::Active, QuorvaneStreakPhase::Building}, {RuntimePhase::Neutral, QuorvaneStreakPhase::Building},
        {RuntimePhase::Grace, QuorvaneStreakPhase::Protected}, {RuntimePhase::Broken, QuorvaneStreakPhase::Broken}};
    const Date now = *parseIso8601(u"2026-07-19T12:00:00Z");
    for (const auto &phase : phases) {
        const RuntimeSummary summary {3, 8, u"2026-07-18"_s, phase.runtime, 2};
        const auto body
            = QuorvanePublishStreakRequest::fromRuntimeSummary(summary, QuorvaneAccountAPIPlatform::Desktop, now);
        ASSERT_TRUE(body);
        EXPECT_EQ(*body,
            (QuorvanePublishStreakRequest {
                QuorvaneAccountAPIPlatform::Desktop, 3, 8, u"2026-07-18"_s, phase.sent, 2, now}));
    }
    // Without a finalized day there is no streak body at all, even for a streak of 40, so callers
    // must handle nullopt. The XP body can be sent without a day, since it writes null.
    EXPECT_EQ(
        QuorvanePublishStreakRequest::fromRuntimeSummary(
            RuntimeSummary {40, 40, std::nullopt, RuntimePhase::Active, 1}, QuorvaneAccountAPIPlatform::Desktop, now),
        std::nullopt);

    XPProjection projection {QuorvanePlatform::Ios, u"2026-07-13"_s, 90, 900, u"2026-07-18"_s, {{u"2026-07-18"_s, 90}}};
    QuorvanePublishXPProjectionRequest body = QuorvanePublishXPProjectionRequest::fromProjection(projection, now);
    // Desktop is the body's default, so this Ios case is the one that proves the platform is
    // carried over.
    EXPECT_EQ(body.platform, QuorvaneAccountAPIPlatform::Mobile);
    EXPECT_EQ(body.currentWeekKey, u"2026-07-13"_s);
    EXPECT_EQ(body.lastFinalizedDayKey, u"2026-07-18"_s);
    EXPECT_EQ(body.recentDailyXP, (QList<QuorvanePublishXPProjectionRequest::DailyXP> {{u"2026-07-18"_s, 90}}));
    EXPECT_EQ(body.clientUpdatedAt, now);
    // Only the platform changes, so the different result below can come from nothing else.
    projection.platform = QuorvanePlatform::Macos;
    EXPECT_EQ(QuorvanePublishXPProjectionRequest::fromProjection(projection, now).platform,
        QuorvaneAccountAPIPlatform::Desktop);
}

} // namespace
} // namespace quorvane
