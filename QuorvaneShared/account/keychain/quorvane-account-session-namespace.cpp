/*
 * Picks the keychain account name for an API origin by comparing its URL with the production one,
 * so equal URLs share one item.
 */
#include "quorvane-account-session-namespace.h"

#include "web-api/hosts/quorvane-hosts.h"

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneAccountSessionNamespace {

QString keychainAccount(const QuorvaneOrigin &apiOrigin)
{
    if (apiOrigin.url() == QuorvaneHosts::productionAPIOrigin().url())
        return u"default"_s;
    return u"origin:"_s + apiOrigin.absoluteString();
}

} // namespace quorvane::QuorvaneAccountSessionNamespace
