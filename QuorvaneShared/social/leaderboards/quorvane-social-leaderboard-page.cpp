#include "quorvane-social-leaderboard-page.h"

namespace quorvane {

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
    page = QuorvaneSocialLeaderboardPage {.items = decode<QList<QuorvaneSocialLeaderboardItem>>(json, "items", coding),
        .allRowsHaveZeroXP = decode<bool>(json, "allRowsHaveZeroXP"),
        .latestClientUpdatedAt = decodeOptional<Date>(json, "latestClientUpdatedAt", coding)};
}

} // namespace quorvane
