#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// What the app knows about its permission to automate one browser. The raw values are the case names, which log
/// lines print too.
enum class BrowserAutomationStatus {
    /// No check has run yet, or none came to a conclusion.
    Unknown,
    /// No application with the browser's bundle identifier is known to the system.
    BrowserNotInstalled,
    /// Installed, but no instance the app can talk to is running.
    BrowserNotRunning,
    /// The user has not answered the automation prompt for this browser yet.
    NeedsConsent,
    Authorized,
    Denied,
    /// The check failed or timed out.
    Failed,
};

template <> struct RawValueTable<BrowserAutomationStatus> {
    static constexpr std::array entries {std::pair {BrowserAutomationStatus::Unknown, std::u16string_view(u"unknown")},
        std::pair {BrowserAutomationStatus::BrowserNotInstalled, std::u16string_view(u"browserNotInstalled")},
        std::pair {BrowserAutomationStatus::BrowserNotRunning, std::u16string_view(u"browserNotRunning")},
        std::pair {BrowserAutomationStatus::NeedsConsent, std::u16string_view(u"needsConsent")},
        std::pair {BrowserAutomationStatus::Authorized, std::u16string_view(u"authorized")},
        std::pair {BrowserAutomationStatus::Denied, std::u16string_view(u"denied")},
        std::pair {BrowserAutomationStatus::Failed, std::u16string_view(u"failed")}};
};

} // namespace quorvane
