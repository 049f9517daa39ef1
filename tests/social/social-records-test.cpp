/*
 * Checks the JSON shapes of the social records and the small rules computed on them: display
 * names, nudge messages, the partner code countdown and invite link states. Decoding tests build a
 * dashboard text from fragments, run it through the account API client's coder and look at the
 * fields or at the DecodingError. Encoding tests compare whole byte strings, so member order
 * counts as much as the values. Names and countdowns run over tables of cases.
 */
#include "qt-printers.h"

#include "control-model/protection/quorvane-social-display-name.h"
#include "social/api/quorvane-partner-code-validation-request.h"
#include "social/api/quorvane-social-accept-result.h"
#include "social/api/quorvane-social-dashboard-data.h"
#include "social/api/quorvane-social-dashboard-request.h"
#include "social/api/quorvane-social-partner-data.h"
#include "social/api/quorvane-social-partner-request.h"
#include "social/menu-bar-social-link-state.h"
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
    // The object is left open here and closed by the return statement, so an optional member has
    // to bring its own leading comma. That holds for extra too, which a caller passes with the
    // comma in front.
    QByteArray text = R"({"currentUser":{"id":"u1","name":"Kiri"},"socialLink":{"slug":"S","url":"https://q/join/S"},)"
                      R"("nudgeCandidates":[])";
    // A null pointer leaves the member out, while the text "null" writes a JSON null; the refusal
    // table below needs both forms.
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
    // The global boards are absent and the count is null, so they are filled from the other
    // members: three rows for the week, one for all time, and a count of 3. That count equals the
    // longer board, not the sum of 4.
    const std::string fallback = R"({"thisWeekXP":)" + three + R"(,"allTimeXP":)" + one + R"(,"globalUserCount":null})";
    const QuorvaneSocialLeaderboards boards
        = coder().decode<QuorvaneSocialDashboard>(dashboard(fallback.c_str())).leaderboards;
    EXPECT_EQ(boards.globalThisWeekXP, boards.thisWeekXP);
    EXPECT_EQ(boards.globalAllTimeXP, boards.allTimeXP);
    EXPECT_EQ(boards.globalUserCount, 3);
    // An empty global list that is present is kept as it is; the fallback is for a missing member,
    // not for an empty one.
    const std::string kept = R"({"thisWeekXP":)" + three + R"(,"globalThisWeekXP":[]})";
    EXPECT_TRUE(
        coder().decode<QuorvaneSocialDashboard>(dashboard(kept.c_str())).leaderboards.globalThisWeekXP.isEmpty());

    // Each row breaks the dashboard in the way its name says, and one bad part refuses the whole
    // dashboard instead of being dropped from it. The bare day is a generatedAt without a time;
    // the other two dates are complete.
    const struct {
        const char *name;
        QByteArray json;
    } refused[] = {
        {"no connections", dashboard("{}", nullptr)},
        {"null connections", dashboard("{}", "null")},
        {"a connection without a status", dashboard("{}", R"([{"id":"c","profile":{"id":"p","name":""}}])")},
        {"a status that is no text", dashboard("{}", R"([{"id":"c","status":1,"profile":{"id":"p","name":""}}])")},
        {"a known status on a broken connection", dashboard("{}", R"([{"id":"c","status":"active"}])")},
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

TEST(QuorvaneSocialDashboard, skipsConnectionsOfAStatusThisVersionDoesNotKnow)
{
    // The status is matched on its exact text: "Active" with a capital is as unknown as "blocked",
    // so of three connections only c is left. Skipping needs a status that is text; a number or a
    // missing status fails the decoding, as the refusal table shows.
    const QuorvaneSocialDashboard decoded = coder().decode<QuorvaneSocialDashboard>(dashboard("{}",
        R"([{"id":"a","status":"Active","profile":{"id":"p","name":""}},)"
        R"({"id":"b","status":"blocked","profile":{"id":"q","name":"Q"}},)"
        R"({"id":"c","status":"active","profile":{"id":"r","name":"R"}}])"));
    ASSERT_EQ(decoded.connections.size(), 1);
    EXPECT_EQ(decoded.connections.front().id, u"c"_s);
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

    // The round trip is compared on a copy whose generatedAt has whole seconds, so equality here
    // does not depend on how a fraction such as .250 is written.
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

    // Written in the member order of the encoder, because the same bytes are expected after the
    // round trip. hiddenAt is absent and has to stay absent, unlike the unset partnerUserId above,
    // which is written as null.
    const QByteArray accepted = R"({"connection":{"id":"c","userAId":"a","userBId":"b","inviterUserId":"a",)"
                                R"("acceptedByUserId":"b","status":"active"},"inviter":{"id":"a","name":"A"},)"
                                R"("alreadyConnected":false,"shouldPromptAccountabilityPartner":true})";
    const QuorvaneSocialAcceptResult result = coder().decode<QuorvaneSocialAcceptResult>(accepted);
    EXPECT_FALSE(result.connection.hiddenAt);
    EXPECT_TRUE(result.shouldPromptAccountabilityPartner);
    EXPECT_EQ(coder().encode(result), accepted);
    // replace() edits in place, so it works on a copy. Cutting the member with its trailing comma
    // leaves valid JSON, so the refusal comes from the missing flag.
    EXPECT_THROW((void)coder().decode<QuorvaneSocialAcceptResult>(
                     QByteArray(accepted).replace(R"("alreadyConnected":false,)", "")),
        DecodingError);
}

TEST(QuorvaneSocialDisplayName, shortensNamesAndMakesInitials)
{
    // The short name is the first word plus the initial of the last, while the initials come from
    // the first two words: alpha beta gamma gives Alpha G. but AB. A run of spaces is one
    // separator and a tab is none. Uppercasing may lengthen the text, as ß becomes SS. A name
    // without words gets fixed fallbacks.
    const struct {
        const char *name;
        const char *shortName;
        const char *initials;
    } cases[] = {
        {"", "Unnamed profile", "QV"},
        {" ", "Unnamed profile", "QV"},
        {"alpha", "Alpha", "A"},
        {"alpha beta", "Alpha B.", "AB"},
        {"alpha  beta   gamma", "Alpha G.", "AB"},
        {"alpha\tbeta", "Alpha\tbeta", "A"},
        {"\u00dfa", "SSa", "SS"},
        {"\u00e9lodie \u00fcber", "\u00c9lodie \u00dc.", "\u00c9\u00dc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(QuorvaneSocialDisplayName::shortName(name), QString::fromUtf8(c.shortName));
        EXPECT_EQ((QuorvaneSocialProfile {.id = u"x"_s, .name = name}).initials(), QString::fromUtf8(c.initials));
    }

    QuorvaneSocialNudgeCandidate candidate {.profile = {.id = u"p"_s, .name = u"alpha beta"_s}, .currentStreak = 12};
    EXPECT_EQ(candidate.encouragementMessage(), u"Come on Alpha B. don't break your 12-day streak. You got this!"_s);
    candidate.profile.name.clear();
    candidate.currentStreak = 1;
    EXPECT_EQ(
        candidate.encouragementMessage(), u"Come on Unnamed profile don't break your 1-day streak. You got this!"_s);
}

TEST(QuorvanePartnerCode, countsDownOnTheServersClock)
{
    const Date t(1000.0);
    const QuorvanePartnerCode code {.code = u"048213"_s,
        .generatedAt = t,
        .expiresAt = t.addingSeconds(300),
        .serverNow = t.addingSeconds(60)};
    const Date started(50'000.0);
    // On arrival 300 - 60 = 240 s are left, and the local time since started is taken off: 30 s
    // later it is 210 s, and 210 / 300 gives 0.7. Local time that runs backwards or is NaN counts
    // as none passed. The seconds stop at 0 and the fraction stays within 0 and 1, so a server
    // clock 100 s before issue gives 400 s but a fraction of 1, and a lifetime of 0 gives 0
    // instead of a division by zero.
    const struct {
        const char *name;
        QuorvanePartnerCode code;
        Date now;
        double seconds;
        double fraction;
    } cases[] = {
        {"30 s after it arrived", code, started.addingSeconds(30), 210, 0.7},
        {"a local clock set back", code, started.addingSeconds(-500), 240, 0.8},
        {"after expiry", code, started.addingSeconds(1000), 0, 0},
        {"an empty lifetime", QuorvanePartnerCode {.generatedAt = t, .expiresAt = t, .serverNow = t}, started, 0, 0},
        {"a server clock before issue", QuorvanePartnerCode {.generatedAt = t, .expiresAt = t.addingSeconds(300),
            .serverNow = t.addingSeconds(-100)}, started, 400, 1},
        {"a clock that is no number", code, Date(std::nan("")), 240, 0.8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.code.remainingSeconds(c.now, started), c.seconds);
        EXPECT_DOUBLE_EQ(c.code.remainingFraction(c.now, started), c.fraction);
    }
}

TEST(SocialLinkState, whatTheInviteFooterReads)
{
    const auto ready = MenuBarSocialLinkState::ready(QUrl(u"https://quorvane.app/invite/ABC123"_s));
    EXPECT_TRUE(ready.isReady());
    EXPECT_EQ(ready.link(), u"https://quorvane.app/invite/ABC123"_s);
    const auto failed = MenuBarSocialLinkState::failed(u"Social link couldn’t load. Refresh Social and try again."_s);
    EXPECT_TRUE(failed.isFailed());
    EXPECT_TRUE(failed.link().isEmpty());
    EXPECT_TRUE(MenuBarSocialLinkState::loading().isLoading());
    // Equality covers the message, so two failures with different texts count as different states.
    EXPECT_NE(MenuBarSocialLinkState::failed(u"a"_s), MenuBarSocialLinkState::failed(u"b"_s));
}

} // namespace
} // namespace quorvane
