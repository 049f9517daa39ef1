#include "focus-allowed-session.h"

#include "focus-runtime/model/control-site-match.h"

namespace quorvane {

bool FocusAllowedSession::allowsURL(const QUrl &url) const
{
    const QString host = ControlSiteMatch::urlHost(url).toLower();
    if (host.isEmpty())
        return false;
    for (const QString &domain : allowedDomains) {
        if (ControlSiteMatch::hostMatchesDomain(host, domain))
            return true;
    }
    return false;
}

void to_json(Json &json, const FocusAllowedSession &session)
{
    json = Json::object();
    encode(json, "id", session.id);
    encode(json, "startedAt", session.startedAt);
    encode(json, "endsAt", session.endsAt);
    encode(json, "pactIDs", session.controlIDs);
    encode(json, "allowedDomains", session.allowedDomains);
    encode(json, "sourceDomain", session.sourceDomain);
}

void from_json(const Json &json, FocusAllowedSession &session)
{
    requireObject(json);
    session = FocusAllowedSession {.id = decode<QUuid>(json, "id"),
        .startedAt = decode<Date>(json, "startedAt"),
        .endsAt = decode<Date>(json, "endsAt"),
        .controlIDs = decode<QList<QUuid>>(json, "pactIDs"),
        .allowedDomains = decode<QList<QString>>(json, "allowedDomains"),
        .sourceDomain = decode<QString>(json, "sourceDomain")};
}

} // namespace quorvane
