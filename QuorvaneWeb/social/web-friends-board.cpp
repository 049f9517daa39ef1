/*
 * Ranks one account and its active connections with a single SQL statement in the constructor,
 * which fills two lists in step: the rows and the figure each ranks by. The other members read
 * only those lists, so a board shows the data as it stood when it was built. A place is an index
 * into both lists, and an anchor from `find` is meant for the board that gave it.
 */
#include "web-friends-board.h"

#include <algorithm>

namespace quorvane {

namespace {

constexpr WebLeaderboardMeasure measures[]
    = {WebLeaderboardMeasure::ThisWeekXP, WebLeaderboardMeasure::AllTimeXP, WebLeaderboardMeasure::CurrentStreak};

/// The account and its active connections with their figures, ranked in SQLite: equal figures share the rank of the
/// first of them, and are placed by name. ?1 is the week asked about, ?2 the account.
std::string rankedBoard(WebLeaderboardMeasure measure)
{
    // The name is spliced into the SQL because a bound parameter cannot stand for a column.
    // Whatever is not one of the two XP measures ranks by streak.
    const char *figure = measure == WebLeaderboardMeasure::ThisWeekXP ? "week_xp"
        : measure == WebLeaderboardMeasure::AllTimeXP                 ? "all_time_xp"
                                                                      : "current_streak";
    // SQLite's two-argument max gives NULL when either side is NULL, so each date falls back to
    // the other: a streak without XP still shows its own date. XP stored for another week counts
    // as 0. Figures 50, 30, 30, 10 get ranks 1, 2, 2, 4.
    return std::string(
               "WITH board AS (SELECT accounts.id AS id, accounts.name AS name, "
               "coalesce(streaks.current_streak, 0) AS current_streak, "
               "CASE WHEN xp_projections.current_week_key = ?1 THEN xp_projections.current_week_xp "
               "ELSE 0 END AS week_xp, coalesce(xp_projections.all_time_xp, 0) AS all_time_xp, "
               "max(coalesce(streaks.client_updated_at, xp_projections.client_updated_at), "
               "coalesce(xp_projections.client_updated_at, streaks.client_updated_at)) AS updated_at "
               "FROM (SELECT ?2 AS member UNION SELECT CASE WHEN user_a_id = ?2 THEN user_b_id ELSE user_a_id END "
               "FROM connections WHERE (user_a_id = ?2 OR user_b_id = ?2) AND status = 'active') AS members "
               "JOIN accounts ON accounts.id = members.member "
               "LEFT JOIN streaks ON streaks.account_id = accounts.id "
               "LEFT JOIN xp_projections ON xp_projections.account_id = accounts.id WHERE accounts.deleted_at IS NULL) "
               "SELECT id, name, current_streak, week_xp, all_time_xp, updated_at, ")
        + figure + ", rank() OVER (ORDER BY " + figure + " DESC) FROM board ORDER BY " + figure + " DESC, name, id";
}

} // namespace

WebFriendsBoard::WebFriendsBoard(
    WebServiceDatabase &database, const QString &accountID, const QString &weekKey, WebLeaderboardMeasure measure)
{
    auto found = database.query(rankedBoard(measure), weekKey, accountID);
    while (found.step()) {
        QuorvaneSocialLeaderboardRow row = rowOf(found);
        // `rowOf` leaves the rank at 0; columns 6 and 7 hold the figure and its rank.
        row.rank = found.integer(7);
        m_rows.append(std::move(row));
        m_figures.append(found.integer(6));
    }
}

QList<std::string> WebFriendsBoard::statements()
{
    QList<std::string> statements;
    for (const WebLeaderboardMeasure measure : measures)
        statements.append(rankedBoard(measure));
    return statements;
}

qint64 WebFriendsBoard::count()
{
    return m_rows.size();
}

std::optional<WebFriendsBoard::Anchor> WebFriendsBoard::find(const QString &accountID)
{
    for (qsizetype place = 0; place < m_rows.size(); ++place) {
        // A figure of 0 becomes an absent one, as `Anchor` requires.
        if (m_rows[place].profile.id == accountID)
            return Anchor {.row = m_rows[place],
                .place = place,
                .figure = m_figures[place] == 0 ? std::nullopt : std::optional(m_figures[place])};
    }
    return std::nullopt;
}

WebFriendsBoard::Rows WebFriendsBoard::first(qint64 rowCount)
{
    // The clamp matters because `mid` takes a negative length as everything to the end.
    return m_rows.mid(0, std::max<qint64>(rowCount, 0));
}

WebFriendsBoard::Rows WebFriendsBoard::after(const Anchor &anchor, qint64 rowCount)
{
    return m_rows.mid(anchor.place + 1, std::max<qint64>(rowCount, 0));
}

WebFriendsBoard::Rows WebFriendsBoard::before(const Anchor &anchor, qint64 rowCount)
{
    // Near the top there are fewer rows than asked for: place 2 with a count of 5 starts at 0 and
    // gives two rows.
    const qint64 start = std::max<qint64>(anchor.place - std::max<qint64>(rowCount, 0), 0);
    return m_rows.mid(start, anchor.place - start);
}

qint64 WebFriendsBoard::rankBefore(const std::optional<Anchor> &end)
{
    // Place -1, for an empty board or an `end` in the top row, falls through to rank 1.
    const qint64 place = (end ? end->place : count()) - 1;
    return place >= 0 && place < m_rows.size() ? m_rows[place].rank : 1;
}

bool WebFriendsBoard::hasOnlyZeroFigures()
{
    // `all_of` is true for an empty list, so emptiness is ruled out first.
    return !m_figures.isEmpty()
        && std::all_of(m_figures.cbegin(), m_figures.cend(), [](qint64 figure) { return figure == 0; });
}

std::optional<Date> WebFriendsBoard::latestClientUpdatedAt()
{
    std::optional<Date> latest;
    for (const QuorvaneSocialLeaderboardRow &row : m_rows) {
        if (row.clientUpdatedAt && (!latest || *latest < *row.clientUpdatedAt))
            latest = row.clientUpdatedAt;
    }
    return latest;
}

} // namespace quorvane
