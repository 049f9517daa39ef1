#include "web-leaderboards.h"

#include "social/web-friends-board.h"
#include "social/web-global-board.h"
#include "web-api/web-service-refusal.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane::WebLeaderboards {

namespace {

using Kind = QuorvaneSocialLeaderboardPageKind;
using Position = QuorvaneSocialLeaderboardGapPosition;
using Rows = WebLeaderboardBoard::Rows;

constexpr qint64 topRowCount = 3;
constexpr qint64 windowRowCount = 3;
constexpr qint64 shownRowCount = 6;

/// What a gap's cursor names: the rows of one board below a row that was shown, up to the next row shown or the
/// board's end, found again by their accounts so that the board need not be counted down to them.
struct Cursor {
    Kind kind = Kind::FriendsThisWeekXP;
    QString weekKey {};
    QString after {};
    std::optional<QString> end {};
};

void to_json(Json &json, const Cursor &cursor)
{
    json = Json::object();
    encode(json, "kind", cursor.kind);
    encode(json, "week", cursor.weekKey);
    encode(json, "after", cursor.after);
    encodeOptional(json, "end", cursor.end);
}

void from_json(const Json &json, Cursor &cursor)
{
    requireObject(json);
    cursor.kind = decode<Kind>(json, "kind");
    cursor.weekKey = decode<QString>(json, "week");
    cursor.after = decode<QString>(json, "after");
    cursor.end = decodeOptional<QString>(json, "end");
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
        if (cursor.after.isEmpty())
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

WebLeaderboardMeasure measureOf(Kind kind)
{
    return kind == Kind::FriendsThisWeekXP || kind == Kind::GlobalThisWeekXP ? WebLeaderboardMeasure::ThisWeekXP
                                                                             : WebLeaderboardMeasure::AllTimeXP;
}

std::unique_ptr<WebLeaderboardBoard> boardOf(
    WebServiceDatabase &database, const QString &accountID, const QString &weekKey, Kind kind)
{
    if (isGlobal(kind))
        return std::make_unique<WebGlobalBoard>(database, measureOf(kind), weekKey);
    return std::make_unique<WebFriendsBoard>(database, accountID, weekKey, measureOf(kind));
}

/// A page's items and the rows among them.
class PageBuilder {
public:
    PageBuilder(WebLeaderboardBoard &board, Cursor base)
        : m_base(std::move(base))
    {
        m_page.allRowsHaveZeroXP = board.hasOnlyZeroFigures();
        m_page.latestClientUpdatedAt = board.latestClientUpdatedAt();
    }

    void addRows(const Rows &rows)
    {
        for (const QuorvaneSocialLeaderboardRow &row : rows)
            m_page.items.append(row);
        m_rows += rows;
    }

    /// A gap over `hiddenRowCount` rows below the shown row `after`, up to the shown row of `endID` (the board's
    /// end when absent).
    void addGap(Position position, const QuorvaneSocialLeaderboardRow &after, qint64 firstRank, qint64 lastRank,
        std::optional<QString> endID, qint64 hiddenRowCount)
    {
        Cursor cursor = m_base;
        cursor.after = after.profile.id;
        cursor.end = std::move(endID);
        m_page.items.append(QuorvaneSocialLeaderboardGap {.position = position,
            .firstRank = firstRank,
            .lastRank = lastRank,
            .hiddenRowCount = hiddenRowCount,
            .cursor = cursorText(cursor)});
    }

    [[nodiscard]] const QuorvaneSocialLeaderboardPage &page() const { return m_page; }
    [[nodiscard]] const Rows &rows() const { return m_rows; }

private:
    Cursor m_base;
    QuorvaneSocialLeaderboardPage m_page {};
    Rows m_rows {};
};

/// The top rows and the rows around the account, with gaps for the rest. Rows are read by their places relative to
/// the account's own row, and each gap's first hidden row with the rows next to it, so only what is shown is read.
PageBuilder windowOf(WebLeaderboardBoard &board, const QString &accountID, const Cursor &base)
{
    PageBuilder builder(board, base);
    const qint64 count = board.count();
    const std::optional<WebLeaderboardBoard::Anchor> mine = board.find(accountID);
    if (!mine) {
        const qint64 shown = std::min(count, shownRowCount);
        const Rows rows = board.first(shown + 1);
        builder.addRows(rows.mid(0, shown));
        if (rows.size() > shown && shown > 0)
            builder.addGap(Position::Leading, rows[shown - 1], rows[shown].rank, board.rankBefore(std::nullopt),
                std::nullopt, count - shown);
        return builder;
    }

    const qint64 place = mine->place;
    const qint64 window = std::min(count, windowRowCount);
    const qint64 windowStart = std::min(std::max<qint64>(place - 1, 0), count - window);
    const qint64 windowEnd = windowStart + window;
    const qint64 top = std::min(count, topRowCount);
    const qint64 overlap = std::min(windowEnd, top) - windowStart;
    const qint64 extra = std::min(count, shownRowCount) - (window + top - std::max<qint64>(overlap, 0));
    const qint64 topEnd = std::min(top, windowStart);
    const qint64 shownEnd = std::min(windowEnd + std::max<qint64>(extra, 0), count);
    const bool hasLeadingGap = windowStart > topEnd;
    const bool hasTrailingGap = shownEnd < count;

    const Rows topRows = board.first(topEnd + (hasLeadingGap ? 1 : 0));
    const Rows above = board.before(*mine, place - windowStart + (hasLeadingGap ? 1 : 0));
    const Rows below = board.after(*mine, shownEnd - place - 1 + (hasTrailingGap ? 1 : 0));
    const Rows windowRows = above.mid(hasLeadingGap ? 1 : 0) + Rows {mine->row} + below.mid(0, shownEnd - place - 1);

    builder.addRows(topRows.mid(0, topEnd));
    // The row above the window ends the leading gap.
    if (hasLeadingGap && topRows.size() > topEnd && topEnd > 0 && !above.isEmpty())
        builder.addGap(Position::Leading, topRows[topEnd - 1], topRows[topEnd].rank, above.front().rank,
            windowRows.front().profile.id, windowStart - topEnd);
    builder.addRows(windowRows);
    if (hasTrailingGap && below.size() > shownEnd - place - 1)
        builder.addGap(Position::Trailing, windowRows.back(), below.back().rank, board.rankBefore(std::nullopt),
            std::nullopt, count - shownEnd);
    return builder;
}

} // namespace

QuorvaneSocialLeaderboards boards(
    WebServiceDatabase &database, const QString &accountID, const QString &weekKey, bool withPages)
{
    WebFriendsBoard friendsThisWeek(database, accountID, weekKey, WebLeaderboardMeasure::ThisWeekXP);
    WebFriendsBoard friendsAllTime(database, accountID, weekKey, WebLeaderboardMeasure::AllTimeXP);
    WebGlobalBoard globalThisWeek(database, WebLeaderboardMeasure::ThisWeekXP, weekKey);
    WebGlobalBoard globalAllTime(database, WebLeaderboardMeasure::AllTimeXP, weekKey);
    const PageBuilder globalThisWeekPage
        = windowOf(globalThisWeek, accountID, Cursor {.kind = Kind::GlobalThisWeekXP, .weekKey = weekKey});
    const PageBuilder globalAllTimePage
        = windowOf(globalAllTime, accountID, Cursor {.kind = Kind::GlobalAllTimeXP, .weekKey = weekKey});

    QuorvaneSocialLeaderboards result;
    result.currentStreak = WebFriendsBoard(database, accountID, weekKey, WebLeaderboardMeasure::CurrentStreak).rows();
    result.thisWeekXP = friendsThisWeek.rows();
    result.allTimeXP = friendsAllTime.rows();
    // Everyone's boards carry only what their page shows, in the plain lists as well: the top rows and the rows
    // around the account, never every account's name to every account.
    result.globalThisWeekXP = globalThisWeekPage.rows();
    result.globalAllTimeXP = globalAllTimePage.rows();
    result.globalUserCount = globalAllTime.count();
    if (withPages) {
        result.pages = QuorvaneSocialLeaderboardPages {.friendsThisWeekXP
            = windowOf(friendsThisWeek, accountID, Cursor {.kind = Kind::FriendsThisWeekXP, .weekKey = weekKey}).page(),
            .friendsAllTimeXP
            = windowOf(friendsAllTime, accountID, Cursor {.kind = Kind::FriendsAllTimeXP, .weekKey = weekKey}).page(),
            .globalThisWeekXP = globalThisWeekPage.page(),
            .globalAllTimeXP = globalAllTimePage.page()};
    }
    return result;
}

QuorvaneSocialLeaderboardPage page(WebServiceDatabase &database, const QString &accountID, const QString &cursorText)
{
    const Cursor cursor = parseCursor(cursorText);
    const std::unique_ptr<WebLeaderboardBoard> board = boardOf(database, accountID, cursor.weekKey, cursor.kind);
    PageBuilder builder(*board, cursor);
    // A row that has left the board since leaves nothing to show after it; one that ended the run extends it to
    // the board's end.
    const std::optional<WebLeaderboardBoard::Anchor> after = board->find(cursor.after);
    if (!after)
        return builder.page();
    const std::optional<WebLeaderboardBoard::Anchor> end = cursor.end ? board->find(*cursor.end) : std::nullopt;
    const qint64 hidden = std::max<qint64>((end ? end->place : board->count()) - after->place - 1, 0);
    const qint64 shown = std::min(hidden, pageRowLimit);
    const Rows rows = board->after(*after, shown + (hidden > shown ? 1 : 0));
    builder.addRows(rows.mid(0, shown));
    if (hidden > shown && rows.size() > shown && shown > 0)
        builder.addGap(
            Position::Trailing, rows[shown - 1], rows[shown].rank, board->rankBefore(end), cursor.end, hidden - shown);
    return builder.page();
}

QList<std::string> statements()
{
    return WebFriendsBoard::statements() + WebGlobalBoard::statements();
}

} // namespace quorvane::WebLeaderboards
