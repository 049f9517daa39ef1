/*
 * Builds the errors of browser automation and turns them into wording for two audiences. Named
 * factories fill one shared set of fields: a case, a text, an expected URL and an optional number.
 * The readers then switch on the case alone, so the text and the URL reach neither the user's
 * message nor the telemetry details built here.
 */
#include "browser-automation-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

// The factories return braced lists that convert through this constructor, so marking it explicit
// would stop them compiling.
BrowserAutomationError::BrowserAutomationError(
    Case errorCase, QString text, QUrl expectedURL, std::optional<int> number)
    : m_case(errorCase)
    , m_text(std::move(text))
    , m_expectedURL(std::move(expectedURL))
    , m_number(number)
{
}

BrowserAutomationError BrowserAutomationError::invalidURL(QString text)
{
    return {Case::InvalidURL, std::move(text), {}, std::nullopt};
}

BrowserAutomationError BrowserAutomationError::invalidExternalRow(QString diagnostic)
{
    return {Case::InvalidExternalRow, std::move(diagnostic), {}, std::nullopt};
}

BrowserAutomationError BrowserAutomationError::invalidTabAddress(QString diagnostic)
{
    return {Case::InvalidTabAddress, std::move(diagnostic), {}, std::nullopt};
}

// Keeps the URL that was looked for and leaves the text empty, unlike the other factories.
BrowserAutomationError BrowserAutomationError::tabNotFound(QUrl expectedURL)
{
    return {Case::TabNotFound, {}, std::move(expectedURL), std::nullopt};
}

// The one factory that can set a number; it stays empty when the caller has none.
BrowserAutomationError BrowserAutomationError::scriptFailed(QString message, std::optional<int> number)
{
    return {Case::ScriptFailed, std::move(message), {}, number};
}

BrowserAutomationError BrowserAutomationError::browserNotInstalled(QString diagnostic)
{
    return {Case::BrowserNotInstalled, std::move(diagnostic), {}, std::nullopt};
}

QString BrowserAutomationError::code() const
{
    switch (m_case) {
    case Case::InvalidURL:
        return u"invalid_url"_s;
    case Case::InvalidExternalRow:
        return u"invalid_external_row"_s;
    case Case::InvalidTabAddress:
        return u"invalid_tab_address"_s;
    case Case::TabNotFound:
        return u"tab_not_found"_s;
    case Case::ScriptFailed:
        return u"script_failed"_s;
    case Case::BrowserNotInstalled:
        return u"browser_not_installed"_s;
    }
    // Reached only by a value outside the listed cases. With no default label, compilers can warn
    // when a new case is left out of the switch.
    return u"script_failed"_s;
}

// Fixed wording by case: the stored text may be a raw diagnostic and is not shown.
QString BrowserAutomationError::message() const
{
    switch (m_case) {
    case Case::InvalidURL:
        return u"This website couldn’t open. Check the address and try again."_s;
    case Case::InvalidExternalRow:
        return u"Browser tabs couldn’t load. Refresh browser access and try again."_s;
    case Case::InvalidTabAddress:
        return u"This browser tab couldn’t open. Reload the website and try again."_s;
    case Case::TabNotFound:
        return u"The blocked browser tab is no longer open."_s;
    case Case::ScriptFailed:
        return u"Browser access couldn’t be confirmed. Check browser access in Settings and try again."_s;
    case Case::BrowserNotInstalled:
        return u"This browser isn’t installed. Install it or choose another browser."_s;
    }
    return u"Browser access couldn’t be confirmed. Check browser access in Settings and try again."_s;
}

// Pairs the code with a fixed description. For example, scriptFailed with number -600 gives
// script_failed, the script sentence and -600, while its message text is left out.
BrowserAutomationError::TelemetryDetails BrowserAutomationError::telemetryDetails() const
{
    switch (m_case) {
    case Case::InvalidURL:
        return {code(), u"The browser returned a tab URL that Quorvane could not parse."_s, std::nullopt};
    case Case::InvalidExternalRow:
        return {code(), u"The browser returned a tab row that Quorvane could not parse."_s, std::nullopt};
    case Case::InvalidTabAddress:
        return {code(), u"The browser returned an invalid tab address."_s, std::nullopt};
    case Case::TabNotFound:
        return {code(), u"The blocked browser tab is no longer open."_s, std::nullopt};
    case Case::ScriptFailed:
        return {code(), u"The browser automation script failed."_s, m_number};
    case Case::BrowserNotInstalled:
        return {code(), u"The browser app is not installed."_s, std::nullopt};
    }
    // code() falls back to script_failed as well, so code and description still agree here.
    return {code(), u"The browser automation script failed."_s, m_number};
}

} // namespace quorvane
