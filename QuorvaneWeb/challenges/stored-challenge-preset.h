#pragma once

#include "foundation/json-coding.h"

#include <QString>
#include <QStringList>

namespace quorvane {

/// A challenge's preset as its creator sent it. The service keeps the object and hands it back unchanged: the
/// apps that open a challenge read it by the preset's own strict rules, so the service checks only what it needs
/// to describe the challenge.
struct StoredChallengePreset {
    Json document = Json::object();

    /// The control's name.
    [[nodiscard]] QString name() const;
    /// One line per fact the preset states plainly: the websites it limits, its days and hours.
    [[nodiscard]] QStringList details() const;

    friend bool operator==(const StoredChallengePreset &, const StoredChallengePreset &) = default;
};

/// Reading requires an object with "version" 1 and a "name" of 1 to 64 characters without surrounding white space.
void to_json(Json &json, const StoredChallengePreset &preset);
void from_json(const Json &json, StoredChallengePreset &preset);

} // namespace quorvane
