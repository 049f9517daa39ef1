#pragma once

#include "social/web-leaderboard-board.h"
#include "web-api/web-service-database.h"

#include <string>

namespace quorvane {

/// A board of the account and its active connections. It is small, so it is ranked whole in one statement that
/// starts from the account's connections and read into memory.
class WebFriendsBoard final : public WebLeaderboardBoard {
public:
    /// Only inside one of the database's transactions.
    WebFriendsBoard(
        WebServiceDatabase &database, const QString &accountID, const QString &weekKey, WebLeaderboardMeasure measure);

    [[nodiscard]] const Rows &rows() const { return m_rows; }

    [[nodiscard]] qint64 count() override;
    [[nodiscard]] std::optional<Anchor> find(const QString &accountID) override;
    [[nodiscard]] Rows first(qint64 rowCount) override;
    [[nodiscard]] Rows after(const Anchor &anchor, qint64 rowCount) override;
    [[nodiscard]] Rows before(const Anchor &anchor, qint64 rowCount) override;
    [[nodiscard]] qint64 rankBefore(const std::optional<Anchor> &end) override;
    [[nodiscard]] bool hasOnlyZeroFigures() override;
    [[nodiscard]] std::optional<Date> latestClientUpdatedAt() override;

    /// Every statement the friends' boards run, so that their query plans can be checked.
    [[nodiscard]] static QList<std::string> statements();

private:
    Rows m_rows;
    QList<qint64> m_figures;
};

} // namespace quorvane
