#pragma once

#include "web-api/models/quorvane-publish-streak-request.h"
#include "web-api/models/quorvane-publish-xp-projection-request.h"
#include "web-api/web-service-database.h"

#include <QString>

#include <optional>

namespace quorvane {

/// The progress the app publishes for its account: the streak and the XP projection. A publication older than the
/// one kept (by its `clientUpdatedAt`) changes nothing, so a device that comes back online late cannot roll the
/// figures back. Every function runs inside one of the database's transactions.
namespace ProgressRecords {

/// Whether the text is a day key ("2026-03-01") of a day that exists.
[[nodiscard]] bool isDayKey(const QString &key);
/// Refuses counts below zero and day keys that name no day.
void validate(const QuorvanePublishStreakRequest &streak);
void validate(const QuorvanePublishXPProjectionRequest &projection);

/// True when the publication was kept.
bool publishStreak(WebServiceDatabase &database, const QString &accountID, const QuorvanePublishStreakRequest &streak);
bool publishXPProjection(
    WebServiceDatabase &database, const QString &accountID, const QuorvanePublishXPProjectionRequest &projection);

} // namespace ProgressRecords

} // namespace quorvane
