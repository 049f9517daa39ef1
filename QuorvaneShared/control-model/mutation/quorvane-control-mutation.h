#pragma once

#include "foundation/date.h"

#include <QUuid>

namespace quorvane {

/// The identity of one committed change of the control list.
struct QuorvaneControlMutation {
    QUuid id;
    /// The moment the caller gave for the change.
    Date committedAt;

    /// A mutation with a new random id.
    [[nodiscard]] static QuorvaneControlMutation make(Date committedAt);

    friend bool operator==(const QuorvaneControlMutation &, const QuorvaneControlMutation &) = default;
};

} // namespace quorvane
