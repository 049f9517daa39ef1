/*
 * Decides which API and website origins this process uses. Each resolution first stores valid
 * overrides in development bundles, then tries the launch override, then, in development bundles,
 * the stored one, and ends at a fixed origin. Override text passes through QuorvaneOrigin before
 * it is used, stored or passed on. Nothing resolved is cached, so a changed context or default
 * shows at the next call.
 */
#include "quorvane-hosts.h"

#include "foundation/logging.h"
#include "web-api/web-api-logging.h"

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneHosts {

namespace {

constexpr QStringView productionAPIOriginText = u"https://api.quorvane.app";
constexpr QStringView stagingAPIOriginText = u"https://api.staging.quorvane.app";
constexpr QStringView productionWebsiteOriginText = u"https://quorvane.app";
constexpr QStringView developOriginText = u"https://develop.quorvane.app";
constexpr QStringView releaseIdentifier = u"app.quorvane.macos";
constexpr QStringView releaseIdentifierLastLabel = u".macos";
constexpr QStringView developmentSuffix = u".dev";

// Ties together the names under which one origin can be overridden and its fallback. The fallback
// is a function, so the origin is not constructed until it is asked for.
struct OriginSource {
    QStringView overrideKey;
    QStringView environmentVariable;
    const QuorvaneOrigin &(*productionDefault)();
};

const OriginSource apiSource {apiOriginOverrideKey, apiOriginEnvironmentVariable, &productionAPIOrigin};
const OriginSource websiteSource {websiteOriginOverrideKey, websiteOriginEnvironmentVariable, &productionWebsiteOrigin};

std::optional<QuorvaneOrigin> parsedOrigin(const QString &text, const char *source, QStringView overrideKey)
{
    try {
        return QuorvaneOrigin(text);
    } catch (const QuorvaneOriginError &error) {
        // The text itself stays out of the log: it may hold credentials.
        logWarning(lcWebApi(), "origin_override_refused",
            {{"key", overrideKey.toString()}, {"source", source}, {"code", error.code()}});
        return std::nullopt;
    }
}

/// A value of another type, or one the defaults cannot read, counts as nothing stored.
std::optional<QString> storedOverride(const QuorvaneHostOverrideContext &context, const QString &key)
{
    try {
        return context.defaults.get().string(key);
    } catch (const UserDefaultsError &error) {
        logWarning(lcWebApi(), "origin_override_unreadable", {{"key", key}, {"code", error.code()}});
        return std::nullopt;
    }
}

QuorvaneOrigin resolvedOrigin(const QuorvaneHostOverrideContext &context, const OriginSource &source)
{
    // This handles both origins whichever one is being resolved, so asking for the API origin
    // alone also keeps a website override.
    persistDevelopmentOverrides(context);
    const bool isDevelopment = isDevelopmentBundle(context.bundleIdentifier);
    // A refused override does not end the resolution: control drops to the stored value in a
    // development bundle, or to the production default otherwise.
    if (const auto value = overrideValue(context, source.overrideKey, source.environmentVariable)) {
        if (auto origin = parsedOrigin(*value, "override", source.overrideKey))
            return *origin;
    }
    if (isDevelopment) {
        if (const auto stored = storedOverride(context, developmentDefaultsKey(source.overrideKey))) {
            if (auto origin = parsedOrigin(*stored, "defaults", source.overrideKey))
                return *origin;
        }
        // Development bundles stop here and so do not reach the production default, even when
        // every override was refused.
        return developOrigin();
    }
    return source.productionDefault();
}

} // namespace

const QuorvaneOrigin &productionAPIOrigin()
{
    // The static is constructed on the first call and then shared, so the returned reference stays
    // valid for later callers.
    static const QuorvaneOrigin origin(productionAPIOriginText);
    return origin;
}

const QuorvaneOrigin &stagingAPIOrigin()
{
    static const QuorvaneOrigin origin(stagingAPIOriginText);
    return origin;
}

const QuorvaneOrigin &productionWebsiteOrigin()
{
    static const QuorvaneOrigin origin(productionWebsiteOriginText);
    return origin;
}

const QuorvaneOrigin &developOrigin()
{
    static const QuorvaneOrigin origin(developOriginText);
    return origin;
}

const QString &productionAPIOriginString()
{
    static const QString text = productionAPIOrigin().absoluteString();
    return text;
}

const QString &productionWebsiteOriginString()
{
    static const QString text = productionWebsiteOrigin().absoluteString();
    return text;
}

QString releaseBundleIdentifier()
{
    return releaseIdentifier.toString();
}

bool isDevelopmentBundle(const std::optional<QString> &bundleIdentifier)
{
    if (!bundleIdentifier)
        return false;
    // Chopping ".macos" off "app.quorvane.macos" leaves "app.quorvane", so the two accepted
    // identifiers are "app.quorvane.macos.dev" and "app.quorvane.dev". The comparison is exact and
    // case-sensitive.
    const QString baseIdentifier = releaseIdentifier.chopped(releaseIdentifierLastLabel.size()).toString();
    return *bundleIdentifier == releaseIdentifier.toString() + developmentSuffix.toString()
        || *bundleIdentifier == baseIdentifier + developmentSuffix.toString();
}

QString developmentDefaultsKey(QStringView overrideKey)
{
    // For "api-origin" this gives "quorvane.development-host.api-origin.v1". Changing the format
    // would leave overrides kept by earlier launches unread.
    return u"quorvane.development-host."_s + overrideKey.toString() + u".v1"_s;
}

std::optional<QString> overrideValue(
    const QuorvaneHostOverrideContext &context, QStringView overrideKey, QStringView environmentVariable)
{
    // The equals sign belongs to the prefix, so a bare "--api-origin" or a longer name such as
    // "--api-origin-x=" does not match.
    const QString prefix = u"--"_s + overrideKey.toString() + u'=';
    for (const QString &argument : context.arguments) {
        if (argument.startsWith(prefix))
            return argument.sliced(prefix.size());
    }
    // Testing for presence keeps a variable that is set but empty apart from one that is not set;
    // the first gives empty text, the second no value.
    if (context.environment.contains(environmentVariable.toString()))
        return context.environment.value(environmentVariable.toString());
    return std::nullopt;
}

void persistDevelopmentOverrides(const QuorvaneHostOverrideContext &context)
{
    // Other bundles leave before anything is written, so an override given to a release build
    // lasts for that run only.
    if (!isDevelopmentBundle(context.bundleIdentifier))
        return;
    for (const OriginSource &source : {apiSource, websiteSource}) {
        const auto value = overrideValue(context, source.overrideKey, source.environmentVariable);
        if (!value)
            continue;
        QString text;
        try {
            // The normalised text is what gets stored and compared, so two spellings that
            // normalise alike count as the same override.
            text = QuorvaneOrigin(*value).absoluteString();
        } catch (const QuorvaneOriginError &) {
            // Refused, and logged, by the resolution that follows.
            continue;
        }
        const QString key = developmentDefaultsKey(source.overrideKey);
        // This runs on every resolution, and the comparison avoids writing an unchanged value
        // again. With nothing stored, the empty optional differs from any text and the write goes
        // ahead.
        if (storedOverride(context, key) == text)
            continue;
        try {
            context.defaults.get().set(key, DefaultsValue::string(text));
        } catch (const UserDefaultsError &error) {
            // The override still holds for this run; only later launches lose it.
            logWarning(lcWebApi(), "origin_override_not_kept", {{"key", key}, {"code", error.code()}});
        }
    }
}

QuorvaneOrigin apiOrigin(const QuorvaneHostOverrideContext &context)
{
    return resolvedOrigin(context, apiSource);
}

QuorvaneOrigin websiteOrigin(const QuorvaneHostOverrideContext &context)
{
    return resolvedOrigin(context, websiteSource);
}

QString apiOriginString(const QuorvaneHostOverrideContext &context)
{
    return apiOrigin(context).absoluteString();
}

QString websiteOriginString(const QuorvaneHostOverrideContext &context)
{
    return websiteOrigin(context).absoluteString();
}

QUrl missionURL(const QuorvaneHostOverrideContext &context)
{
    QUrl url = websiteOrigin(context).url();
    // Only the path of this local copy changes; scheme, host and port remain those of the website
    // origin in force.
    url.setPath(u"/mission"_s);
    return url;
}

QStringList overrideArguments(const QuorvaneHostOverrideContext &context)
{
    QStringList arguments;
    for (const OriginSource &source : {apiSource, websiteSource}) {
        // Only arguments and environment are consulted, not the stored defaults. An origin that
        // came from the environment is turned into an argument here, since a later start may not
        // inherit the variable.
        const auto value = overrideValue(context, source.overrideKey, source.environmentVariable);
        if (!value)
            continue;
        try {
            arguments.append(u"--"_s + source.overrideKey.toString() + u'=' + QuorvaneOrigin(*value).absoluteString());
        } catch (const QuorvaneOriginError &) {
            // This process fell back on the next choice as well, and logged why.
        }
    }
    return arguments;
}

} // namespace quorvane::QuorvaneHosts
