/*
 * Decides whether a visit passes during an allowed session, by its host alone, and stores sessions
 * as JSON. The caller of the member functions chooses the date encoding, while the free functions
 * fix one.
 */
#include "focus-allowed-session.h"

#include "focus-runtime/model/control-site-match.h"
#include "foundation/json-coding.h"

namespace quorvane {

bool FocusAllowedSession::allowsURL(const QUrl &url) const
{
    return allowsVisit(VisitAddress(url));
}

bool FocusAllowedSession::allowsVisit(const VisitAddress &visit) const
{
    // Lowered to match the stored domains, which are lower-case.
    const QString host = visit.host.toLower();
    if (host.isEmpty())
        return false;
    // One matching domain is enough; an empty list lets nothing pass.
    for (const QString &domain : allowedDomains) {
        if (ControlSiteMatch::hostMatchesDomain(host, domain))
            return true;
    }
    return false;
}

Json FocusAllowedSession::toJson(DateEncoding encoding) const
{
    Json json = Json::object();
    encode(json, "id", id);
    json["startedAt"] = encodeDate(startedAt, encoding);
    json["endsAt"] = encodeDate(endsAt, encoding);
    // `fromJson` reads this same key, so changing it on one side only would make stored sessions
    // unreadable.
    encode(json, "pactIDs", controlIDs);
    encode(json, "allowedDomains", allowedDomains);
    encode(json, "sourceDomain", sourceDomain);
    return json;
}

FocusAllowedSession FocusAllowedSession::fromJson(const Json &json, DateEncoding encoding)
{
    requireObject(json);
    return FocusAllowedSession {.id = decode<QUuid>(json, "id"),
        .startedAt = decodeDate(json, "startedAt", encoding),
        .endsAt = decodeDate(json, "endsAt", encoding),
        .controlIDs = decode<QList<QUuid>>(json, "pactIDs"),
        .allowedDomains = decode<QList<QString>>(json, "allowedDomains"),
        .sourceDomain = decode<QString>(json, "sourceDomain")};
}

void to_json(Json &json, const FocusAllowedSession &session)
{
    // Must stay the same encoding as in `from_json` below, or dates would not survive a round
    // trip. For another encoding, call `toJson` directly.
    json = session.toJson(DateEncoding::SecondsSinceReference);
}

void from_json(const Json &json, FocusAllowedSession &session)
{
    session = FocusAllowedSession::fromJson(json, DateEncoding::SecondsSinceReference);
}

} // namespace quorvane
