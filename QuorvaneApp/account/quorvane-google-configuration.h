#pragma once

#include "web-api/hosts/quorvane-bundle.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvane {

/// The two OAuth client identifiers Google issued for the product, from the build's information keys
/// "GoogleWebClientID" (the product's server) and "GoogleNativeClientID" (the app itself).
struct QuorvaneGoogleConfiguration {
    QString webClientID;
    QString nativeClientID;

    /// None unless both keys hold text that is not blank; the identifiers are kept trimmed.
    [[nodiscard]] static std::optional<QuorvaneGoogleConfiguration> fromInfoDictionary(const QVariantMap &info);
    [[nodiscard]] static std::optional<QuorvaneGoogleConfiguration> fromBundle(const QuorvaneBundle &bundle);

    friend bool operator==(const QuorvaneGoogleConfiguration &, const QuorvaneGoogleConfiguration &) = default;
};

} // namespace quorvane
