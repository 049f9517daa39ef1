#pragma once

#include "focus-runtime/block-rules/browser-block-match.h"
#include "focus-runtime/model/visit-address.h"

#include "foundation/json-forward.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace quorvane {

/// One blocked host of one control. Rules are not stored: one is made for the site that caught a URL.
struct BrowserBlockRule {
    /// The control's id in upper-case canonical form, "-", then the host.
    QString id {};
    QUuid controlID {};
    /// The site's domain as the control stores it: lower case, without a leading "www.".
    QString host {};
    QString displayName {};

    /// The rule of one site of a control.
    [[nodiscard]] static BrowserBlockRule forSite(
        const QUuid &controlID, const QString &domain, const QString &displayName);

    /// A match when the URL is http or https and its host, lower-cased and without one leading "www.", is the
    /// rule's host or lies under it. Port, path, query and fragment play no part.
    [[nodiscard]] std::optional<BrowserBlockMatch> match(const QUrl &url) const;
    [[nodiscard]] std::optional<BrowserBlockMatch> match(const VisitAddress &visit) const;

    friend bool operator==(const BrowserBlockRule &, const BrowserBlockRule &) = default;
};

/// {"id", "pactID", "host", "displayName"}, all required.
void to_json(Json &json, const BrowserBlockRule &rule);
void from_json(const Json &json, BrowserBlockRule &rule);

} // namespace quorvane
