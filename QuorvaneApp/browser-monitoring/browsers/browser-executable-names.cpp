/*
 * Maps supported browsers to the program names they run under, and a process's name back to its
 * browser. The name lists are the single source for both directions: an empty list also marks a
 * browser as unable to run here, so adding a name changes availability and lookup together.
 */
#include "browser-executable-names.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The kernel keeps this many bytes of a program's name.
constexpr qsizetype executableNameLength = 15;

} // namespace

QStringList browserExecutableNames(SupportedBrowser browser)
{
    switch (browser) {
    case SupportedBrowser::GoogleChrome:
        return {u"google-chrome"_s, u"google-chrome-stable"_s, u"chrome"_s, u"chromium"_s};
    case SupportedBrowser::Safari:
        return {};
    case SupportedBrowser::MicrosoftEdge:
        return {u"microsoft-edge"_s, u"microsoft-edge-stable"_s, u"msedge"_s};
    case SupportedBrowser::Brave:
        return {u"brave-browser"_s, u"brave-browser-stable"_s, u"brave"_s};
    case SupportedBrowser::Opera:
        return {u"opera"_s};
    }
    // Reached only for a value outside the enumeration.
    return {};
}

bool canRunHere(SupportedBrowser browser)
{
    return !browserExecutableNames(browser).isEmpty();
}

QString browserDisplayName(SupportedBrowser browser, const QString &executableName)
{
    if (browser == SupportedBrowser::GoogleChrome && executableName == u"chromium"_s)
        return u"Chromium"_s;
    return shortName(browser);
}

std::optional<SupportedBrowser> browserForExecutableName(const QString &executableName)
{
    if (executableName.isEmpty())
        return std::nullopt;
    // Both sides are cut to 15 bytes, so "google-chrome-stable" is compared as "google-chrome-s"
    // and untruncated names match too. Names alike in those bytes go to the first browser in case
    // order.
    const QByteArray name = executableName.toUtf8().left(executableNameLength);
    for (const SupportedBrowser browser : allCases<SupportedBrowser>()) {
        for (const QString &candidate : browserExecutableNames(browser)) {
            if (candidate.toUtf8().left(executableNameLength) == name)
                return browser;
        }
    }
    return std::nullopt;
}

} // namespace quorvane
