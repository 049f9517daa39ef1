#pragma once

#include "social/leaderboards/quorvane-social-leaderboards.h"
#include "web-api/web-service-database.h"

#include <QList>
#include <QString>

#include <string>

namespace quorvane {

/// The leaderboards of the dashboard and the pages behind their gaps. Friends' boards hold the account and its
/// active connections, the global boards every account; rows are ranked by their figure, highest first, with equal
/// figures sharing a rank. XP of the week counts only when published for the week asked about. A page shows six
/// rows: the top three and three around the account, with gaps whose cursors fetch the rows between; the global
/// boards' plain lists hold the same rows, so no answer lists every account. Only the rows shown are read out, and
/// everyone's boards are read through indexes rather than ranked whole. Every function runs inside one of the
/// database's transactions.
namespace WebLeaderboards {

/// Most rows one fetched page holds; a longer run ends in a gap of its own.
inline constexpr qint64 pageRowLimit = 50;

[[nodiscard]] QuorvaneSocialLeaderboards boards(
    WebServiceDatabase &database, const QString &accountID, const QString &weekKey, bool withPages);
/// The rows a gap's cursor stands for, as the account sees the board now. A cursor that is not one of this
/// service's is refused.
[[nodiscard]] QuorvaneSocialLeaderboardPage page(
    WebServiceDatabase &database, const QString &accountID, const QString &cursor);

/// Every statement the boards run, so that their query plans can be checked.
[[nodiscard]] QList<std::string> statements();

} // namespace WebLeaderboards

} // namespace quorvane
