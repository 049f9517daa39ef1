#pragma once

#include "foundation/json-forward.h"

#include <QString>
#include <QStringList>

namespace quorvane {

/// The server's description of a challenge: the control's name and one fact per line.
struct QuorvaneControlChallengeSummary {
    QString name {};
    /// In order; may be empty.
    QStringList details {};

    friend bool operator==(const QuorvaneControlChallengeSummary &, const QuorvaneControlChallengeSummary &) = default;
};

void to_json(Json &json, const QuorvaneControlChallengeSummary &summary);
void from_json(const Json &json, QuorvaneControlChallengeSummary &summary);

} // namespace quorvane
