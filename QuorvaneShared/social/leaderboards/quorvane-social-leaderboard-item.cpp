/*
 * Wraps either a ranked row or a gap in one variant and converts it to and from a tagged JSON
 * object. Callers ask row() or gap() and test for null, and id() and the encoder rely on the same
 * two accessors. The decoder reads the tag first, then only the payload that belongs to it.
 */
#include "quorvane-social-leaderboard-item.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

enum class ItemType { Row, Gap };

} // namespace

template <> struct RawValueTable<ItemType> {
    static constexpr std::array entries {
        std::pair {ItemType::Row, std::u16string_view(u"row")}, std::pair {ItemType::Gap, std::u16string_view(u"gap")}};
};

QuorvaneSocialLeaderboardItem::QuorvaneSocialLeaderboardItem(QuorvaneSocialLeaderboardRow row)
    : m_value(std::move(row))
{
}

QuorvaneSocialLeaderboardItem::QuorvaneSocialLeaderboardItem(QuorvaneSocialLeaderboardGap gap)
    : m_value(std::move(gap))
{
}

const QuorvaneSocialLeaderboardRow *QuorvaneSocialLeaderboardItem::row() const
{
    return std::get_if<QuorvaneSocialLeaderboardRow>(&m_value);
}

const QuorvaneSocialLeaderboardGap *QuorvaneSocialLeaderboardItem::gap() const
{
    return std::get_if<QuorvaneSocialLeaderboardGap>(&m_value);
}

QString QuorvaneSocialLeaderboardItem::id() const
{
    // The prefix marks the id as a row's, so a profile id alone never equals an item id.
    if (const QuorvaneSocialLeaderboardRow *ranked = row())
        return u"row-"_s + ranked->profile.id;
    // The variant has two alternatives, so when row() is null gap() can be dereferenced.
    return gap()->id();
}

void encodeJson(Json &json, const QuorvaneSocialLeaderboardItem &item, DateEncoding coding)
{
    json = Json::object();
    if (const QuorvaneSocialLeaderboardRow *row = item.row()) {
        encode(json, "type", ItemType::Row);
        encode(json, "row", *row, coding);
    } else {
        encode(json, "type", ItemType::Gap);
        encode(json, "gap", *item.gap());
    }
}

void decodeJson(const Json &json, QuorvaneSocialLeaderboardItem &item, DateEncoding coding)
{
    requireObject(json);
    switch (decode<ItemType>(json, "type")) {
    case ItemType::Row:
        // The decoded payload converts implicitly through the matching constructor, which also
        // switches the variant's alternative.
        item = decode<QuorvaneSocialLeaderboardRow>(json, "row", coding);
        return;
    case ItemType::Gap:
        item = decode<QuorvaneSocialLeaderboardGap>(json, "gap");
        return;
    }
}

} // namespace quorvane
