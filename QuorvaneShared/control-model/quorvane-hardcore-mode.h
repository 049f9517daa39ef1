#pragma once

#include "foundation/json-forward.h"
#include "foundation/raw-value-enum.h"

#include <set>

namespace quorvane {

/// An action a hardcore mode can make harder.
enum class QuorvaneControlHardcoreModeFeature { Editing, Uninstall, Quitting };

template <> struct RawValueTable<QuorvaneControlHardcoreModeFeature> {
    static constexpr std::array entries {
        std::pair {QuorvaneControlHardcoreModeFeature::Editing, std::u16string_view(u"editing")},
        std::pair {QuorvaneControlHardcoreModeFeature::Uninstall, std::u16string_view(u"uninstall")},
        std::pair {QuorvaneControlHardcoreModeFeature::Quitting, std::u16string_view(u"quitting")}};
};

/// Only chooses wording; this application always passes `MacOS`.
enum class QuorvaneControlHardcoreModePlatform { IOS, MacOS };

/// Which actions a control hardens while it is in force. A control that stores none counts as `disabled()`.
struct QuorvaneHardcoreMode {
    /// Editing or deleting this control needs its requirement.
    bool hardenEditing = false;
    /// On the phone: uninstalling any app or signing out needs it.
    bool hardenUninstall = false;
    /// On the Mac: quitting, signing out, turning off browser blocking or pausing monitoring needs it.
    bool hardenQuitting = false;

    [[nodiscard]] static constexpr QuorvaneHardcoreMode disabled() { return {}; }

    [[nodiscard]] bool isAnyEnabled() const;
    [[nodiscard]] std::set<QuorvaneControlHardcoreModeFeature> enabledFeatures() const;
    [[nodiscard]] bool isEnabled(QuorvaneControlHardcoreModeFeature feature) const;

    friend bool operator==(const QuorvaneHardcoreMode &, const QuorvaneHardcoreMode &) = default;
};

/// Exactly the three flags, all written and all required on reading.
void to_json(Json &json, const QuorvaneHardcoreMode &mode);
void from_json(const Json &json, QuorvaneHardcoreMode &mode);

} // namespace quorvane
