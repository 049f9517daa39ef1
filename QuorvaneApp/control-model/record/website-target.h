#pragma once

#include "foundation/json-forward.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

namespace quorvane {

/// One site a control limits. Made from typed text, both fields hold the normalised domain. A target's identity
/// in lists is its domain.
struct WebsiteTarget {
    /// The normalised host: lower-case a-z, 0-9, "." and "-", no leading or trailing dot, no leading "www.".
    QString domain {};
    QString displayName {};

    /// A target whose domain and display name are both `domain`.
    [[nodiscard]] static WebsiteTarget fromDomain(const QString &domain);

    /// The host that typed text names ("https://WWW.Example.com/path" gives "example.com"), or the empty text when
    /// it names none usable. Letters outside a-z are refused, never converted to an ASCII form.
    [[nodiscard]] static QString normalizeDomain(QStringView text);

    /// The targets of the composer's free-text site input: pieces separated by "," or line feeds, each normalised;
    /// unusable pieces and repeated domains are dropped, first appearances keep their order.
    [[nodiscard]] static QList<WebsiteTarget> domainsFromSiteInput(QStringView text);

    /// Whether any character lies outside lower-case a-z, 0-9, "." and "-"; false for the empty text.
    [[nodiscard]] static bool containsInvalidHostCharacter(QStringView text);

    friend bool operator==(const WebsiteTarget &, const WebsiteTarget &) = default;
};

[[nodiscard]] size_t qHash(const WebsiteTarget &target, size_t seed = 0);

/// {"domain", "displayName"}, both required.
void to_json(Json &json, const WebsiteTarget &target);
void from_json(const Json &json, WebsiteTarget &target);

} // namespace quorvane
