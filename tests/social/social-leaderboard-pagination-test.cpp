/*
 * Checks how a leaderboard is cut to a window around the user, how hidden ranks are revealed or
 * fetched, and how gaps are merged and put into words. One helper makes ranked boards and another
 * turns a page into a short string, so a table can state a whole expected page as text. Most
 * window tests pass no server pages, which makes the page get built from the rows. Where several
 * sources exist, a fetched override comes first, then the server's page, then the built window.
 */
#include "qt-printers.h"

#include "social/leaderboards/quorvane-social-leaderboard-pagination.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Rows = QList<QuorvaneSocialLeaderboardRow>;
using Kind = QuorvaneSocialLeaderboardPageKind;

/// Rows ranked 1 to `count`, person "p<rank>", with this week's XP equal to the rank.
Rows rankedRows(int count)
{
    Rows rows;
    for (int rank = 1; rank <= count; ++rank) {
        QuorvaneSocialLeaderboardRow row;
        row.rank = rank;
        row.profile = {.id = u"p%1"_s.arg(rank), .name = u"Person %1"_s.arg(rank)};
        // The XP grows with the rank, the reverse of a real board. Sorting by XP again would turn
        // the rows round and break the expected strings.
        row.thisWeekXP = rank;
        rows.append(row);
    }
    return rows;
}

/// Runs of shown ranks as "1-3", gaps as "[4-48/45 leading]", joined by spaces.
std::string describe(const QuorvaneSocialLeaderboardPage &page)
{
    QStringList parts;
    // A start of -1 means that no run is open; the ranks used here begin at 1.
    qint64 runStart = -1;
    qint64 runEnd = -1;
    // Leaves `runEnd` as it is, since that is read only while a run is open. Calling this with no
    // open run adds nothing, so two gaps in a row are fine.
    const auto closeRun = [&] {
        if (runStart >= 0)
            parts.append(runStart == runEnd ? QString::number(runStart) : u"%1-%2"_s.arg(runStart).arg(runEnd));
        runStart = -1;
    };
    for (const QuorvaneSocialLeaderboardItem &item : page.items) {
        if (const QuorvaneSocialLeaderboardRow *row = item.row()) {
            // Only the directly following rank extends a run. A jump or a repeated rank starts a
            // new one, so a row shown twice would appear as "1-3 3" and not go unnoticed.
            if (runStart >= 0 && row->rank == runEnd + 1) {
                runEnd = row->rank;
            } else {
                closeRun();
                runStart = runEnd = row->rank;
            }
            continue;
        }
        // The run has to be written before the gap that follows it, or the parts would come out in
        // the wrong order.
        closeRun();
        // An item is either a row or a gap, so the pointer is set once the row has been ruled out.
        const QuorvaneSocialLeaderboardGap &gap = *item.gap();
        parts.append(u"[%1-%2/%3 %4]"_s.arg(gap.firstRank).arg(gap.lastRank).arg(gap.hiddenRowCount).arg(
            rawValue(gap.position)));
    }
    // A run at the end of the page has no later item to close it.
    closeRun();
    return parts.join(u' ').toStdString();
}

// Sets the revealed counts directly, as if `revealRows` had already been called. Without server
// pages the window is built from `rows`.
QuorvaneSocialLeaderboardPage builtPage(const Rows &rows, const QString &userID, qint64 leading, qint64 trailing)
{
    QuorvaneSocialLeaderboardPaginationState state;
    state.revealedLeadingRowCount = leading;
    state.revealedTrailingRowCount = trailing;
    return QuorvaneSocialLeaderboardPagination::page(Kind::FriendsThisWeekXP, std::nullopt, rows, userID, state);
}

