/*
 * Builds the URL that batches are posted to and decides whether a configured host may be used at
 * all, judging scheme, host name and user info without any name lookup.
 */
#include "quorvane-analytics-configuration.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace quorvane {

QUrl QuorvaneAnalyticsConfiguration::batchEndpoint() const
{
    QUrl endpoint = host;
    QString path = endpoint.path();
    // One trailing slash goes, so the paths "/api" and "/api/" both give "/api/batch", and an
    // empty path gives "/batch".
    if (path.endsWith(u'/'))
        path.chop(1);
    endpoint.setPath(path + u"/batch"_s);
    return endpoint;
}

bool QuorvaneAnalyticsConfiguration::hasAllowedHost() const
{
    if (!host.isValid() || host.host().isEmpty() || !host.userInfo().isEmpty())
        return false;
    const QString scheme = host.scheme().toLower();
    if (scheme == u"https")
        return true;
    return scheme == u"http" && hasLoopbackHost();
}

bool QuorvaneAnalyticsConfiguration::hasLoopbackHost() const
{
    if (host.host().compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace quorvane
