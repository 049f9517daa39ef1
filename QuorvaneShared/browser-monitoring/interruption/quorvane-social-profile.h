#pragma once

#include "foundation/json-forward.h"

#include <QString>

#include <optional>

namespace quorvane {

/// A person of the user's social circle, as the server names them; identified by `id`.
struct QuorvaneSocialProfile {
    QString id {};
    QString name {};
    /// The address of the person's picture.
    std::optional<QString> image {};

    /// Up to two letters for the avatar: the first characters of the name's first two words, upper-cased; "QV"
    /// for a name without words.
    [[nodiscard]] QString initials() const;

    friend bool operator==(const QuorvaneSocialProfile &, const QuorvaneSocialProfile &) = default;
};

/// {"id", "name"} required; "image" left out when absent, and missing or null reads as absent.
void to_json(Json &json, const QuorvaneSocialProfile &profile);
void from_json(const Json &json, QuorvaneSocialProfile &profile);

} // namespace quorvane
