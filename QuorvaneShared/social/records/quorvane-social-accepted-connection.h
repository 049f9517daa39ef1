/*
 * Declares the plain record of a connection, compared field by field, and the pair of functions
 * that carry it through JSON.
 */
#pragma once

#include "foundation/quorvane-json-date-coding.h"
#include "social/records/quorvane-social-connection-status.h"

#include <QString>

#include <optional>

namespace quorvane {

/// The server's full record of a connection between two accounts. Identified by `id`.
struct QuorvaneSocialAcceptedConnection {
    QString id {};
    QString userAId {};
    QString userBId {};
    QString inviterUserId {};
    QString acceptedByUserId {};
    // Decoding replaces this default with the status it reads.
    QuorvaneSocialConnectionStatus status = QuorvaneSocialConnectionStatus::Active;
    // Empty when no time is recorded; nothing here ties it to the status.
    std::optional<Date> hiddenAt {};

    friend bool operator==(const QuorvaneSocialAcceptedConnection &, const QuorvaneSocialAcceptedConnection &)
        = default;
};

void encodeJson(Json &json, const QuorvaneSocialAcceptedConnection &connection, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialAcceptedConnection &connection, DateEncoding coding);

} // namespace quorvane
