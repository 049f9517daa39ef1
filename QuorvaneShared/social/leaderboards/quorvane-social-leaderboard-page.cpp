/*
 * Holds one board as an ordered mix of rows and gaps, lists either kind, and splices a fetched
 * page into the place of a gap. Decoding takes a predicate that singles out items with an unknown
 * type or gap position. Splicing matches gaps by id and people by profile id, so both must stay
 * stable between showing a gap and merging its rows.
 */
#include "quorvane-social-leaderboard-page.h"

#include "social/leaderboards/quorvane-social-leaderboard-gap.h"
#include "social/quorvane-social-unknown-records.h"

#include <QSet>

namespace quorvane {

namespace {

/// An item whose "type", or whose gap's "position", is text this version does not know.
bool isUnknownLeaderboardItem(const Json &element)
{
    // With no readable type the item does not count as unknown, which leaves it to the regular
    // item decoder.
    const std::optional<QString> type = QuorvaneSocialUnknownRecords::textAt(element, "type");
    if (!type)
        return false;
    if (*type == u"row")
        return false;
    if (*type != u"gap")
        return true;
    const auto gap = element.find("gap");
    // A gap item without its "gap" member is likewise not unknown; only an unrecognised position
    // makes it so.
    return gap != element.end()
        && QuorvaneSocialUnknownRecords::isUnknownText<QuorvaneSocialLeaderboardGapPosition>(*gap, "position");
}

} // namespace

QList<QuorvaneSocialLeaderboardRow> QuorvaneSocialLeaderboardPage::rows() const
{
    QList<QuorvaneSocialLeaderboardRow> rows;
    for (const QuorvaneSocialLeaderboardItem &item : items) {
        if (const QuorvaneSocialLeaderboardRow *row = item.row())
            rows.append(*row);
    }
    return rows;
}

QList<QuorvaneSocialLeaderboardGap> QuorvaneSocialLeaderboardPage::gaps() const
{
    QList<QuorvaneSocialLeaderboardGap> gaps;
    for (const QuorvaneSocialLeaderboardItem &item : items) {
        if (const QuorvaneSocialLeaderboardGap *gap = item.gap())
            gaps.append(*gap);
    }
    return gaps;
}

bool QuorvaneSocialLeaderboardPage::replaceGap(
    const QuorvaneSocialLeaderboardGap &gap, const QuorvaneSocialLeaderboardPage &fetched)
{
    const QString gapID = gap.id();
    // The null test on gap() keeps a row from matching, whatever its id. If several gaps share the
    // id, the first is replaced.
    const auto found = std::find_if(items.cbegin(), items.cend(), [&](const QuorvaneSocialLeaderboardItem &item) {
        return item.gap() && item.id() == gapID;
    });
    if (found == items.cend())
        return false;
    // Rows on both sides of the gap count as shown, since people can move in rank between the two
    // answers.
    QSet<QString> shown;
    for (const QuorvaneSocialLeaderboardRow &row : rows())
        shown.insert(row.profile.id);
    // With A, gap, B shown and B, C, D, C fetched, only C and D are kept, and the page becomes A,
    // C, D, B. A fetched page that adds nothing simply removes the gap.
    QList<QuorvaneSocialLeaderboardItem> kept;
    for (const QuorvaneSocialLeaderboardItem &item : fetched.items) {
        if (const QuorvaneSocialLeaderboardRow *row = item.row()) {
            if (shown.contains(row->profile.id))
                continue;
            shown.insert(row->profile.id);
        }
        kept.append(item);
    }
    // The index is taken before the removal, which invalidates the iterator.
    const qsizetype index = std::distance(items.cbegin(), found);
    items.remove(index);
    for (qsizetype offset = 0; offset < kept.size(); ++offset)
        items.insert(index + offset, kept.at(offset));
    // The fetched page describes only its own slice of the board: a board with XP somewhere keeps saying so, and
    // an older slice must not hide a newer report already shown.
    allRowsHaveZeroXP = allRowsHaveZeroXP && fetched.allRowsHaveZeroXP;
    // A fetched page without a date leaves the shown one as it is.
    if (fetched.latestClientUpdatedAt
        && (!latestClientUpdatedAt || *fetched.latestClientUpdatedAt > *latestClientUpdatedAt))
        latestClientUpdatedAt = fetched.latestClientUpdatedAt;
    return true;
}

void encodeJson(Json &json, const QuorvaneSocialLeaderboardPage &page, DateEncoding coding)
{
    json = Json::object();
    encode(json, "items", page.items, coding);
    encode(json, "allRowsHaveZeroXP", page.allRowsHaveZeroXP);
    encodeOptional(json, "latestClientUpdatedAt", page.latestClientUpdatedAt, coding);
}

void decodeJson(const Json &json, QuorvaneSocialLeaderboardPage &page, DateEncoding coding)
{
    requireObject(json);
    page = QuorvaneSocialLeaderboardPage {
        .items = QuorvaneSocialUnknownRecords::decodeKnown<QuorvaneSocialLeaderboardItem>(json, "items",
            isUnknownLeaderboardItem,
            [coding](const Json &element) { return decodeValue<QuorvaneSocialLeaderboardItem>(element, coding); }),
        .allRowsHaveZeroXP = decode<bool>(json, "allRowsHaveZeroXP"),
        .latestClientUpdatedAt = decodeOptional<Date>(json, "latestClientUpdatedAt", coding)};
}

} // namespace quorvane
