#pragma once

#include "account/user-session-status.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// One provider's row on the account card: whether it is linked to the account, and the button that links it.
struct SettingsProviderConnection {
    Q_GADGET
    QML_VALUE_TYPE(settingsProviderConnection)
    /// "apple" or "google".
    Q_PROPERTY(QString provider MEMBER provider CONSTANT FINAL)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT FINAL)
    /// "Apple account".
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    /// "Connected" or "Connect".
    Q_PROPERTY(QString stateText MEMBER stateText CONSTANT FINAL)
    Q_PROPERTY(bool isConnected MEMBER isConnected CONSTANT FINAL)
    Q_PROPERTY(bool isLinking MEMBER isLinking CONSTANT FINAL)
    /// Takes no clicks: connected, linking, or the session is busy. A linked provider is never unlinked here.
    Q_PROPERTY(bool isBlocked MEMBER isBlocked CONSTANT FINAL)
    /// "Connect Google".
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT FINAL)
public:
    QString provider;
    QString symbol;
    QString title;
    QString stateText;
    bool isConnected = false;
    bool isLinking = false;
    bool isBlocked = false;
    QString accessibleName;

    /// Apple then Google, for the account the status carries; empty without one.
    [[nodiscard]] static QList<SettingsProviderConnection> make(const UserSessionStatus &status);
    friend bool operator==(const SettingsProviderConnection &, const SettingsProviderConnection &) = default;
};

} // namespace quorvane
