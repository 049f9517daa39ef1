#include "qt-printers.h"

#include "social/api/quorvane-partner-code-validation-request.h"
#include "social/api/quorvane-social-accept-result.h"
#include "social/api/quorvane-social-dashboard-data.h"
#include "social/api/quorvane-social-dashboard-request.h"
#include "social/api/quorvane-social-partner-data.h"
#include "social/api/quorvane-social-partner-request.h"
#include "web-api/client/quorvane-account-api-client.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

QuorvaneJSONCoder coder()
{
    return QuorvaneAccountAPIClient::decoder();
}

/// A dashboard whose members are the given JSON texts, each left out when null.
QByteArray dashboard(const char *leaderboards = "{}", const char *connections = "[]", const char *extra = "")
{
    QByteArray text = R"({"currentUser":{"id":"u1","name":"Kiri"},"socialLink":{"slug":"S","url":"https://q/join/S"},)"
                      R"("nudgeCandidates":[])";
    if (connections)
        text += QByteArray(R"(,"connections":)") + connections;
    if (leaderboards)
        text += QByteArray(R"(,"leaderboards":)") + leaderboards;
    return text + extra + '}';
}

std::string row(const char *id, int rank)
{
    return "{\"rank\":" + std::to_string(rank) + R"(,"profile":{"id":")" + id + R"(","name":"N"},"currentStreak":2})";
}

TEST(QuorvaneSocialDashboard, decodesStrictlyWithTheLeaderboardDefaults)
{
    const QuorvaneSocialDashboard empty = coder().decode<QuorvaneSocialDashboard>(dashboard());
    EXPECT_TRUE(empty.leaderboards.currentStreak.isEmpty());
    EXPECT_TRUE(empty.leaderboards.globalAllTimeXP.isEmpty());
    EXPECT_EQ(empty.leaderboards.globalUserCount, 0);
    EXPECT_FALSE(empty.leaderboards.pages);
    EXPECT_FALSE(empty.partnerCode);
    EXPECT_FALSE(empty.accountabilityPartner);

    const std::string three = "[" + row("a", 1) + "," + row("b", 2) + "," + row("c", 3) + "]";
    const std::string one = "[" + row("d", 1) + "]";
    const std::string fallback = R"({"thisWeekXP":)" + three + R"(,"allTimeXP":)" + one + R"(,"globalUserCount":null})";
    const QuorvaneSocialLeaderboards boards
        = coder().decode<QuorvaneSocialDashboard>(dashboard(fallback.c_str())).leaderboards;
    EXPECT_EQ(boards.globalThisWeekXP, boards.thisWeekXP);
    EXPECT_EQ(boards.globalAllTimeXP, boards.allTimeXP);
    EXPECT_EQ(boards.globalUserCount, 3);
    const std::string kept = R"({"thisWeekXP":)" + three + R"(,"globalThisWeekXP":[]})";
    EXPECT_TRUE(
        coder().decode<QuorvaneSocialDashboard>(dashboard(kept.c_str())).leaderboards.globalThisWeekXP.isEmpty());

    const struct {
        const char *name;
        QByteArray json;
    } refused[] = {
        {"no connections", dashboard("{}", nullptr)},
        {"null connections", dashboard("{}", "null")},
        {"a capitalised status", dashboard("{}", R"([{"id":"c","status":"Active","profile":{"id":"p","name":""}}])")},
        {"a profile without a name", dashboard("{}", R"([{"id":"c","status":"active","profile":{"id":"p"}}])")},
        {"a bare day",
            dashboard("{}", "[]",
                R"(,"partnerCode":{"code":"1","generatedAt":"2026-03-01","expiresAt":"2026-03-01T10:00:00Z",)"
                R"("serverNow":"2026-03-01T10:00:00Z"})")},
        {"a malformed row", dashboard(R"({"currentStreak":[{"rank":"1"}]})")},
        {"no leaderboards", dashboard(nullptr)},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)coder().decode<QuorvaneSocialDashboard>(c.json), DecodingError);
    }
}

TEST(QuorvaneSocialDashboard, survivesTheApiCoding)
{
    const QuorvaneSocialDashboard decoded = coder().decode<QuorvaneSocialDashboard>(dashboard("{}",
        R"([{"id":"c","status":"hidden","profile":{"id":"p","name":"","image":"https://q/p.png"}}])",
        R"(,"partnerCode":{"code":"048213","generatedAt":"2026-03-01T10:00:00.250Z","expiresAt":"2026-03-01T10:10:00Z",)"
        R"("serverNow":"2026-03-01T10:01:00Z"},"accountabilityPartner":null,"extra":true)"));
    ASSERT_TRUE(decoded.partnerCode);
    EXPECT_EQ(decoded.partnerCode->code, u"048213"_s);
    EXPECT_EQ(decoded.partnerCode->generatedAt, *parseIso8601(u"2026-03-01T10:00:00.250Z"));
    EXPECT_EQ(decoded.connections.front().status, QuorvaneSocialConnectionStatus::Hidden);
    EXPECT_EQ(decoded.connections.front().profile.image, u"https://q/p.png"_s);

    QuorvaneSocialDashboard whole = decoded;
    whole.partnerCode->generatedAt = *parseIso8601(u"2026-03-01T10:00:00Z");
    EXPECT_EQ(coder().decode<QuorvaneSocialDashboard>(coder().encode(whole)), whole);
}

TEST(QuorvaneSocialRecords, requestsAndAnswersKeepTheirShape)
{
    EXPECT_EQ(coder().encode(QuorvaneSocialPartnerRequest {}), QByteArray(R"({"partnerUserId":null})"));
    EXPECT_EQ(coder().encode(QuorvaneSocialPartnerRequest {u"p"_s}), QByteArray(R"({"partnerUserId":"p"})"));
    EXPECT_EQ(coder().encode(QuorvaneSocialDashboardRequest {.currentWeekKey = u"2026-03-02"_s}),
        QByteArray(R"({"platform":"desktop","currentWeekKey":"2026-03-02"})"));
    EXPECT_EQ(coder().encode(QuorvanePartnerCodeValidationRequest {u"123456"_s}), QByteArray(R"({"code":"123456"})"));
    EXPECT_EQ(coder().decode<QuorvaneSocialPartnerData>("{}"), QuorvaneSocialPartnerData {});

    const QByteArray accepted = R"({"connection":{"id":"c","userAId":"a","userBId":"b","inviterUserId":"a",)"
                                R"("acceptedByUserId":"b","status":"active"},"inviter":{"id":"a","name":"A"},)"
                                R"("alreadyConnected":false,"shouldPromptAccountabilityPartner":true})";
    const QuorvaneSocialAcceptResult result = coder().decode<QuorvaneSocialAcceptResult>(accepted);
    EXPECT_FALSE(result.connection.hiddenAt);
    EXPECT_TRUE(result.shouldPromptAccountabilityPartner);
    EXPECT_EQ(coder().encode(result), accepted);
    EXPECT_THROW((void)coder().decode<QuorvaneSocialAcceptResult>(
                     QByteArray(accepted).replace(R"("alreadyConnected":false,)", "")),
        DecodingError);
}

} // namespace
} // namespace quorvane
