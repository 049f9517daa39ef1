/*
 * Reads the XP board of all accounts as two stretches laid end to end: accounts with a figure
 * above 0, by figure, name and id, then the others by name and id. `Queries` holds the SQL for
 * each measure, and reads continue from an anchor's figure, name and id instead of skipping rows
 * by offset. A read that runs out of one stretch takes the remainder from the other. Counts and
 * ranks are kept in the board once found, so a board must not outlive the transaction whose data
 * it describes.
 */
#include "web-global-board.h"

#include <algorithm>

namespace quorvane {

namespace {

// Parameters of every statement: ?1 the week asked about, ?2 ?3 ?4 the figure, name and id of the row a read
// starts from, ?5 how many rows to read.
constexpr char rowColumns[]
    = "accounts.id, accounts.name, coalesce(streaks.current_streak, 0), "
      "CASE WHEN xp_projections.current_week_key = ?1 THEN xp_projections.current_week_xp ELSE 0 END, "
      "coalesce(xp_projections.all_time_xp, 0), "
      "max(coalesce(streaks.client_updated_at, xp_projections.client_updated_at), "
      "coalesce(xp_projections.client_updated_at, streaks.client_updated_at))";

// The account's XP and streak beside it, for rows found among the accounts.
constexpr char figuresOfAccounts[] = " LEFT JOIN xp_projections ON xp_projections.account_id = accounts.id"
                                     " LEFT JOIN streaks ON streaks.account_id = accounts.id";

} // namespace

/// The statements of one global board. Accounts with XP are read from the index of their figure, which CROSS JOIN
/// keeps SQLite reading first rather than the accounts; accounts without XP from the index of the names in use. XP
/// and streaks are removed with their account, so every row of theirs belongs to an account in use.
struct WebGlobalBoard::Queries {
    explicit Queries(WebLeaderboardMeasure measure)
    {
        const bool isThisWeek = measure == WebLeaderboardMeasure::ThisWeekXP;
        const std::string figure = isThisWeek ? "xp_projections.current_week_xp" : "xp_projections.all_time_xp";
        // XP stored for another week fails this test, so such an account belongs to the stretch
        // without a figure.
        const std::string hasFigure = isThisWeek
            ? "(xp_projections.current_week_key = ?1 AND xp_projections.current_week_xp > 0)"
            : "(xp_projections.all_time_xp > 0)";
        const std::string withFigure
            = "FROM xp_projections CROSS JOIN accounts ON accounts.id = xp_projections.account_id WHERE " + hasFigure;
        // An account without an XP row makes the test NULL, and NOT NULL is still NULL, which
        // would drop the account from both stretches. The coalesce turns it into 0 and keeps the
        // account here.
        const std::string withoutFigure = std::string("FROM accounts") + figuresOfAccounts
            + " WHERE accounts.deleted_at IS NULL AND NOT coalesce(" + hasFigure + ", 0)";
        const std::string withFigureRows = std::string("SELECT ") + rowColumns + ", " + figure
            + " FROM xp_projections CROSS JOIN accounts ON accounts.id = xp_projections.account_id"
              " LEFT JOIN streaks ON streaks.account_id = accounts.id WHERE "
            + hasFigure;
        const std::string withoutFigureRows = std::string("SELECT ") + rowColumns + ", 0 " + withoutFigure;
        // The first bound follows from the OR but gives SQLite a plain range on the figure to seek
        // by. Below an anchor of 50 named Bo come 50 Cy and 40 Al, but not 50 Al.
        const std::string below
            = " AND " + figure + " <= ?2 AND (" + figure + " < ?2 OR (accounts.name, accounts.id) > (?3, ?4))";
        const std::string above
            = " AND " + figure + " >= ?2 AND (" + figure + " > ?2 OR (accounts.name, accounts.id) < (?3, ?4))";
        const std::string downwards = " ORDER BY " + figure + " DESC, accounts.name, accounts.id LIMIT ?5";
        // Every sort key is turned round, so that LIMIT keeps the rows nearest the anchor and not
        // those at the top of the board. Callers put the rows back in board order.
        const std::string upwards = " ORDER BY " + figure + ", accounts.name DESC, accounts.id DESC LIMIT ?5";

        // Must be set before `countAbove`, which extends its text.
        countWithFigure = "SELECT count(*) FROM xp_projections WHERE " + hasFigure;
        countAbove = countWithFigure + " AND " + figure + " > ?2";
        countTiedBefore
            = "SELECT count(*) " + withFigure + " AND " + figure + " = ?2 AND (accounts.name, accounts.id) < (?3, ?4)";
        countWithoutFigureBefore = "SELECT count(*) " + withoutFigure + " AND (accounts.name, accounts.id) < (?3, ?4)";
        // Column 6 is the stored figure and column 7 tells whether it counts for this board;
        // `find` needs both.
        rowOfAccount = std::string("SELECT ") + rowColumns + ", coalesce(" + figure + ", 0), coalesce(" + hasFigure
            + ", 0) FROM accounts" + figuresOfAccounts + " WHERE accounts.id = ?4 AND accounts.deleted_at IS NULL";
        withFigureFromTop = withFigureRows + downwards;
        withFigureAfter = withFigureRows + below + downwards;
        withFigureBefore = withFigureRows + above + upwards;
        withFigureFromBottom = withFigureRows + upwards;
        withoutFigureFromTop = withoutFigureRows + " ORDER BY accounts.name, accounts.id LIMIT ?5";
        withoutFigureAfter = withoutFigureRows
            + " AND (accounts.name, accounts.id) > (?3, ?4) ORDER BY accounts.name, accounts.id LIMIT ?5";
        withoutFigureBefore = withoutFigureRows
            + " AND (accounts.name, accounts.id) < (?3, ?4) ORDER BY accounts.name DESC, accounts.id DESC LIMIT ?5";
    }

