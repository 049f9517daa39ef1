/*
 * Turns a session status into display rows for Apple and Google, with their texts and flags
 * already worked out. The rows keep no link to the status, so they must be made again when it
 * changes.
 */
#include "settings/settings-provider-connection.h"

#include "foundation/raw-value-enum.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QList<SettingsProviderConnection> SettingsProviderConnection::make(const UserSessionStatus &status)
{
    const std::optional<QuorvaneAccountMeData> &account = status.account();
    if (!account)
        return {};
    // Any kind other than signed in or signed out blocks both rows. While Google is being linked,
    // the Google row has isLinking set, and the Apple row is blocked through isBusy alone if not
    // yet connected.
    const bool isBusy
        = status.kind() != UserSessionStatus::Kind::SignedIn && status.kind() != UserSessionStatus::Kind::SignedOut;
    QList<SettingsProviderConnection> rows;
    for (const QuorvaneAccountProvider provider : {QuorvaneAccountProvider::Apple, QuorvaneAccountProvider::Google}) {
        const bool isApple = provider == QuorvaneAccountProvider::Apple;
        const QString name = isApple ? u"Apple"_s : u"Google"_s;
        const bool isConnected = account->linkedProviders.contains(provider);
        const bool isLinking = status.kind() == UserSessionStatus::Kind::Linking && status.provider() == provider;
        const QString stateText = isConnected ? u"Connected"_s : u"Connect"_s;
        rows.append({.provider = QString(rawValue(provider)),
            .symbol = isApple ? u"apple.logo"_s : u"google.logo"_s,
            .title = name + u" account"_s,
            .stateText = stateText,
            .isConnected = isConnected,
            .isLinking = isLinking,
            .isBlocked = isConnected || isLinking || isBusy,
            .accessibleName = stateText + u' ' + name});
    }
    return rows;
}

} // namespace quorvane