TEST(QuorvaneSocialLeaderboardPagination, buildsTheWindowAroundTheUser)
{
    // For a user at rank 50 of 100, the page shows the first three rows and the user with one
    // neighbour on each side. That hides 4-48, which is 48 - 4 + 1 = 45 rows, and 52-100, which is
    // 49. A user near the top gets the first six rows in one block, and a user in last place gets
    // the two rows above. Where the two blocks touch or overlap, as with five rows, no gap
    // remains.
    const struct {
        int rows;
        // 0 means that the user isn't on the board. The first six rows are shown and the rest
        // forms one gap, which counts as leading.
        int userRank;
        // Opens the leading gap from its top: with 6, ranks 4 to 9 join the first three and the
        // gap shrinks from 45 to 39. The largest possible count must not overflow when added to a
        // rank.
        qint64 leading;
        // Opens the trailing gap from the user's side: with 6, ranks 52 to 57 appear and 43 stay
        // hidden. A negative count reveals nothing.
        qint64 trailing;
        const char *items;
    } cases[] = {
        {10, 0, 0, 0, "1-6 [7-10/4 leading]"},
        {10, 0, 6, 0, "1-10"},
        {10, 1, 0, 0, "1-6 [7-10/4 trailing]"},
        {10, 3, 0, 0, "1-6 [7-10/4 trailing]"},
        {10, 6, 0, 0, "1-3 [4-4/1 leading] 5-7 [8-10/3 trailing]"},
        {10, 10, 0, 0, "1-3 [4-7/4 leading] 8-10"},
        {100, 50, 0, 0, "1-3 [4-48/45 leading] 49-51 [52-100/49 trailing]"},
        {100, 50, 6, 0, "1-9 [10-48/39 leading] 49-51 [52-100/49 trailing]"},
        {100, 50, 0, 6, "1-3 [4-48/45 leading] 49-57 [58-100/43 trailing]"},
        {5, 5, 0, 0, "1-5"},
        {6, 0, 0, 0, "1-6"},
        // Counts past the hidden runs close the gaps without passing the window or the last row.
        {100, 50, 1000, 1000, "1-100"},
        {10, 6, std::numeric_limits<qint64>::max(), -4, "1-7 [8-10/3 trailing]"},
        {0, 0, 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, user " << c.userRank << ", " << c.leading << "/"
                                        << c.trailing);
        // "someone-else" matches none of the "p<rank>" ids, which gives a board without the user.
        const QString user = c.userRank > 0 ? u"p%1"_s.arg(c.userRank) : u"someone-else"_s;
        EXPECT_EQ(describe(builtPage(rankedRows(c.rows), user, c.leading, c.trailing)), c.items);
    }
}

TEST(QuorvaneSocialLeaderboardPagination, builtPageCarriesTheBoardsFlagsAndIds)
{
    Rows rows = rankedRows(8);
    // The latest report sits on the second to last row, so taking the first or the last date found
    // would fail.
    rows[1].clientUpdatedAt = Date(100.0);
    rows[6].clientUpdatedAt = Date(300.0);
    rows[7].clientUpdatedAt = Date(200.0);
    // The first of two rows of the same person anchors the window.
    rows[7].profile.id = u"p2"_s;
    const QuorvaneSocialLeaderboardPage page = builtPage(rows, u"p2"_s, 0, 0);
    // Rank 2 lies in the top block, so six rows are shown. Had rank 8 been the anchor, the window
    // would have moved to the end of the board.
    EXPECT_EQ(describe(page), "1-6 [7-8/2 trailing]");
    // Hidden rows count for the latest report too.
    EXPECT_EQ(page.latestClientUpdatedAt, Date(300.0));
    EXPECT_FALSE(page.allRowsHaveZeroXP);
    // A gap built here has no cursor, so its id is made of its side, first rank, last rank and
    // hidden count.
    EXPECT_EQ(page.items.back().id(), u"omitted-ranks-trailing-7-8-2"_s);

    Rows idle = rankedRows(3);
    // Rank 2 has no XP value and the others have 0: a missing value counts as zero.
    for (QuorvaneSocialLeaderboardRow &row : idle)
        row.thisWeekXP = row.rank == 2 ? std::nullopt : std::optional<qint64>(0);
    // Gives one row all-time XP, so the same rows are all zero for the week but not for all time.
    // The flag has to follow the kind of page.
    idle[0].allTimeXP = 5;
    QuorvaneSocialLeaderboardPaginationState state;
    EXPECT_TRUE(QuorvaneSocialLeaderboardPagination::page(Kind::GlobalThisWeekXP, std::nullopt, idle, {}, state)
                    .allRowsHaveZeroXP);
    EXPECT_FALSE(QuorvaneSocialLeaderboardPagination::page(Kind::GlobalAllTimeXP, std::nullopt, idle, {}, state)
                     .allRowsHaveZeroXP);
    const QuorvaneSocialLeaderboardPage empty
        = QuorvaneSocialLeaderboardPagination::page(Kind::GlobalAllTimeXP, std::nullopt, {}, {}, state);
    EXPECT_TRUE(empty.items.isEmpty());
    // A board without rows doesn't count as all zero, although no row contradicts it.
    EXPECT_FALSE(empty.allRowsHaveZeroXP);
    EXPECT_FALSE(empty.latestClientUpdatedAt);
}

