/*
 * Builds the values that describe a guarded action and words them for the user. Both constructors
 * that take a kind are private, so other code gets new values from the named factories, which pair
 * a kind with the optional data it needs. The wording methods switch on the kind and read that
 * data without testing it, so a factory and its switch branches have to change together.
 */
#include "focus-runtime/protection/mac-control-protected-action.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MacBrowserProtectionAction::MacBrowserProtectionAction(Kind kind, std::optional<SupportedBrowser> browser)
    : m_kind(kind)
    , m_browser(browser)
{
}

MacBrowserProtectionAction MacBrowserProtectionAction::disableBrowser(SupportedBrowser browser)
{
    return {Kind::DisableBrowser, browser};
}

MacBrowserProtectionAction MacBrowserProtectionAction::pauseMonitoring()
{
    return {Kind::PauseMonitoring, std::nullopt};
}

QString MacBrowserProtectionAction::actionPhrase(const QString &browserName) const
{
    switch (m_kind) {
    case Kind::DisableBrowser:
        // The dereference relies on disableBrowser having stored a browser, and it runs only when
        // no display name was passed.
        return u"turning off blocking in "_s + (browserName.isEmpty() ? shortName(*m_browser) : browserName);
    case Kind::PauseMonitoring:
        return u"pausing browser monitoring"_s;
    }
    Q_UNREACHABLE();
}

MacControlProtectedAction::MacControlProtectedAction(
    Kind kind, QUuid controlId, std::optional<MacBrowserProtectionAction> change)
    : m_kind(kind)
    , m_controlId(controlId)
    , m_browserChange(change)
{
}

MacControlProtectedAction MacControlProtectedAction::edit(const QUuid &controlId)
{
    return {Kind::Edit, controlId, std::nullopt};
}

MacControlProtectedAction MacControlProtectedAction::remove(const QUuid &controlId)
{
    return {Kind::Delete, controlId, std::nullopt};
}

MacControlProtectedAction MacControlProtectedAction::quit(const QUuid &controlId)
{
    return {Kind::Quit, controlId, std::nullopt};
}

MacControlProtectedAction MacControlProtectedAction::signOut(const QUuid &controlId)
{
    return {Kind::SignOut, controlId, std::nullopt};
}

MacControlProtectedAction MacControlProtectedAction::browserBlocking(
    const QUuid &controlId, MacBrowserProtectionAction change)
{
    return {Kind::BrowserBlocking, controlId, change};
}

bool MacControlProtectedAction::isChecklistAction() const
{
    // Stated by exclusion, so a kind added later counts as a checklist action unless it is named
    // here.
    return m_kind != Kind::Edit && m_kind != Kind::Delete;
}

QString MacControlProtectedAction::protectionReason(const QString &browserName) const
{
    switch (m_kind) {
    case Kind::Edit:
    case Kind::Delete:
        return u"is keeping editing and deletion locked."_s;
    case Kind::Quit:
        return u"is keeping Quorvane open."_s;
    case Kind::SignOut:
        return u"is keeping sign out locked."_s;
    case Kind::BrowserBlocking:
        // The phrase lands mid-sentence, which is why actionPhrase starts in lower case and has no
        // full stop: pausing gives "is preventing pausing browser monitoring."
        return u"is preventing "_s + m_browserChange->actionPhrase(browserName) + u"."_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
