#pragma once

#include "social/leaderboards/quorvane-social-leaderboard-pages.h"

#include <map>
#include <QUuid>

#include <optional>

namespace quorvane {

/// What the client has done to the boards since the last reset: rows revealed from the gaps of the pages it built
/// itself, and pages merged with fetched rows. Every reset draws a new generation, which invalidates page fetches
/// still running.
struct QuorvaneSocialLeaderboardPaginationState {
    qint64 revealedLeadingRowCount = 0;
    qint64 revealedTrailingRowCount = 0;
    /// Pages that replace the server's page of their kind.
    std::map<QuorvaneSocialLeaderboardPageKind, QuorvaneSocialLeaderboardPage> pageOverrides {};
    QUuid generation = QUuid::createUuid();

    void reset();
    /// Adds up to six rows to the count of the gap's side; the new count.
    qint64 revealRows(const QuorvaneSocialLeaderboardGap &gap);
    /// Merges `fetched` into a copy of `shown` (the page shown for `kind`) in place of `gap` and keeps the result as
    /// the kind's page. False, with nothing changed, when the gap is no longer on the shown page.
    bool applyFetchedPage(const QuorvaneSocialLeaderboardPage &shown, QuorvaneSocialLeaderboardPageKind kind,
        const QuorvaneSocialLeaderboardGap &gap, const QuorvaneSocialLeaderboardPage &fetched);

    friend bool operator==(
        const QuorvaneSocialLeaderboardPaginationState &, const QuorvaneSocialLeaderboardPaginationState &)
        = default;
};

/// The rows a client-built page shows and the gaps it makes, leading before trailing.
struct QuorvaneSocialLeaderboardPresentation {
    QList<QuorvaneSocialLeaderboardItem> items {};
    QList<QuorvaneSocialLeaderboardRow> visibleRows {};
    QList<QuorvaneSocialLeaderboardGap> gaps {};

    friend bool operator==(const QuorvaneSocialLeaderboardPresentation &, const QuorvaneSocialLeaderboardPresentation &)
        = default;
};

/// Choosing the board to show and building one from a plain ranked list: the top rows and a window around the
/// current user, with gaps standing for the ranks in between.
namespace QuorvaneSocialLeaderboardPagination {

/// Rows kept at the top when the current user is on the board.
inline constexpr qint64 topRowCount = 3;
/// Rows of the window around the current user.
inline constexpr qint64 windowRowCount = 3;
/// Rows a client-built page shows before any reveal.
inline constexpr qint64 initialRowCount = 6;
/// Most rows one local reveal adds.
inline constexpr qint64 revealStep = 6;

/// The merged page of the kind, else the server's, else one built from `legacyRows` around `currentUserID`.
[[nodiscard]] QuorvaneSocialLeaderboardPage page(QuorvaneSocialLeaderboardPageKind kind,
    const std::optional<QuorvaneSocialLeaderboardPages> &pages, const QList<QuorvaneSocialLeaderboardRow> &legacyRows,
    const QString &currentUserID, const QuorvaneSocialLeaderboardPaginationState &state);

[[nodiscard]] QuorvaneSocialLeaderboardPresentation windowWithoutCurrentUser(
    const QList<QuorvaneSocialLeaderboardRow> &rows, qint64 shownCount);
/// Rows [0, topEnd), a leading gap up to `windowStart`, rows [windowStart, windowEnd), a trailing gap to the end.
[[nodiscard]] QuorvaneSocialLeaderboardPresentation windowAroundCurrentUser(
    const QList<QuorvaneSocialLeaderboardRow> &rows, qint64 topEnd, qint64 windowStart, qint64 windowEnd);
/// A gap over rows [start, end), ranked by the rows at its ends; none for an empty run.
[[nodiscard]] std::optional<QuorvaneSocialLeaderboardGap> makeGap(const QList<QuorvaneSocialLeaderboardRow> &rows,
    qint64 start, qint64 end, QuorvaneSocialLeaderboardGapPosition position);

} // namespace QuorvaneSocialLeaderboardPagination

} // namespace quorvane
