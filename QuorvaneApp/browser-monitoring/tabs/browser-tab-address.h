#pragma once

#include "foundation/json-forward.h"

#include <QString>

#include <optional>

namespace quorvane {

/// Where one browser tab was when the tabs were listed. Pending unlock requests store it, so its keys and its
/// validity rule are part of the stored format.
struct BrowserTabAddress {
    /// 1-based position of the window.
    qint64 window = 1;
    /// 1-based position of the tab within that window.
    qint64 tab = 1;
    /// The browser instance that owns the tab.
    std::optional<qint32> processIdentifier {};
    /// The browser's own identifiers, present together (never for Safari).
    std::optional<QString> windowID {};
    std::optional<QString> tabID {};

    /// "412:tab:9" with a process and a tab identifier; else "1,3", with ",412" added when the process is known.
    [[nodiscard]] QString identifierText() const;
    /// Positions of at least 1, a positive process when there is one, and either no browser identifiers or both,
    /// non-empty, together with a process.
    [[nodiscard]] bool isValid() const;

    friend bool operator==(const BrowserTabAddress &, const BrowserTabAddress &) = default;
};

/// {"window", "tab"} always, "processIdentifier", "windowID" and "tabID" only when present. Reading requires the
/// positions (a missing one or one of the wrong type fails as usual); an address that decodes but is not valid
/// fails with `DecodingError` (invalid value) whose detail is the window and tab positions, "1,2", so the
/// enclosing record's decoder reports where it sits.
void to_json(Json &json, const BrowserTabAddress &address);
void from_json(const Json &json, BrowserTabAddress &address);

} // namespace quorvane
