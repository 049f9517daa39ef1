/*
 * Turns one parsed HTTP request into the values an endpoint needs, checking each at the moment it
 * is read. A reading that fails throws a WebServiceRefusal with status 400, or 415 for a body of
 * the wrong media type, while something absent and optional comes back as nullopt. The object
 * keeps only a reference, so the httplib request must outlive it.
 */
#include "web-service-request.h"

#include "web-secure-random.h"

#include <QUrlQuery>

#include <httplib.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QString toText(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

/// The media type of a Content-Type value: before any parameter, trimmed, lower-cased.
QString mediaType(const std::string &contentType)
{
    return toText(contentType).section(u';', 0, 0).trimmed().toLower();
}

} // namespace

WebServiceRequest::WebServiceRequest(const httplib::Request &request)
    : m_request(request)
{
}

QString WebServiceRequest::pathParameter(int index) const
{
    // Group 0 is the whole matched path, so the first real group is 1. The sign is checked before
    // the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= m_request.matches.size())
        throw WebServiceRefusal::invalidRequest(u"request path is invalid"_s);
    return toText(m_request.matches[index].str());
}

std::optional<QString> WebServiceRequest::queryItem(const char *name) const
{
    // The parameters are a multimap: ?a=1&a=2 yields a range of two and is refused, so neither
    // value is picked silently.
    const auto [first, last] = m_request.params.equal_range(name);
    if (first == last)
        return std::nullopt;
    if (std::next(first) != last)
        throw WebServiceRefusal::invalidRequest(u"query item \"%1\" is repeated"_s.arg(QLatin1StringView(name)));
    return toText(first->second);
}

void WebServiceRequest::requireQueryItemsAmong(std::initializer_list<const char *> names) const
{
    for (const auto &[name, value] : m_request.params) {
        if (std::none_of(names.begin(), names.end(), [&](const char *known) { return name == known; }))
            throw WebServiceRefusal::invalidRequest(u"query item \"%1\" is unknown"_s.arg(toText(name)));
    }
}

std::optional<QString> WebServiceRequest::header(const char *name) const
{
    if (!m_request.has_header(name))
        return std::nullopt;
    return toText(m_request.get_header_value(name));
}

std::optional<QString> WebServiceRequest::sessionToken() const
{
    const auto cookies = header("Cookie");
    if (!cookies)
        return std::nullopt;
    const QString prefix = QLatin1StringView(sessionCookieName) + u'=';
    for (const QString &piece : cookies->split(u';')) {
        const QString cookie = piece.trimmed();
        if (!cookie.startsWith(prefix))
            continue;
        // The first cookie of this name decides: if its value has the wrong shape the result is
        // nullopt, and later cookies of the same name are not tried.
        const QString token = cookie.sliced(prefix.size());
        return WebSecureRandom::isToken(token) ? std::optional(token) : std::nullopt;
    }
    return std::nullopt;
}

Json WebServiceRequest::jsonDocument() const
{
    if (!m_request.has_header("Content-Type")
        || mediaType(m_request.get_header_value("Content-Type")) != u"application/json"_s)
        throw WebServiceRefusal(415, u"unsupported_media_type"_s, u"request body must be application/json"_s);
    try {
        return parseJson(m_request.body);
    } catch (const DecodingError &) {
        throw WebServiceRefusal::invalidRequest(u"request body is not JSON"_s);
    }
}

WebServiceRefusal WebServiceRequest::invalidBody(const DecodingError &error)
{
    const QString where = error.keyPath().isEmpty() ? QString() : u" at \"%1\""_s.arg(error.keyPath());
    return WebServiceRefusal::invalidRequest(u"request body is invalid"_s + where);
}

QMap<QString, QString> WebServiceRequest::formFields() const
{
    // A missing header reads as an empty value, which is not the form type and ends in the same
    // 415.
    if (mediaType(m_request.get_header_value("Content-Type")) != u"application/x-www-form-urlencoded"_s)
        throw WebServiceRefusal(415, u"unsupported_media_type"_s, u"form must be application/x-www-form-urlencoded"_s);
    QMap<QString, QString> fields;
    QString body = toText(m_request.body);
    // Forms write a space as "+", which QUrlQuery would keep.
    body.replace(u'+', u' ');
    // The plus signs were replaced before this percent-decoding, so an escaped one survives:
    // a+b%2Bc becomes "a b+c".
    for (const auto &[name, value] : QUrlQuery(body).queryItems(QUrl::FullyDecoded)) {
        if (fields.contains(name))
            throw WebServiceRefusal::invalidRequest(u"form field \"%1\" is repeated"_s.arg(name));
        fields.insert(name, value);
    }
    return fields;
}

} // namespace quorvane
