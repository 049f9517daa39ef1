#pragma once

#include "social/web-leaderboard-board.h"
#include "web-api/web-service-database.h"

#include <QHash>

#include <string>

namespace quorvane {

/// Everyone's board of XP, of the week asked about or of all time, read through indexes rather than ranked whole:
/// the accounts with XP come from the index of their figure, those without from the index of the names in use, and
/// ranks and places are counts over those indexes. Only the rows asked for are read out.
class WebGlobalBoard final : public WebLeaderboardBoard {
public:
    /// `measure` is `ThisWeekXP` or `AllTimeXP`. Only inside one of the database's transactions.
    WebGlobalBoard(WebServiceDatabase &database, WebLeaderboardMeasure measure, QString weekKey);

    [[nodiscard]] qint64 count() override;
    [[nodiscard]] std::optional<Anchor> find(const QString &accountID) override;
    [[nodiscard]] Rows first(qint64 rowCount) override;
    [[nodiscard]] Rows after(const Anchor &anchor, qint64 rowCount) override;
    [[nodiscard]] Rows before(const Anchor &anchor, qint64 rowCount) override;
    [[nodiscard]] qint64 rankBefore(const std::optional<Anchor> &end) override;
    [[nodiscard]] bool hasOnlyZeroFigures() override;
    [[nodiscard]] std::optional<Date> latestClientUpdatedAt() override;

    /// Every statement the global boards run, so that their query plans can be checked.
    [[nodiscard]] static QList<std::string> statements();

    struct Queries;
    /// Rows with XP as read, before their ranks are known, and the figure of each.
    struct Run {
        Rows rows;
        QList<qint64> figures;
    };

private:
    using Statement = WebServiceDatabase::Statement;

    [[nodiscard]] Statement readFrom(const std::string &sql, const Anchor *anchor, qint64 rowCount);
    [[nodiscard]] Run readWithFigure(const std::string &sql, const Anchor *anchor, qint64 rowCount);
    [[nodiscard]] Rows readWithoutFigure(const std::string &sql, const Anchor *anchor, qint64 rowCount);
    /// Ranks a run in board order whose first row is at `firstPlace`; `figureAbove` is the figure of the row right
    /// above it, when known.
    [[nodiscard]] Rows ranked(Run run, qint64 firstPlace, std::optional<qint64> figureAbove);
    [[nodiscard]] qint64 number(const std::string &sql, const Anchor *anchor);
    [[nodiscard]] qint64 countWithFigure();
    [[nodiscard]] qint64 rankOf(qint64 figure);
    [[nodiscard]] qint64 placeOf(const Anchor &anchor);

    WebServiceDatabase &m_database;
    const Queries &m_queries;
    QString m_weekKey;
    std::optional<qint64> m_count {};
    std::optional<qint64> m_countWithFigure {};
    QHash<qint64, qint64> m_ranks {};
};

} // namespace quorvane
