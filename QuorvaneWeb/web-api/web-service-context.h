#pragma once

#include "foundation/clock.h"
#include "web-api/web-service-database.h"
#include "web-api/web-service-key.h"

#include <QString>

namespace quorvane {

/// What every endpoint of the service works with.
struct WebServiceContext {
    WebServiceDatabase &database;
    const Clock &clock;
    /// The key of the codes kept as digests.
    const WebServiceKey &key;
    /// "http://127.0.0.1:<port>", the origin of both the API and the website; the addresses the service hands
    /// out are built on it.
    QString origin;
};

} // namespace quorvane