    // A statement added to the struct must be listed here too, or `statements` leaves it out.
    [[nodiscard]] QList<std::string> all() const
    {
        return {count, latest, countWithFigure, countAbove, countTiedBefore, countWithoutFigureBefore, rowOfAccount,
            withFigureFromTop, withFigureAfter, withFigureBefore, withFigureFromBottom, withoutFigureFromTop,
            withoutFigureAfter, withoutFigureBefore};
    }

    std::string count = "SELECT count(*) FROM accounts WHERE deleted_at IS NULL";
    // Every account in use is on the board, and only accounts in use have XP or a streak.
    std::string latest = "SELECT max(coalesce(streak, xp), coalesce(xp, streak)) FROM "
                         "(SELECT (SELECT max(client_updated_at) FROM streaks) AS streak, "
                         "(SELECT max(client_updated_at) FROM xp_projections) AS xp)";
    std::string countWithFigure;
    std::string countAbove;
    std::string countTiedBefore;
    std::string countWithoutFigureBefore;
    std::string rowOfAccount;
    std::string withFigureFromTop;
    std::string withFigureAfter;
    std::string withFigureBefore;
    std::string withFigureFromBottom;
    std::string withoutFigureFromTop;
    std::string withoutFigureAfter;
    std::string withoutFigureBefore;
};

namespace {

// Both sets are built once, on first use, and live until the program ends, so boards can hold a
// reference to them. Any measure other than `ThisWeekXP` gets the all-time set.
const WebGlobalBoard::Queries &queriesOf(WebLeaderboardMeasure measure)
{
    static const WebGlobalBoard::Queries thisWeek(WebLeaderboardMeasure::ThisWeekXP);
    static const WebGlobalBoard::Queries allTime(WebLeaderboardMeasure::AllTimeXP);
    return measure == WebLeaderboardMeasure::ThisWeekXP ? thisWeek : allTime;
}

WebLeaderboardBoard::Rows reversed(WebLeaderboardBoard::Rows rows)
{
    std::reverse(rows.begin(), rows.end());
    return rows;
}

/// A run read upwards, nearest row first, in board order.
WebGlobalBoard::Run upwards(WebGlobalBoard::Run run)
{
    // Both lists are turned together, since `ranked` pairs rows and figures by index.
    std::reverse(run.rows.begin(), run.rows.end());
    std::reverse(run.figures.begin(), run.figures.end());
    return run;
}

} // namespace

WebGlobalBoard::WebGlobalBoard(WebServiceDatabase &database, WebLeaderboardMeasure measure, QString weekKey)
    : m_database(database)
    , m_queries(queriesOf(measure))
    , m_weekKey(std::move(weekKey))
{
}

QList<std::string> WebGlobalBoard::statements()
{
    return queriesOf(WebLeaderboardMeasure::ThisWeekXP).all() + queriesOf(WebLeaderboardMeasure::AllTimeXP).all();
}

qint64 WebGlobalBoard::count()
{
    if (!m_count)
        m_count = number(m_queries.count, nullptr);
    return *m_count;
}

// This count is also the place of the first account without a figure, and one more is the rank all
// of those share: with 10 accounts on XP, place 10 and rank 11.
qint64 WebGlobalBoard::countWithFigure()
{
    if (!m_countWithFigure)
        m_countWithFigure = number(m_queries.countWithFigure, nullptr);
    return *m_countWithFigure;
}

// One more than the number of accounts with a higher figure: among 50, 30, 30 the figure 30 has
// rank 2. `ranked` fills the same cache, so a figure it has already met costs no query.
qint64 WebGlobalBoard::rankOf(qint64 figure)
{
    const auto found = m_ranks.constFind(figure);
    if (found != m_ranks.constEnd())
        return *found;
    // `countAbove` uses nothing of the anchor but its figure, so the row can stay empty.
    Anchor above;
    above.figure = figure;
    const qint64 rank = 1 + number(m_queries.countAbove, &above);
    m_ranks.insert(figure, rank);
    return rank;
}

// The rank less one counts the rows with higher figures, and the tied rows placed earlier are
// added. In 50 Al, 30 Ann, 30 Bob, Bob is at 2 - 1 + 1 = 2. Without a figure, the whole first
// stretch comes before the earlier names.
qint64 WebGlobalBoard::placeOf(const Anchor &anchor)
{
    return anchor.figure ? rankOf(*anchor.figure) - 1 + number(m_queries.countTiedBefore, &anchor)
                         : countWithFigure() + number(m_queries.countWithoutFigureBefore, &anchor);
}

std::optional<WebGlobalBoard::Anchor> WebGlobalBoard::find(const QString &accountID)
{
    auto found = m_database.prepare(m_queries.rowOfAccount);
    found.bind(1, m_weekKey).bind(4, accountID);
    if (!found.step())
        return std::nullopt;
    Anchor anchor;
    anchor.row = rowOf(found);
    // Column 7 decides, not the figure: 40 XP left from another week gives 40 in column 6 but 0 in
    // column 7.
    if (found.integer(7) != 0)
        anchor.figure = found.integer(6);
    anchor.row.rank = anchor.figure ? rankOf(*anchor.figure) : countWithFigure() + 1;
    // Comes last because `placeOf` needs the anchor's figure, name and id.
    anchor.place = placeOf(anchor);
    return anchor;
}

WebGlobalBoard::Rows WebGlobalBoard::first(qint64 rowCount)
{
    // Fewer rows than asked for means the first stretch is used up, and the names fill the rest.
    // When it fills the request, the remainder is 0 and no second query runs.
    const Rows rows = ranked(readWithFigure(m_queries.withFigureFromTop, nullptr, rowCount), 0, std::nullopt);
    return rows + readWithoutFigure(m_queries.withoutFigureFromTop, nullptr, rowCount - rows.size());
}

WebGlobalBoard::Rows WebGlobalBoard::after(const Anchor &anchor, qint64 rowCount)
{
    if (!anchor.figure)
        return readWithoutFigure(m_queries.withoutFigureAfter, &anchor, rowCount);
    // Passing the anchor's figure lets the first row below it rank by its place when its figure
    // differs, without a count.
    const Rows rows
        = ranked(readWithFigure(m_queries.withFigureAfter, &anchor, rowCount), anchor.place + 1, anchor.figure);
    return rows + readWithoutFigure(m_queries.withoutFigureFromTop, nullptr, rowCount - rows.size());
}

WebGlobalBoard::Rows WebGlobalBoard::before(const Anchor &anchor, qint64 rowCount)
{
    if (anchor.figure) {
        Run above = upwards(readWithFigure(m_queries.withFigureBefore, &anchor, rowCount));
        // The run ends right above the anchor: three rows above place 9 start at place 6.
        const qint64 firstPlace = anchor.place - above.rows.size();
        return ranked(std::move(above), firstPlace, std::nullopt);
    }
    // The nearest rows above are others without a figure; only what they leave of `rowCount` comes
    // from the bottom of the first stretch.
    const Rows withoutFigure = reversed(readWithoutFigure(m_queries.withoutFigureBefore, &anchor, rowCount));
    Run withFigure = upwards(readWithFigure(m_queries.withFigureFromBottom, nullptr, rowCount - withoutFigure.size()));
    // That stretch ends at its count, so with 10 accounts on XP and two rows read, the run starts
    // at place 8.
    const qint64 firstPlace = countWithFigure() - withFigure.rows.size();
    return ranked(std::move(withFigure), firstPlace, std::nullopt) + withoutFigure;
}

qint64 WebGlobalBoard::rankBefore(const std::optional<Anchor> &end)
{
    if (end && end->figure) {
        const Rows above = ranked(readWithFigure(m_queries.withFigureBefore, &*end, 1), end->place - 1, std::nullopt);
        // Nothing lies above the top row, so its own rank is given.
        return above.isEmpty() ? end->row.rank : above.front().rank;
    }
    // Rows without XP share one rank, so only the last row with XP needs reading.
    const qint64 endPlace = end ? end->place : count();
    // The comparison is strict because the row wanted is the one above `endPlace`. With 10
    // accounts on XP, an end at place 10 follows the last of them at place 9, while an end at 11
    // follows a row without XP.
    if (endPlace > countWithFigure())
        return countWithFigure() + 1;
    const Rows last
        = ranked(readWithFigure(m_queries.withFigureFromBottom, nullptr, 1), countWithFigure() - 1, std::nullopt);
    // Empty only when nobody has a figure, and then rank 1 is the shared one.
    return last.isEmpty() ? 1 : last.front().rank;
}

bool WebGlobalBoard::hasOnlyZeroFigures()
{
    return count() > 0 && countWithFigure() == 0;
}

std::optional<Date> WebGlobalBoard::latestClientUpdatedAt()
{
    auto latest = m_database.prepare(m_queries.latest);
    // An aggregate without GROUP BY gives one row even over empty tables, with NULL for the
    // missing date.
    return latest.step() ? latest.optionalDate(0) : std::nullopt;
}

WebGlobalBoard::Statement WebGlobalBoard::readFrom(const std::string &sql, const Anchor *anchor, qint64 rowCount)
{
    auto found = m_database.prepare(sql);
    // Every statement read through here must contain ?5. Without an anchor, ?2 to ?4 stay unbound,
    // so only the statements that start from the top or bottom may be passed then.
    found.bind(1, m_weekKey).bind(5, rowCount);
    if (anchor)
        found.bind(2, anchor->figure.value_or(0)).bind(3, anchor->row.profile.name).bind(4, anchor->row.profile.id);
    return found;
}

WebGlobalBoard::Run WebGlobalBoard::readWithFigure(const std::string &sql, const Anchor *anchor, qint64 rowCount)
{
    Run run;
    // Callers pass what is left of a count. SQLite takes a negative LIMIT as no limit at all, so
    // anything below 1 must stop here or the whole stretch would be read.
    if (rowCount <= 0)
        return run;
    auto found = readFrom(sql, anchor, rowCount);
    while (found.step()) {
        run.rows.append(rowOf(found));
        run.figures.append(found.integer(6));
    }
    return run;
}

WebGlobalBoard::Rows WebGlobalBoard::readWithoutFigure(const std::string &sql, const Anchor *anchor, qint64 rowCount)
{
    Rows rows;
    if (rowCount <= 0)
        return rows;
    auto found = readFrom(sql, anchor, rowCount);
    while (found.step()) {
        QuorvaneSocialLeaderboardRow row = rowOf(found);
        // The shared rank comes from the cached count, so the loop queries for it at most once.
        row.rank = countWithFigure() + 1;
        rows.append(std::move(row));
    }
    return rows;
}

WebGlobalBoard::Rows WebGlobalBoard::ranked(Run run, qint64 firstPlace, std::optional<qint64> figureAbove)
{
    // The first row of a figure ranks by its place; only a run that starts amid equal figures needs counting.
    for (qsizetype index = 0; index < run.rows.size(); ++index) {
        const qint64 figure = run.figures[index];
        // The first row of a run is known to open its figure only at the top of the board or below
        // a different figure. Figures 30, 30, 20 from place 4 below a 50 get ranks 5, 5, 7; if the
        // figure above is 30 or unknown, `rankOf` counts instead.
        const bool isFirstOfFigure = index > 0 ? run.figures[index - 1] != figure
                                               : firstPlace + index == 0 || (figureAbove && *figureAbove != figure);
        if (isFirstOfFigure) {
            run.rows[index].rank = firstPlace + index + 1;
            // Kept so that a later `rankOf` for this figure needs no query.
            m_ranks.insert(figure, run.rows[index].rank);
        } else {
            run.rows[index].rank = index > 0 ? run.rows[index - 1].rank : rankOf(figure);
        }
    }
    return run.rows;
}

qint64 WebGlobalBoard::number(const std::string &sql, const Anchor *anchor)
{
    auto found = m_database.prepare(sql);
    // Each count uses only some of the parameters.
    const int parameters = found.parameterCount();
    // SQLite reports the highest parameter number, and binding beyond it is an error. The all-time
    // `countWithFigure` has none and skips the week; `countAbove` stops at 2 and takes the figure
    // but no name or id.
    if (parameters >= 1)
        found.bind(1, m_weekKey);
    if (anchor && parameters >= 2)
        found.bind(2, anchor->figure.value_or(0));
    if (anchor && parameters >= 4)
        found.bind(3, anchor->row.profile.name).bind(4, anchor->row.profile.id);
    return found.step() ? found.integer(0) : 0;
}

} // namespace quorvane
