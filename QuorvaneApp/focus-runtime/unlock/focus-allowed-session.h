#pragma once

#include "focus-runtime/model/visit-address.h"

#include "foundation/json-forward.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

namespace quorvane {

/// The running exception to enforcement: from `startedAt` up to (not including) `endsAt`, the allowed domains of its
/// controls pass. At most one runs at a time.
struct FocusAllowedSession {
    /// The id of the pending unlock request it was granted from.
    QUuid id {};
    Date startedAt {};
    Date endsAt {};
    /// The controls whose blocks it lifts; stored under "pactIDs".
    QList<QUuid> controlIDs {};
    /// Lower-case domains.
    QList<QString> allowedDomains {};
    /// The blocked domain it was granted for.
    QString sourceDomain {};

    /// Whether the URL's lower-cased host is one of the allowed domains or lies under one; scheme, port and path
    /// play no part, and a URL without a host never passes.
    [[nodiscard]] bool allowsURL(const QUrl &url) const;
    [[nodiscard]] bool allowsVisit(const VisitAddress &visit) const;

    /// All six keys written always and required when reading.
    [[nodiscard]] Json toJson(DateEncoding encoding) const;
    [[nodiscard]] static FocusAllowedSession fromJson(const Json &json, DateEncoding encoding);

    friend bool operator==(const FocusAllowedSession &, const FocusAllowedSession &) = default;
};

void to_json(Json &json, const FocusAllowedSession &session);
void from_json(const Json &json, FocusAllowedSession &session);

} // namespace quorvane
