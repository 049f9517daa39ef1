/*
 * Supplies the shared ground of the Social tests: a fixed moment, builders for the server's
 * dashboard JSON, and a fixture that signs in and hands out models. The fixture installs the
 * default dashboard as the answer, and a test overrides it before refreshing. The builders'
 * numbers, dates and ids depend on one another, and the tests compare against the results, so a
 * change here moves expectations elsewhere.
 */
#pragma once

#include "../account/account-test-support.h"

#include "previews/preview-social-opening.h"
#include "social/menu-bar-social-model.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include <QTimeZone>

namespace quorvane::testing {

inline const std::string socialDashboardPath = "/api/v1/social/dashboard";

/// 2026-07-19 (a Sunday) at noon UTC, the fake server's own moment.
inline Date socialSunday()
{
    // The result is dereferenced unchecked, which holds because the literal is a valid ISO 8601
    // time.
    return *parseIso8601(u"2026-07-19T12:00:00Z");
}

inline FakeJson socialProfile(const std::string &id, const std::string &name)
{
    return {{"id", id}, {"name", name}};
}

/// A board of `count` people on which "account-1" holds `userRank`; the people p2 and p3 are connections.
inline FakeJson socialRows(int count, int userRank, bool isAllTime = false)
{
    static const char *names[] = {"Ava Lindqvist", "Jonah Whitfield", "Mira Okafor", "Sam Reyes", "Lena Park",
        "Kiri Tamsen", "Theo Brandt", "Noor Haddad", "Iris Vale", "Omar Quint", "Rhea Solberg", "Felix Ng"};
    FakeJson rows = FakeJson::array();
    for (int rank = 1; rank <= count; ++rank) {
        // The user takes the place of whoever would hold that rank, so with rank 6 there is no p6.
        // A rank of 0 leaves the user off the board.
        const std::string id = rank == userRank ? "account-1" : "p" + std::to_string(rank);
        // Names follow the rank, not the id, and repeat after twelve. The user is called Kiri
        // Tamsen on the board, as in `currentUser`, only at rank 6.
        FakeJson row = {{"rank", rank}, {"profile", socialProfile(id, names[(rank - 1) % 12])}, {"currentStreak", 3}};
        // Falls by 97 a rank: 1383, 1286, 1189 and so on. It stays positive up to rank 15 and
        // would be negative from 16.
        row[isAllTime ? "allTimeXP" : "thisWeekXP"] = 1'480 - rank * 97;
        rows.push_back(row);
    }
    return rows;
}

/// The dashboard of "account-1": partner p2, connections p2 and p3, `nudges` friends to encourage, and boards of
/// `rowCount` rows with the user at `userRank`.
inline FakeJson socialDashboardJson(int rowCount = 10, int userRank = 6, int nudges = 2, bool hasPartnerCode = true)
{
    FakeJson candidates = FakeJson::array();
    const FakeJson people[] = {
        socialProfile("p2", "Jonah Whitfield"), socialProfile("p3", "Mira Okafor"), socialProfile("p4", "Sam Reyes")};
    // More than three nudges still gives three, the number of people available. Their streaks are
    // 5, 12 and 19 days.
    for (int index = 0; index < nudges && index < 3; ++index)
        candidates.push_back({{"profile", people[index]}, {"currentStreak", 5 + 7 * index},
            {"clientUpdatedAt", "2026-07-19T08:00:00Z"}});
    FakeJson dashboard = {{"currentUser", socialProfile("account-1", "Kiri Tamsen")},
        {"socialLink", {{"slug", "kiri"}, {"url", "https://quorvane.app/join/kiri"}}},
        {"accountabilityPartner", socialProfile("p2", "Jonah Whitfield")},
        {"connections",
            FakeJson::array({{{"id", "c2"}, {"status", "active"}, {"profile", socialProfile("p2", "Jonah Whitfield")}},
                {{"id", "c3"}, {"status", "active"}, {"profile", socialProfile("p3", "Mira Okafor")}}})},
        {"nudgeCandidates", candidates},
        {"leaderboards",
            {{"thisWeekXP", socialRows(rowCount, userRank)}, {"allTimeXP", socialRows(rowCount, userRank, true)},
                {"globalThisWeekXP", socialRows(rowCount, userRank)},
                {"globalAllTimeXP", socialRows(rowCount, userRank, true)}}}};
    // Without a code the key is missing altogether. With one, `serverNow` lies midway between
    // creation and expiry, so exactly half of the ten minutes is left.
    if (hasPartnerCode)
        dashboard["partnerCode"] = {{"code", "482913"}, {"generatedAt", "2026-07-19T11:55:00Z"},
            {"expiresAt", "2026-07-19T12:05:00Z"}, {"serverNow", "2026-07-19T12:00:00Z"}};
    return {{"dashboard", dashboard}};
}

/// A social model of "account-1" over the fake server, on a clock of the test's choosing.
class SocialScreensFixture : public AccountServiceFixture {
protected:
    SocialScreensFixture()
    {
        signIn();
        m_server.setAnswer("GET", socialDashboardPath, FakeWebApiAnswer::success(socialDashboardJson()));
    }

    std::unique_ptr<MenuBarSocialModel> makeModel(const Clock &clock, QStringList launchArguments = {})
    {
        // The calendar is fixed to UTC, so that day and week limits do not shift with the time
        // zone of the machine running the tests.
        return std::make_unique<MenuBarSocialModel>(QStringLiteral("account-1"), service(),
            QUrl(QStringLiteral("https://quorvane.app")), clock, m_telemetry, Calendar(QTimeZone::utc()),
            previewSocialSeed(launchArguments));
    }

    QuorvaneTelemetry m_telemetry {[] { return false; }};
};

} // namespace quorvane::testing
