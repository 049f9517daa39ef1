/*
 * Checks the JSON form of leaderboard pages by decoding hand-written text and by encoding pages
 * and reading them back. A known item with a required part missing fails the whole page, while an
 * item type or gap position that isn't known is skipped and the rest is kept.
 */
#include "qt-printers.h"

#include "social/leaderboards/quorvane-social-leaderboard-page-data.h"
#include "social/leaderboards/quorvane-social-leaderboard-pages.h"
#include "web-api/client/quorvane-account-api-client.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// Takes the account client's own coder for reading and writing, so dates and keys are treated as
// in its real answers.
QuorvaneJSONCoder pageCoder()
{
    return QuorvaneAccountAPIClient::decoder();
}

TEST(QuorvaneSocialLeaderboardPage, readsRowsAndGapsByTheirType)
{
    // Covers a row without all-time XP, a gap whose cursor is null and a gap with a cursor.
    const QByteArray text = R"({"items":[{"type":"row","row":{"rank":1,"profile":{"id":"a","name":"A"},)"
                            R"("currentStreak":3,"thisWeekXP":40,"clientUpdatedAt":"2026-03-01T10:00:00Z"}},)"
                            R"({"type":"gap","gap":{"position":"leading","firstRank":4,"lastRank":48,)"
                            R"("hiddenRowCount":45,"cursor":null}},{"type":"gap","gap":{"position":"trailing",)"
                            R"("firstRank":52,"lastRank":100,"hiddenRowCount":49,"cursor":"next"}}],)"
                            R"("allRowsHaveZeroXP":false})";
    // Wraps the text in a "page" object, the form in which a fetched page arrives. The tests below
    // decode the bare page.
    const QuorvaneSocialLeaderboardPage page
        = pageCoder().decode<QuorvaneSocialLeaderboardPageData>(R"({"page":)" + text + '}').page;
    ASSERT_EQ(page.rows().size(), 1);
    EXPECT_EQ(page.rows().front().thisWeekXP, 40);
    EXPECT_FALSE(page.rows().front().allTimeXP);
    ASSERT_EQ(page.gaps().size(), 2);
    EXPECT_FALSE(page.gaps().front().cursor);
    // A row is identified by its profile, a gap by its cursor, and a gap without one by its side,
    // ranks and count.
    EXPECT_EQ(page.items[0].id(), u"row-a"_s);
    EXPECT_EQ(page.items[1].id(), u"omitted-ranks-leading-4-48-45"_s);
    EXPECT_EQ(page.items[2].id(), u"next"_s);
    EXPECT_FALSE(page.latestClientUpdatedAt);
    EXPECT_EQ(pageCoder().decode<QuorvaneSocialLeaderboardPage>(pageCoder().encode(page)), page);
    // An absent cursor is left out, not written as null.
    EXPECT_FALSE(pageCoder().encode(page).contains("null"));

    // Each text lacks one required part. In the last one the empty list is fine and the missing
    // flag is what fails.
    const struct {
        const char *name;
        const char *json;
    } refused[] = {
        {"a gap without its object", R"({"items":[{"type":"gap"}],"allRowsHaveZeroXP":true})"},
        {"an item without a type", R"({"items":[{"gap":{}}],"allRowsHaveZeroXP":true})"},
        {"a gap without a position",
            R"({"items":[{"type":"gap","gap":{"firstRank":1,"lastRank":1,"hiddenRowCount":1}}],)"
            R"("allRowsHaveZeroXP":true})"},
        {"no zero flag", R"({"items":[]})"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)pageCoder().decode<QuorvaneSocialLeaderboardPage>(QByteArray(c.json)), DecodingError);
    }
}

TEST(QuorvaneSocialLeaderboardPage, skipsItemsOfAKindThisVersionDoesNotKnow)
{
    // The banner has an unknown type. The second item has a known type but an unknown position,
    // and is dropped just like the banner.
    const QByteArray text = R"({"items":[{"type":"banner","banner":{}},{"type":"gap","gap":{"position":"middle",)"
                            R"("firstRank":1,"lastRank":1,"hiddenRowCount":1}},{"type":"gap","gap":{"position":)"
                            R"("trailing","firstRank":2,"lastRank":3,"hiddenRowCount":2}}],"allRowsHaveZeroXP":true})";
    const QuorvaneSocialLeaderboardPage page = pageCoder().decode<QuorvaneSocialLeaderboardPage>(text);
    // The good gap comes last, so it survives only if reading continues after the skipped items.
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items.front().id(), u"omitted-ranks-trailing-2-3-2"_s);
}

TEST(QuorvaneSocialLeaderboardPages, holdOnePagePerKind)
{
    QuorvaneSocialLeaderboardPages pages;
    // Marks a single page, so a mix-up of two kinds in the keys or in `page` would show up in the
    // loop below.
    pages.globalAllTimeXP.allRowsHaveZeroXP = true;
    const QuorvaneSocialLeaderboardPages decoded
        = pageCoder().decode<QuorvaneSocialLeaderboardPages>(pageCoder().encode(pages));
    EXPECT_EQ(decoded, pages);
    // Goes through all kinds, so one added later is checked as well.
    for (const QuorvaneSocialLeaderboardPageKind kind : allCases<QuorvaneSocialLeaderboardPageKind>()) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        EXPECT_EQ(decoded.page(kind).allRowsHaveZeroXP, kind == QuorvaneSocialLeaderboardPageKind::GlobalAllTimeXP);
    }
    // Null doesn't stand for an empty page.
    EXPECT_THROW((void)pageCoder().decode<QuorvaneSocialLeaderboardPages>(QByteArray(R"({"friendsThisWeekXP":null})")),
        DecodingError);
}

} // namespace
} // namespace quorvane
