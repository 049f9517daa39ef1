#pragma once

namespace quorvane {

/// The switch row of one browser in the settings page and the onboarding window.
struct BrowserRowToggleState {
    bool isOn = false;
    bool isEnabled = false;
    /// Switching the row on asks for automation access instead of including the browser.
    bool needsAccess = false;

    friend bool operator==(const BrowserRowToggleState &, const BrowserRowToggleState &) = default;
};

} // namespace quorvane
