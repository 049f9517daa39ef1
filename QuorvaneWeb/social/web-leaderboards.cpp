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

/// Every account of the board with its figures, unranked.
Rows people(WebServiceDatabase &database, const QString &accountID, const QString &weekKey, bool isGlobalBoard)
{
    QStringList members;
    if (!isGlobalBoard) {
        members.append(accountID);
        for (const QuorvaneSocialConnection &connection : WebConnections::active(database, accountID))
            members.append(connection.profile.id);
    }
    auto rows = database.query("SELECT accounts.id, accounts.name, streaks.current_streak, "
                               "CASE WHEN xp_projections.current_week_key = ?1 THEN xp_projections.current_week_xp "
                               "ELSE 0 END, xp_projections.all_time_xp, "
                               "max(coalesce(streaks.client_updated_at, xp_projections.client_updated_at), "
                               "coalesce(xp_projections.client_updated_at, streaks.client_updated_at)) "
                               "FROM accounts LEFT JOIN streaks ON streaks.account_id = accounts.id "
                               "LEFT JOIN xp_projections ON xp_projections.account_id = accounts.id "
                               "WHERE accounts.deleted_at IS NULL ORDER BY accounts.name, accounts.id",
        weekKey);
    Rows found;
    while (rows.step()) {
        if (!isGlobalBoard && !members.contains(rows.text(0)))
            continue;
        found.append(QuorvaneSocialLeaderboardRow {.rank = 0,
            .profile = QuorvaneSocialProfile {.id = rows.text(0), .name = rows.text(1), .image = std::nullopt},
            .currentStreak = rows.optionalInteger(2).value_or(0),
            .sharedStreak = std::nullopt,
            .thisWeekXP = rows.optionalInteger(3).value_or(0),
            .scoredDays = std::nullopt,
            .allTimeXP = rows.optionalInteger(4).value_or(0),
            .clientUpdatedAt = rows.optionalDate(5)});
    }
    return found;
}

/// Highest first; equal figures share the rank of the first of them, and keep the order they came in.
Rows ranked(Rows rows, qint64 (*figure)(const QuorvaneSocialLeaderboardRow &))
{
    std::stable_sort(
        rows.begin(), rows.end(), [figure](const auto &a, const auto &b) { return figure(a) > figure(b); });
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const bool isTied = index > 0 && figure(rows[index]) == figure(rows[index - 1]);
        rows[index].rank = isTied ? rows[index - 1].rank : index + 1;
    }
    return rows;
}

qint64 thisWeekXP(const QuorvaneSocialLeaderboardRow &row)
{
    return row.thisWeekXP.value_or(0);
}

qint64 allTimeXP(const QuorvaneSocialLeaderboardRow &row)
{
    return row.allTimeXP.value_or(0);
}

qint64 currentStreak(const QuorvaneSocialLeaderboardRow &row)
{
    return row.currentStreak;
}

Rows board(WebServiceDatabase &database, const QString &accountID, const QString &weekKey, Kind kind)
{
    return ranked(people(database, accountID, weekKey, isGlobal(kind)), isThisWeek(kind) ? thisWeekXP : allTimeXP);
}

/// A gap over the rows [first, end) of a board, with the cursor that fetches them; nothing for an empty run.
void appendGap(QList<QuorvaneSocialLeaderboardItem> &items, const Rows &rows, qsizetype first, qsizetype end,
    const Cursor &base, QuorvaneSocialLeaderboardGapPosition position)
{
    if (first >= end)
        return;
    Cursor cursor = base;
    cursor.first = first;
    cursor.end = end;
    items.append(QuorvaneSocialLeaderboardGap {.position = position,
        .firstRank = rows[first].rank,
        .lastRank = rows[end - 1].rank,
        .hiddenRowCount = end - first,
        .cursor = cursorText(cursor)});
}

QuorvaneSocialLeaderboardPage pageOf(const Rows &rows, QList<QuorvaneSocialLeaderboardItem> items, Kind kind)
{
    QuorvaneSocialLeaderboardPage page;
    page.items = std::move(items);
    const auto figure = isThisWeek(kind) ? thisWeekXP : allTimeXP;
    page.allRowsHaveZeroXP = !rows.isEmpty()
        && std::all_of(rows.begin(), rows.end(), [figure](const auto &row) { return figure(row) == 0; });
    for (const QuorvaneSocialLeaderboardRow &row : rows) {
        if (row.clientUpdatedAt && (!page.latestClientUpdatedAt || *page.latestClientUpdatedAt < *row.clientUpdatedAt))
            page.latestClientUpdatedAt = row.clientUpdatedAt;
    }
    return page;
}

