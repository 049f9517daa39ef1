#pragma once

#include "control-model/quorvane-control-friction-preset.h"

#include <QString>

namespace quorvane {

/// The title and one-line explanation the composer shows for a selectable option.
template <class Option> struct QuorvaneControlOptionMetadata {
    Option option {};
    QString title;
    QString detail;

    friend bool operator==(const QuorvaneControlOptionMetadata &, const QuorvaneControlOptionMetadata &) = default;
};

/// Every preset has wording, offered or not, so a stored control whose friction is no longer offered is still
/// described.
[[nodiscard]] QuorvaneControlOptionMetadata<QuorvaneControlFrictionPreset> metadata(
    QuorvaneControlFrictionPreset preset);

} // namespace quorvane
