#pragma once

#include "foundation/json-forward.h"

#include <QString>
#include <QUrl>
#include <QUuid>

namespace quorvane {

/// A tab URL that one control's site caught.
struct BrowserBlockMatch {
    /// The id of the rule that caught it.
    QString ruleID {};
    QUuid controlID {};
    /// The site's domain, not the URL's host.
    QString domain {};
    QString displayName {};
    /// The tab URL exactly as it was tested.
    QUrl originalURL {};

    /// The rule id, "|" and the tested URL's text: two tabs on different pages of one site differ.
    [[nodiscard]] QString id() const;

    friend bool operator==(const BrowserBlockMatch &, const BrowserBlockMatch &) = default;
};

/// {"ruleID", "pactID", "domain", "displayName", "originalURL"}, all required.
void to_json(Json &json, const BrowserBlockMatch &match);
void from_json(const Json &json, BrowserBlockMatch &match);

} // namespace quorvane