void appendRows(QList<QuorvaneSocialLeaderboardItem> &items, const Rows &rows, qsizetype first, qsizetype end)
{
    for (qsizetype index = first; index < end; ++index)
        items.append(rows[index]);
}

/// The top rows and the rows around the account, with gaps for the rest.
QuorvaneSocialLeaderboardPage windowed(const Rows &rows, const QString &accountID, const Cursor &base)
{
    const qsizetype count = rows.size();
    const auto mine
        = std::find_if(rows.begin(), rows.end(), [&](const auto &row) { return row.profile.id == accountID; });
    QList<QuorvaneSocialLeaderboardItem> items;
    if (mine == rows.end()) {
        const qsizetype shown = std::min(count, shownRowCount);
        appendRows(items, rows, 0, shown);
        appendGap(items, rows, shown, count, base, QuorvaneSocialLeaderboardGapPosition::Leading);
        return pageOf(rows, std::move(items), base.kind);
    }
    const qsizetype index = mine - rows.begin();
    const qsizetype window = std::min(count, windowRowCount);
    const qsizetype windowStart = std::min(std::max<qsizetype>(index - 1, 0), count - window);
    const qsizetype windowEnd = windowStart + window;
    const qsizetype top = std::min(count, topRowCount);
    const qsizetype overlap = std::min(windowEnd, top) - windowStart;
    const qsizetype extra = std::min(count, shownRowCount) - (window + top - std::max<qsizetype>(overlap, 0));
    const qsizetype topEnd = std::min(top, windowStart);
    const qsizetype shownEnd = std::min(windowEnd + std::max<qsizetype>(extra, 0), count);
    appendRows(items, rows, 0, topEnd);
    appendGap(items, rows, topEnd, windowStart, base, QuorvaneSocialLeaderboardGapPosition::Leading);
    appendRows(items, rows, windowStart, shownEnd);
    appendGap(items, rows, shownEnd, count, base, QuorvaneSocialLeaderboardGapPosition::Trailing);
    return pageOf(rows, std::move(items), base.kind);
}

} // namespace

QuorvaneSocialLeaderboards boards(
    WebServiceDatabase &database, const QString &accountID, const QString &weekKey, bool withPages)
{
    QuorvaneSocialLeaderboards result;
    result.currentStreak = ranked(people(database, accountID, weekKey, false), currentStreak);
    result.thisWeekXP = board(database, accountID, weekKey, Kind::FriendsThisWeekXP);
    result.allTimeXP = board(database, accountID, weekKey, Kind::FriendsAllTimeXP);
    result.globalThisWeekXP = board(database, accountID, weekKey, Kind::GlobalThisWeekXP);
    result.globalAllTimeXP = board(database, accountID, weekKey, Kind::GlobalAllTimeXP);
    result.globalUserCount = result.globalAllTimeXP.size();
    if (withPages) {
        const auto pageFor = [&](Kind kind, const Rows &rows) {
            return windowed(rows, accountID, Cursor {.kind = kind, .weekKey = weekKey});
        };
        result.pages
            = QuorvaneSocialLeaderboardPages {.friendsThisWeekXP = pageFor(Kind::FriendsThisWeekXP, result.thisWeekXP),
                .friendsAllTimeXP = pageFor(Kind::FriendsAllTimeXP, result.allTimeXP),
                .globalThisWeekXP = pageFor(Kind::GlobalThisWeekXP, result.globalThisWeekXP),
                .globalAllTimeXP = pageFor(Kind::GlobalAllTimeXP, result.globalAllTimeXP)};
    }
    return result;
}

QuorvaneSocialLeaderboardPage page(WebServiceDatabase &database, const QString &accountID, const QString &cursorText)
{
    const Cursor cursor = parseCursor(cursorText);
    const Rows rows = board(database, accountID, cursor.weekKey, cursor.kind);
    const qsizetype first = std::min<qsizetype>(cursor.first, rows.size());
    const qsizetype end = std::min<qsizetype>(cursor.end, rows.size());
    const qsizetype shownEnd = std::min(end, first + pageRowLimit);
    QList<QuorvaneSocialLeaderboardItem> items;
    appendRows(items, rows, first, shownEnd);
    appendGap(items, rows, shownEnd, end, cursor, QuorvaneSocialLeaderboardGapPosition::Trailing);
    return pageOf(rows, std::move(items), cursor.kind);
}

} // namespace quorvane::WebLeaderboards
