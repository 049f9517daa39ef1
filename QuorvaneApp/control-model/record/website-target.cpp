#include "website-target.h"

#include "foundation/json-coding.h"
#include "website-url-host.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// The first piece between separators, skipping empty ones; the text itself when every piece is empty.
QString firstPiece(const QString &text, QChar separator)
{
    // Hosts read from URLs never hold a separator, and every tab's host comes this way.
    if (!text.contains(separator))
        return text;
    const QStringList pieces = text.split(separator, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? text : pieces.first();
}

} // namespace

WebsiteTarget WebsiteTarget::fromDomain(const QString &domain)
{
    return WebsiteTarget {.domain = domain, .displayName = domain};
}

QString WebsiteTarget::normalizeDomain(QStringView text)
{
    QString host = text.trimmed().toString().toLower();
    if (host.isEmpty())
        return {};
    // The URL reading keeps the host as typed: an international name is refused below rather than turned into an
    // "xn--" name that the user never wrote.
    if (host.contains(u"://"_s)) {
        if (std::optional<QString> urlHost = websiteUrlHost(host))
            host = std::move(*urlHost);
    }
    for (const QChar separator : {u'/', u'?', u'#'})
        host = firstPiece(host, separator);
    if (host.startsWith(u"www."_s))
        host.remove(0, 4);
    if (containsInvalidHostCharacter(host))
        return {};
    qsizetype start = 0;
    qsizetype end = host.size();
    while (start < end && host[start] == u'.')
        ++start;
    while (end > start && host[end - 1] == u'.')
        --end;
    return host.mid(start, end - start);
}

QList<WebsiteTarget> WebsiteTarget::domainsFromSiteInput(QStringView text)
{
    QList<WebsiteTarget> targets;
    QSet<QString> seen;
    qsizetype pieceStart = 0;
    for (qsizetype index = 0; index <= text.size(); ++index) {
        if (index < text.size() && text[index] != u',' && text[index] != u'\n')
            continue;
        const QStringView piece = text.mid(pieceStart, index - pieceStart).trimmed();
        pieceStart = index + 1;
        if (piece.isEmpty())
            continue;
        const QString domain = normalizeDomain(piece);
        if (domain.isEmpty() || seen.contains(domain))
            continue;
        seen.insert(domain);
        targets.append(fromDomain(domain));
    }
    return targets;
}

bool WebsiteTarget::containsInvalidHostCharacter(QStringView text)
{
    // UTF-16 units suffice: every allowed character is ASCII, and any unit of a surrogate pair is outside the set.
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const bool isAllowed
            = (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'-';
        if (!isAllowed)
            return true;
    }
    return false;
}

size_t qHash(const WebsiteTarget &target, size_t seed)
{
    return qHashMulti(seed, target.domain, target.displayName);
}

void to_json(Json &json, const WebsiteTarget &target)
{
    json = Json::object();
    encode(json, "domain", target.domain);
    encode(json, "displayName", target.displayName);
}

void from_json(const Json &json, WebsiteTarget &target)
{
    requireObject(json);
    target = WebsiteTarget {
        .domain = decode<QString>(json, "domain"), .displayName = decode<QString>(json, "displayName")};
}

} // namespace quorvane
