#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvane {

/// A visited URL with the host forms the site rules compare, worked out once: a tab's address meets several rules
/// on its way to a redirect (the site index, the plan, the running session, the friction seed, the block rule), and
/// each would otherwise take the URL apart again.
struct VisitAddress {
    VisitAddress() = default;
    explicit VisitAddress(QUrl visited);

    QUrl url {};
    /// The host as the URL gives it (international names in their ASCII form); empty without one.
    QString host {};
    /// The URL is http or https.
    bool isWeb = false;
    /// The host of an http or https URL, lower-cased and normalised like a site's domain; none for another scheme or
    /// a URL without a host.
    std::optional<QString> matchableHost {};

    friend bool operator==(const VisitAddress &, const VisitAddress &) = default;
};

} // namespace quorvane