TEST(QuorvaneSocialLeaderboardPagination, overridesBeatServerPagesWhichIgnoreRevealedCounts)
{
    QuorvaneSocialLeaderboardPages pages;
    // The gap hides ranks 2 to 9, which are eight rows, and its cursor "c1" allows them to be
    // fetched.
    pages.friendsThisWeekXP.items = {rankedRows(1).front(),
        QuorvaneSocialLeaderboardGap {.firstRank = 2, .lastRank = 9, .hiddenRowCount = 8, .cursor = u"c1"_s}};
    QuorvaneSocialLeaderboardPaginationState state;
    const QuorvaneSocialLeaderboardGap uncursored {.firstRank = 2, .lastRank = 9, .hiddenRowCount = 8};
    // Each call adds six and returns the running total. The total may exceed the eight hidden
    // rows, as 12 does here; the limit is applied when a page is built.
    EXPECT_EQ(state.revealRows(uncursored), 6);
    EXPECT_EQ(state.revealRows(uncursored), 12);
    // The twenty rows would build a different page, and 12 rows count as revealed, yet the
    // server's page comes back unchanged.
    EXPECT_EQ(QuorvaneSocialLeaderboardPagination::page(Kind::FriendsThisWeekXP, pages, rankedRows(20), u"p1"_s, state),
        pages.friendsThisWeekXP);

    QuorvaneSocialLeaderboardPage fetched;
    // Index 1 holds rank 2, the first rank hidden by the gap.
    fetched.items = {rankedRows(3).at(1)};
    // Merges the fetched rows into the page shown and stores the result as the override for this
    // kind.
    ASSERT_TRUE(state.applyFetchedPage(pages.friendsThisWeekXP, Kind::FriendsThisWeekXP,
        *pages.friendsThisWeekXP.items.at(1).gap(), fetched));
    // No rows are passed, so rank 2 can come from the override alone. The gap is gone because the
    // fetched page brought no further one.
    EXPECT_EQ(describe(QuorvaneSocialLeaderboardPagination::page(Kind::FriendsThisWeekXP, pages, {}, {}, state)), "1-2");
    // Other kinds keep the server's page.
    EXPECT_EQ(QuorvaneSocialLeaderboardPagination::page(Kind::GlobalThisWeekXP, pages, {}, {}, state),
        pages.globalThisWeekXP);

    const QUuid generation = state.generation;
    state.reset();
    // A reset gives the state a new generation, so code that kept the old value can tell that the
    // state has started over.
    EXPECT_NE(state.generation, generation);
    EXPECT_EQ(state.revealedLeadingRowCount, 0);
    EXPECT_TRUE(state.pageOverrides.empty());
}

