/*
 * Declares the envelope around the social dashboard and its JSON conversions, which take a date
 * coding from the caller, so both directions must be given the same one.
 */
#pragma once

#include "social/records/quorvane-social-dashboard.h"

namespace quorvane {

/// The data of the social dashboard answer.
struct QuorvaneSocialDashboardData {
    QuorvaneSocialDashboard dashboard {};

    friend bool operator==(const QuorvaneSocialDashboardData &, const QuorvaneSocialDashboardData &) = default;
};

void encodeJson(Json &json, const QuorvaneSocialDashboardData &data, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialDashboardData &data, DateEncoding coding);

} // namespace quorvane
