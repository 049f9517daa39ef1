#pragma once

#include "browser-monitoring/browsers/supported-browser.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace quorvane {

/// A change that would weaken browser enforcement: turning blocking off in one browser, or pausing monitoring.
class MacBrowserProtectionAction {
public:
    enum class Kind { DisableBrowser, PauseMonitoring };

    [[nodiscard]] static MacBrowserProtectionAction disableBrowser(SupportedBrowser browser);
    [[nodiscard]] static MacBrowserProtectionAction pauseMonitoring();

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// The browser of `DisableBrowser`.
    [[nodiscard]] std::optional<SupportedBrowser> browser() const { return m_browser; }
    /// "turning off blocking in Chromium", "pausing browser monitoring". `browserName` names the browser as the
    /// user knows it here; empty, the browser's short name.
    [[nodiscard]] QString actionPhrase(const QString &browserName = {}) const;

    friend bool operator==(const MacBrowserProtectionAction &, const MacBrowserProtectionAction &) = default;

private:
    MacBrowserProtectionAction(Kind kind, std::optional<SupportedBrowser> browser);

    Kind m_kind;
    std::optional<SupportedBrowser> m_browser;
};

/// An action that a hardened control may hold back. Editing and deleting name the control they change; quitting,
/// signing out and browser changes name the checklist control whose authorisation is being asked for.
class MacControlProtectedAction {
public:
    enum class Kind { Edit, Delete, Quit, SignOut, BrowserBlocking };

    [[nodiscard]] static MacControlProtectedAction edit(const QUuid &controlId);
    [[nodiscard]] static MacControlProtectedAction remove(const QUuid &controlId);
    [[nodiscard]] static MacControlProtectedAction quit(const QUuid &controlId);
    [[nodiscard]] static MacControlProtectedAction signOut(const QUuid &controlId);
    [[nodiscard]] static MacControlProtectedAction browserBlocking(
        const QUuid &controlId, MacBrowserProtectionAction change);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QUuid &controlId() const { return m_controlId; }
    /// The change of `BrowserBlocking`.
    [[nodiscard]] const std::optional<MacBrowserProtectionAction> &browserChange() const { return m_browserChange; }
    /// Whether the action is guarded by the hardened-quitting checklist rather than by its own control.
    [[nodiscard]] bool isChecklistAction() const;
    /// The end of the sentence that follows the control's name: "is keeping Quorvane open." `browserName` as for
    /// `MacBrowserProtectionAction::actionPhrase`.
    [[nodiscard]] QString protectionReason(const QString &browserName = {}) const;

    friend bool operator==(const MacControlProtectedAction &, const MacControlProtectedAction &) = default;

private:
    MacControlProtectedAction(Kind kind, QUuid controlId, std::optional<MacBrowserProtectionAction> change);

    Kind m_kind;
    QUuid m_controlId;
    std::optional<MacBrowserProtectionAction> m_browserChange;
};

} // namespace quorvane
