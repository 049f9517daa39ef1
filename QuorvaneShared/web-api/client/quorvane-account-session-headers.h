#pragma once

#include "foundation/date.h"
#include "web-api/client/quorvane-account-api-request.h"
#include "web-api/session/quorvane-account-session-snapshot.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace quorvane {

/// The cookie rules of the account session: how the stored cookies go out with a request, and how a response's
/// Set-Cookie fields change them. Every cookie is treated alike; the server decides which one carries the session.
namespace QuorvaneAccountSessionHeaders {

inline constexpr char cookieHeaderName[] = "Cookie";
inline constexpr char setCookieHeaderName[] = "Set-Cookie";

/// One instruction read from a Set-Cookie string.
struct CookieUpdate {
    QString name {};
    QString value {};
    bool shouldDelete = false;

    friend bool operator==(const CookieUpdate &, const CookieUpdate &) = default;
};

/// One cookie of a stored cookie header.
struct Cookie {
    QString name {};
    QString value {};

    friend bool operator==(const Cookie &, const Cookie &) = default;
};

/// The bytes of the Cookie field for the stored cookie header; none when the header is absent or empty.
[[nodiscard]] std::optional<QByteArray> cookieHeaderValue(const QuorvaneAccountSessionSnapshot &snapshot);

/// Sets the request's Cookie field to the stored cookie header when there is a non-empty one.
void applyCookieHeader(const QuorvaneAccountSessionSnapshot &snapshot, QuorvaneAccountAPIRequest &request);

/// The snapshot with the response's Set-Cookie updates applied to its cookie header, in the order received; the
/// other fields are copied. `now` is when the response arrived: an Expires date not after it deletes the cookie.
/// A response that sets no readable cookie returns the snapshot unchanged, its header not rewritten.
[[nodiscard]] QuorvaneAccountSessionSnapshot merge(const QuorvaneAccountSessionSnapshot &snapshot,
    const QList<std::pair<QByteArray, QByteArray>> &headerFields, Date now);

/// The cookies of a stored header; malformed pieces are left out.
[[nodiscard]] QList<Cookie> parseCookieHeader(const std::optional<QString> &cookieHeader);

/// Reads one cookie string; none when it is dropped.
[[nodiscard]] std::optional<CookieUpdate> parseSetCookie(const QString &text, Date now);

/// An Expires value in the RFC 1123, RFC 850 or asctime form, read in UTC.
[[nodiscard]] std::optional<Date> parseCookieDate(const QString &text);

} // namespace QuorvaneAccountSessionHeaders

} // namespace quorvane
