#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane {

/// Which web pages may talk to the loopback endpoint: only the blocked page's own website, only by "POST" with a
/// JSON body, and with the private-network permission granted only where the browser asks for it.
namespace BlockedPageCORS {

/// "scheme://host[:port]" with the scheme and host lower-cased and a default port (80, 443) left out; none unless
/// the text is an http or https origin without user, password, path (a lone "/" aside), query or fragment.
[[nodiscard]] std::optional<QString> normalizedOrigin(const QString &text);

/// The header lines every answer to an allowed request carries, in order: "Access-Control-Allow-Origin" with the
/// request's normalised origin, the methods, the one allowed header, the cache age, "Vary" and, when the request
/// asked for it, "Access-Control-Allow-Private-Network: true". None when the request's origin is not the allowed
/// one, or it asks to send a header other than "content-type" or a method other than "POST".
[[nodiscard]] std::optional<QStringList> headerLines(
    const QMap<QString, QString> &requestHeaders, const QString &allowedOrigin);

} // namespace BlockedPageCORS

} // namespace quorvane
