#pragma once

#include "quorvane-control-friction-settings.h"

#include <QList>

namespace quorvane {

/// One friction of a control's pool: a preset with its settings.
struct QuorvaneControlFrictionConfiguration {
    QuorvaneControlFrictionPreset option = QuorvaneControlFrictionPreset::ShortWait;
    QuorvaneControlFrictionSettings settings;

    /// Whether the settings fit the option: random exactly 10 s not increasing; noFriction 0 s; shortWait and the
    /// legacy wait 1...60 s; mindfulBreath 1...10 breaths; factsAndQuotes exactly 5 s; minigame 0 s not increasing.
    [[nodiscard]] bool isValid() const;

    /// shortWait 10 s, mindfulBreath 1 breath, factsAndQuotes 5 s and minigame 0 s, none increasing.
    [[nodiscard]] static const QList<QuorvaneControlFrictionConfiguration> &defaultConfigurations();

    friend bool operator==(const QuorvaneControlFrictionConfiguration &, const QuorvaneControlFrictionConfiguration &)
        = default;
};

void to_json(Json &json, const QuorvaneControlFrictionConfiguration &configuration);
void from_json(const Json &json, QuorvaneControlFrictionConfiguration &configuration);

} // namespace quorvane
