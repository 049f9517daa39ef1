/*
 * Builds the version line from the bundle's information keys and puts the environment's title
 * prefix in front when there is one.
 */
#include "quorvane-build-presentation.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QString infoString(const QuorvaneBundle &bundle, const QString &key, const QString &fallback)
{
    // A missing key gives an invalid QVariant, which fails the type test below just as a number
    // would, so both end in the fallback.
    const QVariant value = bundle.infoDictionary.value(key);
    if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
        return value.toString();
    return fallback;
}

} // namespace

QuorvaneBuildPresentation QuorvaneBuildPresentation::fromBundle(
    const QuorvaneBundle &bundle, QuorvaneRuntimeEnvironment environment)
{
    const QString bundleVersion = infoString(bundle, u"CFBundleVersion"_s, u"0"_s);
    // The fallbacks chain: without a release build number, a bundle version of "42" is shown, and
    // without either, "0".
    return {infoString(bundle, u"CFBundleShortVersionString"_s, u"0"_s),
        infoString(bundle, u"QVReleaseBuildNumber"_s, bundleVersion), environment};
}

QString QuorvaneBuildPresentation::displayText() const
{
    const QString versionText = u"v"_s + version + u" ("_s + build + u')';
    if (const auto prefix = titlePrefix(environment))
        return *prefix + u" · "_s + versionText;
    return versionText;
}

} // namespace quorvane
