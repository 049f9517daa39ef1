/*
 * Turns a rejected origin into two texts: a fixed snake_case code for programs and an English
 * sentence for people. The constructor stores the case and optional payload as given, and both
 * texts are computed from them on demand. Neither switch has a default branch, so a compiler that
 * warns about unhandled enum values can point out a case added without its texts.
 */
#include "quorvane-origin-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneOriginError::QuorvaneOriginError(Case errorCase, std::optional<QString> payload)
    : m_case(errorCase)
    , m_payload(std::move(payload))
{
}

QString QuorvaneOriginError::code() const
{
    switch (m_case) {
    case Case::Invalid:
        return u"invalid"_s;
    case Case::UnsupportedScheme:
        return u"unsupported_scheme"_s;
    case Case::PathNotAllowed:
        return u"path_not_allowed"_s;
    case Case::Empty:
        return u"empty"_s;
    case Case::MissingHost:
        return u"missing_host"_s;
    case Case::CredentialsNotAllowed:
        return u"credentials_not_allowed"_s;
    case Case::QueryNotAllowed:
        return u"query_not_allowed"_s;
    case Case::FragmentNotAllowed:
        return u"fragment_not_allowed"_s;
    case Case::InsecureScheme:
        return u"insecure_scheme"_s;
    }
    // Reached only when m_case holds a value outside the enum.
    return u"invalid"_s;
}

QString QuorvaneOriginError::message() const
{
    const QString payload = m_payload.value_or(QString());
    switch (m_case) {
    case Case::Invalid:
        return u"origin is not a valid URL: "_s + payload;
    case Case::UnsupportedScheme:
        // Reads m_payload directly because an absent payload has its own wording here: "ftp" ends
        // the sentence in "not ftp", no payload in "not a missing scheme".
        return u"origin must use http or https, not "_s + m_payload.value_or(u"a missing scheme"_s);
    case Case::PathNotAllowed:
        return u"origin must not include a path: "_s + payload;
    case Case::Empty:
        return u"origin must not be empty"_s;
    case Case::MissingHost:
        return u"origin must include a host"_s;
    case Case::CredentialsNotAllowed:
        return u"origin must not include credentials"_s;
    case Case::QueryNotAllowed:
        return u"origin must not include a query"_s;
    case Case::FragmentNotAllowed:
        return u"origin must not include a fragment"_s;
    case Case::InsecureScheme:
        return u"origin must use https unless its host is a loopback address: "_s + payload;
    }
    return {};
}

} // namespace quorvane
