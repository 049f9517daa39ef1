#pragma once

#include "web-api/hosts/quorvane-host-override-context.h"
#include "web-api/hosts/quorvane-origin.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvane {

/// Where the product's web services live: the fixed origins, and the API and website origins in force for this
/// process, from a launch argument ("--api-origin=…", "--website-origin=…"), an environment variable
/// ("QUORVANE_API_ORIGIN", "QUORVANE_WEBSITE_ORIGIN") or, in development bundles only, the last override kept in
/// the user defaults. An override that is not a valid origin is refused with a warning and the next choice is used.
namespace QuorvaneHosts {

inline constexpr char16_t apiOriginOverrideKey[] = u"api-origin";
inline constexpr char16_t websiteOriginOverrideKey[] = u"website-origin";
inline constexpr char16_t apiOriginEnvironmentVariable[] = u"QUORVANE_API_ORIGIN";
inline constexpr char16_t websiteOriginEnvironmentVariable[] = u"QUORVANE_WEBSITE_ORIGIN";

[[nodiscard]] const QuorvaneOrigin &productionAPIOrigin();
[[nodiscard]] const QuorvaneOrigin &stagingAPIOrigin();
[[nodiscard]] const QuorvaneOrigin &productionWebsiteOrigin();
/// The one host that serves both the API and the website of development builds.
[[nodiscard]] const QuorvaneOrigin &developOrigin();
[[nodiscard]] const QString &productionAPIOriginString();
[[nodiscard]] const QString &productionWebsiteOriginString();

/// The identifier of release builds.
[[nodiscard]] QString releaseBundleIdentifier();
/// Exactly the release identifier + ".dev", or the product's base identifier + ".dev".
[[nodiscard]] bool isDevelopmentBundle(const std::optional<QString> &bundleIdentifier);
/// "quorvane.development-host." + key + ".v1".
[[nodiscard]] QString developmentDefaultsKey(QStringView overrideKey);

/// The first argument "--<key>=…" gives the rest of it (possibly empty); else the environment variable; else none.
[[nodiscard]] std::optional<QString> overrideValue(
    const QuorvaneHostOverrideContext &context, QStringView overrideKey, QStringView environmentVariable);
/// In development bundles, keeps each valid override in the defaults so that later launches use it too.
void persistDevelopmentOverrides(const QuorvaneHostOverrideContext &context);

/// Read afresh on every call.
[[nodiscard]] QuorvaneOrigin apiOrigin(const QuorvaneHostOverrideContext &context);
[[nodiscard]] QuorvaneOrigin websiteOrigin(const QuorvaneHostOverrideContext &context);
[[nodiscard]] QString apiOriginString(const QuorvaneHostOverrideContext &context);
[[nodiscard]] QString websiteOriginString(const QuorvaneHostOverrideContext &context);
/// The website origin's "mission" page.
[[nodiscard]] QUrl missionURL(const QuorvaneHostOverrideContext &context);
/// The arguments that give a later start of the app the same services as this process, for starts that do not
/// come from the command that started this one (the login item): "--api-origin=…" and "--website-origin=…" for
/// each valid override of the arguments or the environment, normalised. Empty on the production origins.
[[nodiscard]] QStringList overrideArguments(const QuorvaneHostOverrideContext &context);

} // namespace QuorvaneHosts

} // namespace quorvane