TEST(QuorvaneSocialLeaderboardPage, mergesAFetchedPageInPlaceOfItsGap)
{
    const Rows rows = rankedRows(10);
    const QuorvaneSocialLeaderboardGap gap {.firstRank = 3, .lastRank = 8, .hiddenRowCount = 6, .cursor = u"g"_s};
    // What a server sends when one fetch doesn't cover the whole gap: the rest, 6 to 8, under a
    // new cursor.
    const QuorvaneSocialLeaderboardGap further {.position = QuorvaneSocialLeaderboardGapPosition::Trailing,
        .firstRank = 6,
        .lastRank = 8,
        .hiddenRowCount = 3,
        .cursor = u"g2"_s};
    QuorvaneSocialLeaderboardPage shown;
    // Rows on both sides of the gap show that the fetched items go into its place and not to the
    // end.
    shown.items = {rows[0], rows[1], gap, rows[8], rows[9]};
    shown.latestClientUpdatedAt = Date(500.0);

    const auto page = [](QList<QuorvaneSocialLeaderboardItem> items, bool zero, std::optional<Date> latest) {
        return QuorvaneSocialLeaderboardPage {.items = items, .allRowsHaveZeroXP = zero, .latestClientUpdatedAt = latest};
    };
    const struct {
        const char *name;
        QuorvaneSocialLeaderboardPage shown;
        QuorvaneSocialLeaderboardPage fetched;
        // False means that the page doesn't contain the gap; the page then has to stay exactly as
        // it was.
        bool merges;
        // In the second case, rows 2 and 10 are already shown and row 3 comes twice, so a single
        // row 3 is inserted. Ranks 4 to 8 then have neither row nor gap, since the fetched page
        // alone decides what replaces the gap.
        const char *items;
        bool allRowsHaveZeroXP;
        // The later of the two dates: 500 beats 400 but gives way to 900.
        std::optional<Date> latest;
    } cases[] = {
        {"rows and a further gap", shown, page({rows[2], rows[3], rows[4], further}, false, Date(400.0)), true,
            "1-5 [6-8/3 trailing] 9-10", false, Date(500.0)},
        {"rows already shown or repeated are dropped", shown, page({rows[1], rows[2], rows[2], rows[9]}, false, {}),
            true, "1-3 9-10", false, Date(500.0)},
        {"a later report wins", shown, page({}, false, Date(900.0)), true, "1-2 9-10", false, Date(900.0)},
        {"zero XP only when both say so", page(shown.items, true, {}), page({rows[2]}, true, {}), true, "1-3 9-10",
            true, std::nullopt},
        {"zero XP kept false", page(shown.items, false, {}), page({rows[2]}, true, {}), true, "1-3 9-10", false,
            std::nullopt},
        {"the gap is gone", page({rows[0]}, false, {}), page({rows[2]}, false, {}), false, "1", false, std::nullopt},
        {"an empty page", page({}, false, {}), page({rows[2]}, false, {}), false, "", false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // `replaceGap` changes the page in place, so it works on a copy and the original stays
        // available for comparison.
        QuorvaneSocialLeaderboardPage merged = c.shown;
        EXPECT_EQ(merged.replaceGap(gap, c.fetched), c.merges);
        EXPECT_EQ(describe(merged), c.items);
        EXPECT_EQ(merged.allRowsHaveZeroXP, c.allRowsHaveZeroXP);
        EXPECT_EQ(merged.latestClientUpdatedAt, c.latest);
        if (!c.merges) {
            // The string shows ranks and gaps alone; the full comparison also covers names, XP and
            // cursors.
            EXPECT_EQ(merged, c.shown);
        }
    }
}

TEST(QuorvaneSocialLeaderboardGap, speaksOfItsHiddenRanks)
{
    // A count of 1 names the first rank and ignores the last, as the pair 12 and 14 shows. Several
    // rows at one rank are a tie, and anything else is a range. The count is spoken as given, not
    // worked out from the ranks.
    const struct {
        qint64 first;
        qint64 last;
        qint64 count;
        const char *label;
    } cases[] = {
        {4, 4, 1, "Rank 4 hidden"},
        {12, 14, 1, "Rank 12 hidden"},
        {9, 9, 3, "3 more entries hidden, tied at rank 9"},
        {4, 10, 7, "Ranks 4 through 10, 7 more hidden"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ((QuorvaneSocialLeaderboardGap {.firstRank = c.first, .lastRank = c.last, .hiddenRowCount = c.count})
                      .accessibilityLabel(),
            QString::fromUtf8(c.label));
    }
}

} // namespace
} // namespace quorvane
