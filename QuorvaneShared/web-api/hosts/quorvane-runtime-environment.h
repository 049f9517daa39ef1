#pragma once

#include "foundation/raw-value-enum.h"
#include "web-api/hosts/quorvane-host-override-context.h"
#include "web-api/hosts/quorvane-origin.h"

#include <QString>

#include <optional>

namespace quorvane {

/// The deployment of the product's services that the API origin in force belongs to. Cases are in index order.
enum class QuorvaneRuntimeEnvironment { Production, Staging, Develop };

template <> struct RawValueTable<QuorvaneRuntimeEnvironment> {
    static constexpr std::array entries {
        std::pair {QuorvaneRuntimeEnvironment::Production, std::u16string_view(u"production")},
        std::pair {QuorvaneRuntimeEnvironment::Staging, std::u16string_view(u"staging")},
        std::pair {QuorvaneRuntimeEnvironment::Develop, std::u16string_view(u"develop")}};
};

/// Production and staging by their fixed origins; a develop host, a loopback server and every other origin count
/// as develop.
[[nodiscard]] QuorvaneRuntimeEnvironment runtimeEnvironmentFromAPIOrigin(const QuorvaneOrigin &apiOrigin);
/// "[STAGING]", "[DEVELOP]"; none in production.
[[nodiscard]] std::optional<QString> titlePrefix(QuorvaneRuntimeEnvironment environment);
/// The one-letter badge: "S", "D"; none in production.
[[nodiscard]] std::optional<QString> marker(QuorvaneRuntimeEnvironment environment);

namespace QuorvaneHosts {
/// The environment of the API origin in force, read afresh on every call.
[[nodiscard]] QuorvaneRuntimeEnvironment runtimeEnvironment(const QuorvaneHostOverrideContext &context);
} // namespace QuorvaneHosts

} // namespace quorvane
