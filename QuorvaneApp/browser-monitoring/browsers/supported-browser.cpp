/*
 * Translates between browsers, their short names and their bundle identifiers, with the raw value
 * table as the one source of identifiers in both directions.
 */
#include "supported-browser.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString shortName(SupportedBrowser browser)
{
    switch (browser) {
    case SupportedBrowser::GoogleChrome:
        return u"Chrome"_s;
    case SupportedBrowser::Safari:
        return u"Safari"_s;
    case SupportedBrowser::MicrosoftEdge:
        return u"Edge"_s;
    case SupportedBrowser::Brave:
        return u"Brave"_s;
    case SupportedBrowser::Opera:
        return u"Opera"_s;
    }
    Q_UNREACHABLE();
}

QString bundleIdentifier(SupportedBrowser browser)
{
    return rawValue(browser);
}

QSet<QString> bundleIdentifiers(SupportedBrowser browser)
{
    // matchingSupportedBrowser tests against this set, so an identifier added here is matched
    // there, while supportedBrowserFromBundleIdentifier still knows the raw value alone.
    return {rawValue(browser)};
}

std::optional<SupportedBrowser> supportedBrowserFromBundleIdentifier(QStringView bundleIdentifier)
{
    return fromRawValue<SupportedBrowser>(bundleIdentifier);
}

std::optional<SupportedBrowser> matchingSupportedBrowser(const std::optional<QString> &bundleIdentifier)
{
    if (!bundleIdentifier)
        return std::nullopt;
    // The first match wins, so table order would decide if two browsers shared an identifier.
    for (const SupportedBrowser browser : allCases<SupportedBrowser>()) {
        if (bundleIdentifiers(browser).contains(*bundleIdentifier))
            return browser;
    }
    return std::nullopt;
}

} // namespace quorvane
