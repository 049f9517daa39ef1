#pragma once

#include "web-api/hosts/quorvane-origin-error.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>

namespace quorvane {

/// A validated web origin: "http" or "https", a lower-case host and a port only where it is not the scheme's
/// default; no credentials, path, query or fragment. Plain "http" is accepted only for loopback hosts
/// (127.0.0.0/8, ::1, localhost), so a session cookie never crosses a network unencrypted.
class QuorvaneOrigin {
public:
    /// Throws `QuorvaneOriginError`; surrounding white space is ignored.
    explicit QuorvaneOrigin(QStringView text);

    [[nodiscard]] const QUrl &url() const { return m_url; }
    /// Scheme, "://", host and a non-default port, without a trailing "/".
    [[nodiscard]] QString absoluteString() const;
    /// Whether the host is a loopback address.
    [[nodiscard]] static bool isLoopbackHost(QStringView host);

    friend bool operator==(const QuorvaneOrigin &a, const QuorvaneOrigin &b) { return a.m_url == b.m_url; }
    friend size_t qHash(const QuorvaneOrigin &origin, size_t seed = 0) { return qHash(origin.m_url, seed); }

private:
    QUrl m_url;
};

} // namespace quorvane
