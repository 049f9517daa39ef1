#pragma once

#include "foundation/raw-value-enum.h"

#include <QSet>
#include <QString>

#include <optional>

namespace quorvane {

/// A browser the app can automate. The raw value is its bundle identifier; the table order is the one order in
/// which every walk over the browsers (probing, surfaces, lookups) runs.
enum class SupportedBrowser { GoogleChrome, Safari, MicrosoftEdge, Brave, Opera };

template <> struct RawValueTable<SupportedBrowser> {
    static constexpr std::array entries {
        std::pair {SupportedBrowser::GoogleChrome, std::u16string_view(u"com.google.Chrome")},
        std::pair {SupportedBrowser::Safari, std::u16string_view(u"com.apple.Safari")},
        std::pair {SupportedBrowser::MicrosoftEdge, std::u16string_view(u"com.microsoft.edgemac")},
        std::pair {SupportedBrowser::Brave, std::u16string_view(u"com.brave.Browser")},
        std::pair {SupportedBrowser::Opera, std::u16string_view(u"com.operasoftware.Opera")}};
};

/// The name user-facing texts use for the browser: "Chrome", "Safari", "Edge", "Brave", "Opera".
[[nodiscard]] QString shortName(SupportedBrowser browser);

/// The bundle identifier, the browser's raw value.
[[nodiscard]] QString bundleIdentifier(SupportedBrowser browser);

/// The identifiers the browser answers to when running applications are matched: exactly its raw value.
[[nodiscard]] QSet<QString> bundleIdentifiers(SupportedBrowser browser);

/// The browser whose raw value equals the text exactly (letter case included); none otherwise.
[[nodiscard]] std::optional<SupportedBrowser> supportedBrowserFromBundleIdentifier(QStringView bundleIdentifier);

/// The first browser, in table order, that answers to the identifier (typically the frontmost application's);
/// none for an absent identifier or one no browser answers to.
[[nodiscard]] std::optional<SupportedBrowser> matchingSupportedBrowser(const std::optional<QString> &bundleIdentifier);

} // namespace quorvane
