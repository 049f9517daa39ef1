#pragma once

#include "social/records/quorvane-social-accepted-connection.h"

namespace quorvane {

/// The data of hiding a connection: the connection as it now stands.
struct QuorvaneSocialHideConnectionData {
    QuorvaneSocialAcceptedConnection connection {};

    friend bool operator==(const QuorvaneSocialHideConnectionData &, const QuorvaneSocialHideConnectionData &)
        = default;
};

void encodeJson(Json &json, const QuorvaneSocialHideConnectionData &data, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialHideConnectionData &data, DateEncoding coding);

} // namespace quorvane
