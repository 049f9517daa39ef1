/*
 * Picks the board to show for a kind and, when neither a merged nor a server page exists, builds
 * one from a plain ranked list. Building finds the current user, turns the reveal counts into
 * index ranges and lets the window functions emit rows and gaps. Gaps of built pages grow smaller
 * through revealRows(), while gaps with fetched rows go through applyFetchedPage(), whose result
 * page() then prefers. Ranges are half-open list indexes throughout, whereas the gaps report
 * ranks.
 */
#include "quorvane-social-leaderboard-pagination.h"

#include <algorithm>

namespace quorvane {

namespace {

// Chooses which XP field decides whether a board is all zero; the all-time kinds give false.
bool isThisWeekKind(QuorvaneSocialLeaderboardPageKind kind)
{
    return kind == QuorvaneSocialLeaderboardPageKind::FriendsThisWeekXP
        || kind == QuorvaneSocialLeaderboardPageKind::GlobalThisWeekXP;
}

// The range must lie within the list, which the window functions ensure by clamping first. An
// empty range adds nothing.
void appendRows(QuorvaneSocialLeaderboardPresentation &presentation, const QList<QuorvaneSocialLeaderboardRow> &rows,
    qint64 start, qint64 end)
{
    for (qint64 index = start; index < end; ++index) {
        presentation.items.append(rows.at(index));
        presentation.visibleRows.append(rows.at(index));
    }
}

// Adds nothing when makeGap() finds no hidden rows, so callers need not test for an empty run.
void appendGap(QuorvaneSocialLeaderboardPresentation &presentation, const QList<QuorvaneSocialLeaderboardRow> &rows,
    qint64 start, qint64 end, QuorvaneSocialLeaderboardGapPosition position)
{
    if (const auto gap = QuorvaneSocialLeaderboardPagination::makeGap(rows, start, end, position)) {
        presentation.items.append(*gap);
        presentation.gaps.append(*gap);
    }
}

QuorvaneSocialLeaderboardPage builtPage(QuorvaneSocialLeaderboardPageKind kind,
    const QList<QuorvaneSocialLeaderboardRow> &rows, const QString &currentUserID,
    const QuorvaneSocialLeaderboardPaginationState &state)
{
    using namespace QuorvaneSocialLeaderboardPagination;
    const qint64 n = rows.size();
    // Negative counts are read as zero, so they cannot shrink the page.
    const qint64 leading = std::max<qint64>(state.revealedLeadingRowCount, 0);
    const qint64 trailing = std::max<qint64>(state.revealedTrailingRowCount, 0);
    const auto user = std::find_if(rows.cbegin(), rows.cend(),
        [&](const QuorvaneSocialLeaderboardRow &row) { return row.profile.id == currentUserID; });

    QuorvaneSocialLeaderboardPresentation presentation;
    if (user == rows.cend()) {
        // Counts are not capped when they grow, so the sum is kept clear of overflow here.
        const qint64 shown = leading >= n ? n : std::min(n, leading + initialRowCount);
        presentation = windowWithoutCurrentUser(rows, shown);
    } else {
        const qint64 userIndex = std::distance(rows.cbegin(), user);
        const qint64 windowSize = std::min(n, windowRowCount);
        // The window starts one row above the user but is held inside the list. With 20 rows,
        // index 10 gives rows 9 to 11, index 0 gives 0 to 2 and index 19 gives 17 to 19.
        const qint64 windowStart = std::min(std::max<qint64>(userIndex - 1, 0), n - windowSize);
        const qint64 windowEnd = windowStart + windowSize;
        const qint64 top = std::min(n, topRowCount);
        const qint64 target = std::min(n, initialRowCount);
        // Negative when the window lies entirely below the top rows, hence the floor at zero in
        // the next step.
        const qint64 overlap = std::min(windowEnd, top) - windowStart;
        const qint64 distinct = windowSize + top - std::max<qint64>(overlap, 0);
        // Rows shared by the top and the window would leave the page short, so the window grows
        // downward to make up for them. With 20 rows and the user at index 3, the window 2 to 4
        // shares one row with the top three; five are distinct, so one extra row extends it to
        // index 5.
        const qint64 extra = std::max<qint64>(target - distinct, 0);
        // Revealed leading rows extend the top part down to the window at most, and on reaching it
        // the leading gap disappears. With the window at 9 and 6 revealed, 3 + 6 meets it exactly.
        const qint64 topEnd = leading >= windowStart ? windowStart : std::min(top + leading, windowStart);
        const qint64 grown = windowEnd + extra;
        const qint64 shownEnd = trailing >= n ? n : std::min(grown + trailing, n);
        presentation = windowAroundCurrentUser(rows, topEnd, windowStart, shownEnd);
    }

    QuorvaneSocialLeaderboardPage page;
    page.items = presentation.items;
    // An empty board does not count as all zero, and a missing XP value counts as zero.
    page.allRowsHaveZeroXP = n > 0 && std::all_of(rows.cbegin(), rows.cend(), [&](const auto &row) {
        return (isThisWeekKind(kind) ? row.thisWeekXP : row.allTimeXP).value_or(0) == 0;
    });
    // Looks at the full list, so a report from a row hidden in a gap counts too.
    for (const QuorvaneSocialLeaderboardRow &row : rows) {
        if (row.clientUpdatedAt && (!page.latestClientUpdatedAt || *row.clientUpdatedAt > *page.latestClientUpdatedAt))
            page.latestClientUpdatedAt = row.clientUpdatedAt;
    }
    return page;
}

} // namespace

void QuorvaneSocialLeaderboardPaginationState::reset()
{
    revealedLeadingRowCount = 0;
    revealedTrailingRowCount = 0;
    // Without overrides, page() goes back to the server's pages or to a built one.
    pageOverrides.clear();
    generation = QUuid::createUuid();
}

qint64 QuorvaneSocialLeaderboardPaginationState::revealRows(const QuorvaneSocialLeaderboardGap &gap)
{
    // A gap of 14 rows gives a step of 6, one of 4 gives 4, and a negative count gives 0.
    const qint64 step = std::clamp<qint64>(gap.hiddenRowCount, 0, QuorvaneSocialLeaderboardPagination::revealStep);
    qint64 &count = gap.position == QuorvaneSocialLeaderboardGapPosition::Trailing ? revealedTrailingRowCount
                                                                                   : revealedLeadingRowCount;
    // The sum is not limited to the board's size; builtPage() does that when it reads the count.
    count = std::max<qint64>(count, 0) + step;
    return count;
}

bool QuorvaneSocialLeaderboardPaginationState::applyFetchedPage(const QuorvaneSocialLeaderboardPage &shown,
    QuorvaneSocialLeaderboardPageKind kind, const QuorvaneSocialLeaderboardGap &gap,
    const QuorvaneSocialLeaderboardPage &fetched)
{
    // Merging into a copy keeps the stored pages untouched when the gap is not found.
    QuorvaneSocialLeaderboardPage merged = shown;
    if (!merged.replaceGap(gap, fetched))
        return false;
    // The kind may already have a merged page from an earlier gap, which a plain insert would
    // leave in place.
    pageOverrides.insert_or_assign(kind, std::move(merged));
    return true;
}

namespace QuorvaneSocialLeaderboardPagination {

QuorvaneSocialLeaderboardPage page(QuorvaneSocialLeaderboardPageKind kind,
    const std::optional<QuorvaneSocialLeaderboardPages> &pages, const QList<QuorvaneSocialLeaderboardRow> &legacyRows,
    const QString &currentUserID, const QuorvaneSocialLeaderboardPaginationState &state)
{
    // A merged page wins even over newly passed server pages until its override is removed, for
    // example by reset().
    if (const auto override = state.pageOverrides.find(kind); override != state.pageOverrides.end())
        return override->second;
    if (pages)
        return pages->page(kind);
    // Only built pages use the reveal counts and the current user's id.
    return builtPage(kind, legacyRows, currentUserID, state);
}

QuorvaneSocialLeaderboardPresentation windowWithoutCurrentUser(
    const QList<QuorvaneSocialLeaderboardRow> &rows, qint64 shownCount)
{
    const qint64 n = rows.size();
    const qint64 shown = std::clamp<qint64>(shownCount, 0, n);
    QuorvaneSocialLeaderboardPresentation presentation;
    appendRows(presentation, rows, 0, shown);
    // The gap follows the rows yet is marked leading, so revealing it raises the leading count,
    // the one builtPage() reads when the user is not on the board.
    appendGap(presentation, rows, shown, n, QuorvaneSocialLeaderboardGapPosition::Leading);
    return presentation;
}

QuorvaneSocialLeaderboardPresentation windowAroundCurrentUser(
    const QList<QuorvaneSocialLeaderboardRow> &rows, qint64 topEnd, qint64 windowStart, qint64 windowEnd)
{
    const qint64 n = rows.size();
    // The start is clamped first because the other two bounds depend on it: the top part may not
    // pass it and the window may not end before it. This way no row appears twice, even if the
    // given ranges overlap.
    const qint64 start = std::clamp<qint64>(windowStart, 0, n);
    const qint64 top = std::clamp<qint64>(topEnd, 0, start);
    const qint64 end = std::clamp<qint64>(windowEnd, start, n);
    QuorvaneSocialLeaderboardPresentation presentation;
    appendRows(presentation, rows, 0, top);
    appendGap(presentation, rows, top, start, QuorvaneSocialLeaderboardGapPosition::Leading);
    appendRows(presentation, rows, start, end);
    appendGap(presentation, rows, end, n, QuorvaneSocialLeaderboardGapPosition::Trailing);
    return presentation;
}

std::optional<QuorvaneSocialLeaderboardGap> makeGap(const QList<QuorvaneSocialLeaderboardRow> &rows, qint64 start,
    qint64 end, QuorvaneSocialLeaderboardGapPosition position)
{
    if (start < 0 || end > rows.size() || start >= end)
        return std::nullopt;
    // The cursor stays unset, so id() composes one from the fields. On a board ranked 1, 2, 3 and
    // so on, start 3 and end 9 give ranks 4 to 9 and 6 hidden rows.
    return QuorvaneSocialLeaderboardGap {.position = position,
        .firstRank = rows.at(start).rank,
        .lastRank = rows.at(end - 1).rank,
        .hiddenRowCount = end - start};
}

} // namespace QuorvaneSocialLeaderboardPagination

} // namespace quorvane
