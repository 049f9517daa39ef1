#include "web-leaderboards.h"

#include "social/web-connections.h"
#include "web-api/web-service-refusal.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane::WebLeaderboards {

namespace {

using Kind = QuorvaneSocialLeaderboardPageKind;
using Rows = QList<QuorvaneSocialLeaderboardRow>;

constexpr qsizetype topRowCount = 3;
constexpr qsizetype windowRowCount = 3;
constexpr qsizetype shownRowCount = 6;

/// What a gap's cursor names: a run of one board as it was ranked, by position.
struct Cursor {
    Kind kind = Kind::FriendsThisWeekXP;
    QString weekKey {};
    qint64 first = 0;
    qint64 end = 0;
};

void to_json(Json &json, const Cursor &cursor)
{
    json = Json::object();
    encode(json, "kind", cursor.kind);
    encode(json, "week", cursor.weekKey);
    encode(json, "first", cursor.first);
    encode(json, "end", cursor.end);
}

void from_json(const Json &json, Cursor &cursor)
{
    requireObject(json);
    cursor.kind = decode<Kind>(json, "kind");
    cursor.weekKey = decode<QString>(json, "week");
    cursor.first = decode<qint64>(json, "first");
    cursor.end = decode<qint64>(json, "end");
}

QString cursorText(const Cursor &cursor)
{
    return QString::fromLatin1(QByteArray::fromStdString(dumpJson(Json(cursor)))
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

Cursor parseCursor(const QString &text)
{
    const auto refused = [] { return WebServiceRefusal::invalidRequest(u"cursor is invalid"_s); };
    const auto bytes = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || text.size() > 512)
        throw refused();
    try {
        const Cursor cursor = decodeValue<Cursor>(
            parseJson(std::string_view(bytes.decoded.constData(), static_cast<std::size_t>(bytes.decoded.size()))));
        if (cursor.first < 0 || cursor.end <= cursor.first)
            throw refused();
        return cursor;
    } catch (const DecodingError &) {
        throw refused();
    }
}

bool isGlobal(Kind kind)
{
    return kind == Kind::GlobalThisWeekXP || kind == Kind::GlobalAllTimeXP;
}

bool isThisWeek(Kind kind)
{
    return kind == Kind::FriendsThisWeekXP || kind == Kind::GlobalThisWeekXP;
}

/// The figure a board ranks by, as a column of `boardRows`.
enum class Measure { ThisWeekXP, AllTimeXP, CurrentStreak };

Measure measureOf(Kind kind)
{
    return isThisWeek(kind) ? Measure::ThisWeekXP : Measure::AllTimeXP;
}

/// The board's people with their figures, ranked and placed in SQLite, so that only the rows shown leave the
/// database: equal figures share the rank of the first of them, and are placed by name. ?1 is the week asked
/// about, ?2 the account looking.
std::string rankedBoard(Measure measure, bool isGlobalBoard)
{
    const char *figure = measure == Measure::ThisWeekXP ? "week_xp"
        : measure == Measure::AllTimeXP                 ? "all_time_xp"
                                                        : "current_streak";
    std::string sql = "WITH board AS (SELECT accounts.id AS id, accounts.name AS name, accounts.id = ?2 AS is_mine, "
                      "coalesce(streaks.current_streak, 0) AS current_streak, "
                      "CASE WHEN xp_projections.current_week_key = ?1 THEN xp_projections.current_week_xp "
                      "ELSE 0 END AS week_xp, coalesce(xp_projections.all_time_xp, 0) AS all_time_xp, "
                      "max(coalesce(streaks.client_updated_at, xp_projections.client_updated_at), "
                      "coalesce(xp_projections.client_updated_at, streaks.client_updated_at)) AS updated_at "
                      "FROM ";
    // A friends' board starts from the account's connections, found by index, rather than from every account.
    if (!isGlobalBoard)
        sql += "(SELECT ?2 AS member UNION SELECT CASE WHEN user_a_id = ?2 THEN user_b_id ELSE user_a_id END "
               "FROM connections WHERE (user_a_id = ?2 OR user_b_id = ?2) AND status = 'active') AS members "
               "JOIN accounts ON accounts.id = members.member ";
    else
        sql += "accounts ";
    sql += "LEFT JOIN streaks ON streaks.account_id = accounts.id "
           "LEFT JOIN xp_projections ON xp_projections.account_id = accounts.id WHERE accounts.deleted_at IS NULL";
    sql += std::string("), ranked AS MATERIALIZED (SELECT *, ") + figure + " AS figure, rank() OVER (ORDER BY " + figure
        + " DESC) AS rank, row_number() OVER (ORDER BY " + figure + " DESC, name, id) - 1 AS position FROM board) ";
    return sql;
}

/// What a page needs to know of its whole board.
struct BoardSummary {
    qint64 count = 0;
    /// The looking account's place, from 0, when it is on the board.
    std::optional<qint64> mine {};
    bool hasOnlyZeroFigures = false;
    std::optional<Date> latestClientUpdatedAt {};
};

BoardSummary summaryOf(
    WebServiceDatabase &database, const QString &accountID, const QString &weekKey, Measure measure, bool isGlobal)
{
    auto row = database.query(rankedBoard(measure, isGlobal)
            + "SELECT count(*), max(CASE WHEN is_mine THEN position END), coalesce(max(figure), 0), max(updated_at) "
              "FROM ranked",
        weekKey, accountID);
    BoardSummary summary;
    if (row.step()) {
        summary.count = row.integer(0);
        summary.mine = row.optionalInteger(1);
        summary.hasOnlyZeroFigures = summary.count > 0 && row.integer(2) == 0;
        summary.latestClientUpdatedAt = row.optionalDate(3);
    }
    return summary;
}

constexpr char rowColumns[] = "position, rank, id, name, current_streak, week_xp, all_time_xp, updated_at";

QuorvaneSocialLeaderboardRow rowOf(const WebServiceDatabase::Statement &found)
{
    return QuorvaneSocialLeaderboardRow {.rank = found.integer(1),
        .profile = QuorvaneSocialProfile {.id = found.text(2), .name = found.text(3), .image = std::nullopt},
        .currentStreak = found.integer(4),
        .sharedStreak = std::nullopt,
        .thisWeekXP = found.integer(5),
        .scoredDays = std::nullopt,
        .allTimeXP = found.integer(6),
        .clientUpdatedAt = found.optionalDate(7)};
}

/// A run [first, end) of places on a board, shown as rows or hidden behind a gap.
struct Segment {
    qint64 first = 0;
    qint64 end = 0;
    std::optional<QuorvaneSocialLeaderboardGapPosition> gap {};
};

/// The rows at the places the segments need: every place of a shown run, and the ends of a hidden one.
QMap<qint64, QuorvaneSocialLeaderboardRow> rowsFor(WebServiceDatabase &database, const QString &accountID,
    const QString &weekKey, Measure measure, bool isGlobal, const QList<Segment> &segments)
{
    std::string places;
    for (const Segment &segment : segments) {
        if (segment.first >= segment.end)
            continue;
        const std::string range = segment.gap
            ? "position IN (" + std::to_string(segment.first) + ", " + std::to_string(segment.end - 1) + ")"
            : "position BETWEEN " + std::to_string(segment.first) + " AND " + std::to_string(segment.end - 1);
        places += (places.empty() ? "" : " OR ") + range;
    }
    QMap<qint64, QuorvaneSocialLeaderboardRow> rows;
    if (places.empty())
        return rows;
    auto found = database.query(
        rankedBoard(measure, isGlobal) + "SELECT " + rowColumns + " FROM ranked WHERE " + places + " ORDER BY position",
        weekKey, accountID);
    while (found.step())
        rows.insert(found.integer(0), rowOf(found));
    return rows;
}

/// The top rows and the rows around the account, with gaps for the rest.
QList<Segment> windowOf(const BoardSummary &board)
{
    using Position = QuorvaneSocialLeaderboardGapPosition;
    const qint64 count = board.count;
    if (!board.mine) {
        const qint64 shown = std::min<qint64>(count, shownRowCount);
        return {{0, shown, std::nullopt}, {shown, count, Position::Leading}};
    }
    const qint64 index = *board.mine;
    const qint64 window = std::min<qint64>(count, windowRowCount);
    const qint64 windowStart = std::min(std::max<qint64>(index - 1, 0), count - window);
    const qint64 windowEnd = windowStart + window;
    const qint64 top = std::min<qint64>(count, topRowCount);
    const qint64 overlap = std::min(windowEnd, top) - windowStart;
    const qint64 extra = std::min<qint64>(count, shownRowCount) - (window + top - std::max<qint64>(overlap, 0));
    const qint64 topEnd = std::min(top, windowStart);
    const qint64 shownEnd = std::min(windowEnd + std::max<qint64>(extra, 0), count);
    return {{0, topEnd, std::nullopt}, {topEnd, windowStart, Position::Leading}, {windowStart, shownEnd, std::nullopt},
        {shownEnd, count, Position::Trailing}};
}

struct Shown {
    QuorvaneSocialLeaderboardPage page;
    Rows rows;
};

Shown shownOn(const QMap<qint64, QuorvaneSocialLeaderboardRow> &rows, const Cursor &base, const BoardSummary &board,
    const QList<Segment> &segments)
{
    Shown shown;
    for (const Segment &segment : segments) {
        if (segment.first >= segment.end)
            continue;
        if (!segment.gap) {
            for (qint64 place = segment.first; place < segment.end; ++place) {
                if (rows.contains(place)) {
                    shown.page.items.append(rows[place]);
                    shown.rows.append(rows[place]);
                }
            }
            continue;
        }
        if (!rows.contains(segment.first) || !rows.contains(segment.end - 1))
            continue;
        Cursor cursor = base;
        cursor.first = segment.first;
        cursor.end = segment.end;
        shown.page.items.append(QuorvaneSocialLeaderboardGap {.position = *segment.gap,
            .firstRank = rows[segment.first].rank,
            .lastRank = rows[segment.end - 1].rank,
            .hiddenRowCount = segment.end - segment.first,
            .cursor = cursorText(cursor)});
    }
    shown.page.allRowsHaveZeroXP = board.hasOnlyZeroFigures;
    shown.page.latestClientUpdatedAt = board.latestClientUpdatedAt;
    return shown;
}

/// A friends' board whole: it holds only the account and its connections.
Rows wholeBoard(WebServiceDatabase &database, const QString &accountID, const QString &weekKey, Measure measure)
{
    const BoardSummary board = summaryOf(database, accountID, weekKey, measure, false);
    return rowsFor(database, accountID, weekKey, measure, false, {{0, board.count, std::nullopt}}).values();
}

/// A board's page and its summary in one pass over the board: the rows of the first places, of the places around
/// the account and of the last place are enough for any window.
Shown windowedBoard(
    WebServiceDatabase &database, const QString &accountID, const QString &weekKey, Kind kind, qint64 *count = nullptr)
{
    auto found = database.query(rankedBoard(measureOf(kind), isGlobal(kind)) + "SELECT " + rowColumns
            + ", total, mine, top_figure, latest FROM ranked, (SELECT count(*) AS total, "
              "max(CASE WHEN is_mine THEN position END) AS mine, coalesce(max(figure), 0) AS top_figure, "
              "max(updated_at) AS latest FROM ranked) WHERE position < ?3 OR position = total - 1 OR "
              "(mine IS NOT NULL AND position BETWEEN mine - ?3 AND mine + ?3) ORDER BY position",
        weekKey, accountID, qint64 {shownRowCount + 2});
    BoardSummary board;
    QMap<qint64, QuorvaneSocialLeaderboardRow> rows;
    while (found.step()) {
        rows.insert(found.integer(0), rowOf(found));
        board.count = found.integer(8);
        board.mine = found.optionalInteger(9);
        board.hasOnlyZeroFigures = found.integer(10) == 0;
        board.latestClientUpdatedAt = found.optionalDate(11);
    }
    if (count)
        *count = board.count;
    return shownOn(rows, Cursor {.kind = kind, .weekKey = weekKey}, board, windowOf(board));
}

} // namespace

QuorvaneSocialLeaderboards boards(
    WebServiceDatabase &database, const QString &accountID, const QString &weekKey, bool withPages)
{
    QuorvaneSocialLeaderboards result;
    result.currentStreak = wholeBoard(database, accountID, weekKey, Measure::CurrentStreak);
    result.thisWeekXP = wholeBoard(database, accountID, weekKey, Measure::ThisWeekXP);
    result.allTimeXP = wholeBoard(database, accountID, weekKey, Measure::AllTimeXP);
    // Everyone's boards carry only what their page shows, in the plain lists as well: the top rows and the rows
    // around the account, never every account's name to every account.
    const Shown globalThisWeek = windowedBoard(database, accountID, weekKey, Kind::GlobalThisWeekXP);
    const Shown globalAllTime
        = windowedBoard(database, accountID, weekKey, Kind::GlobalAllTimeXP, &result.globalUserCount);
    result.globalThisWeekXP = globalThisWeek.rows;
    result.globalAllTimeXP = globalAllTime.rows;
    if (withPages) {
        result.pages = QuorvaneSocialLeaderboardPages {
            .friendsThisWeekXP = windowedBoard(database, accountID, weekKey, Kind::FriendsThisWeekXP).page,
            .friendsAllTimeXP = windowedBoard(database, accountID, weekKey, Kind::FriendsAllTimeXP).page,
            .globalThisWeekXP = globalThisWeek.page,
            .globalAllTimeXP = globalAllTime.page};
    }
    return result;
}

QuorvaneSocialLeaderboardPage page(WebServiceDatabase &database, const QString &accountID, const QString &cursorText)
{
    const Cursor cursor = parseCursor(cursorText);
    const BoardSummary board
        = summaryOf(database, accountID, cursor.weekKey, measureOf(cursor.kind), isGlobal(cursor.kind));
    const qint64 first = std::min(cursor.first, board.count);
    const qint64 end = std::min(cursor.end, board.count);
    const qint64 shownEnd = std::min<qint64>(end, first + pageRowLimit);
    const QList<Segment> segments {
        {first, shownEnd, std::nullopt}, {shownEnd, end, QuorvaneSocialLeaderboardGapPosition::Trailing}};
    return shownOn(
        rowsFor(database, accountID, cursor.weekKey, measureOf(cursor.kind), isGlobal(cursor.kind), segments), cursor,
        board, segments)
        .page;
}

} // namespace quorvane::WebLeaderboards
