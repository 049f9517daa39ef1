#pragma once

#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "foundation/quorvane-json-date-coding.h"

namespace quorvane {

/// A connection the server suggests encouraging, with the streak at stake. Identified by `profile.id`.
struct QuorvaneSocialNudgeCandidate {
    QuorvaneSocialProfile profile {};
    /// Days.
    qint64 currentStreak = 0;
    /// When that person's app last reported progress.
    Date clientUpdatedAt {};

    /// The text shared when the user encourages this person.
    [[nodiscard]] QString encouragementMessage() const;

    friend bool operator==(const QuorvaneSocialNudgeCandidate &, const QuorvaneSocialNudgeCandidate &) = default;
};

void encodeJson(Json &json, const QuorvaneSocialNudgeCandidate &candidate, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialNudgeCandidate &candidate, DateEncoding coding);

} // namespace quorvane
