/*
 * Reads the two client identifiers out of a build's information map and gives a configuration only
 * when both pass the same check.
 */
#include "quorvane-google-configuration.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

std::optional<QString> clientIDValue(const QVariantMap &info, const QString &key)
{
    const QVariant value = info.value(key);
    // A number or any other type counts as missing, even though toString() could turn it into
    // text; so does an absent key.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

std::optional<QuorvaneGoogleConfiguration> QuorvaneGoogleConfiguration::fromInfoDictionary(const QVariantMap &info)
{
    const std::optional<QString> web = clientIDValue(info, u"GoogleWebClientID"_s);
    const std::optional<QString> native = clientIDValue(info, u"GoogleNativeClientID"_s);
    if (!web || !native)
        return std::nullopt;
    return QuorvaneGoogleConfiguration {*web, *native};
}

std::optional<QuorvaneGoogleConfiguration> QuorvaneGoogleConfiguration::fromBundle(const QuorvaneBundle &bundle)
{
    return fromInfoDictionary(bundle.infoDictionary);
}

} // namespace quorvane
