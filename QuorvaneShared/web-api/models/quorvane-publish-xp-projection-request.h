#pragma once

#include "control-model/quorvane-platform-availability.h"
#include "foundation/quorvane-json-date-coding.h"
#include "web-api/models/quorvane-account-api-platform.h"

#include <QList>
#include <QString>

#include <concepts>
#include <optional>

namespace quorvane {

/// The fields of the ledger's XP projection that a publication reads.
template <class Projection>
concept QuorvaneXPProjectionLike = requires(const Projection &projection)
{
    {
        projection.platform
        } -> std::convertible_to<QuorvanePlatform>;
    {
        projection.weekKey
        } -> std::convertible_to<QString>;
    {
        projection.currentWeekXP
        } -> std::convertible_to<qint64>;
    {
        projection.allTimeXP
        } -> std::convertible_to<qint64>;
    {
        projection.lastFinalizedDayKey
        } -> std::convertible_to<std::optional<QString>>;
    {
        projection.recentDailyXP.front().dayKey
        } -> std::convertible_to<QString>;
    {
        projection.recentDailyXP.front().xp
        } -> std::convertible_to<qint64>;
};

/// Body of the XP publication.
struct QuorvanePublishXPProjectionRequest {
    /// One day's XP: its day key and the day's finalized score.
    struct DailyXP {
        QString dayKey {};
        qint64 xp = 0;

        friend bool operator==(const DailyXP &, const DailyXP &) = default;
    };

    QuorvaneAccountAPIPlatform platform = QuorvaneAccountAPIPlatform::Desktop;
    QString currentWeekKey {};
    qint64 currentWeekXP = 0;
    qint64 allTimeXP = 0;
    /// Written as null when absent, unlike every other absent value the web API is sent.
    std::optional<QString> lastFinalizedDayKey {};
    /// Oldest first.
    QList<DailyXP> recentDailyXP {};
    Date clientUpdatedAt {};

    /// The projection's own moment is not sent: `clientUpdatedAt` is the moment of publication.
    template <QuorvaneXPProjectionLike Projection>
    [[nodiscard]] static QuorvanePublishXPProjectionRequest fromProjection(
        const Projection &projection, Date clientUpdatedAt)
    {
        QuorvanePublishXPProjectionRequest request {};
        request.platform = apiPlatform(projection.platform);
        request.currentWeekKey = projection.weekKey;
        request.currentWeekXP = projection.currentWeekXP;
        request.allTimeXP = projection.allTimeXP;
        request.lastFinalizedDayKey = projection.lastFinalizedDayKey;
        for (const auto &day : projection.recentDailyXP)
            request.recentDailyXP.append(DailyXP {day.dayKey, day.xp});
        request.clientUpdatedAt = clientUpdatedAt;
        return request;
    }

    /// macos publishes as desktop, ios as mobile.
    [[nodiscard]] static QuorvaneAccountAPIPlatform apiPlatform(QuorvanePlatform platform);

    friend bool operator==(const QuorvanePublishXPProjectionRequest &, const QuorvanePublishXPProjectionRequest &)
        = default;
};

void to_json(Json &json, const QuorvanePublishXPProjectionRequest::DailyXP &day);
void from_json(const Json &json, QuorvanePublishXPProjectionRequest::DailyXP &day);

void encodeJson(Json &json, const QuorvanePublishXPProjectionRequest &request, DateEncoding coding);
void decodeJson(const Json &json, QuorvanePublishXPProjectionRequest &request, DateEncoding coding);

} // namespace quorvane
