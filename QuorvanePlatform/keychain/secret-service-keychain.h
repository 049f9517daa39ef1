#pragma once

#include "keychain.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quorvane {

class SecretServiceSessionCipher;

/// The keychain of a Linux desktop: the freedesktop Secret Service (GNOME Keyring, KWallet) on the session bus.
/// Nothing is ever written elsewhere, so without a secret service every operation fails with
/// `KeychainError::Case::ServiceUnavailable` and no secret reaches the disk in the clear.
/// Where the service asks the user first (to unlock a keyring, or to create the first one), the operation waits for
/// the answer however long it takes, on the event loop; a dismissed window fails with
/// `KeychainError::Case::PromptDismissed`. Operations must run on a thread with an event loop (the main thread in
/// the app). Secrets cross the bus encrypted with a session key agreed with the service; only a service that
/// refuses encrypted sessions gets them in the clear.
class SecretServiceKeychain final : public Keychain {
public:
    /// The desktop's own secret service on the session bus.
    SecretServiceKeychain();
    /// A secret service under another bus name, or on another bus.
    SecretServiceKeychain(QDBusConnection bus, QString serviceName);

    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) override;
    [[nodiscard]] QCoro::Task<> write(QString service, QString account, QString label, QByteArray data) override;
    [[nodiscard]] QCoro::Task<> remove(QString service, QString account) override;

    /// Whether a secret service is registered on the session bus, or can be started by it.
    [[nodiscard]] static QCoro::Task<bool> isServiceAvailable();

private:
    struct Items {
        QList<QDBusObjectPath> unlocked;
        QList<QDBusObjectPath> locked;
    };
    struct Session {
        QDBusObjectPath path;
        /// None where the service speaks only "plain".
        std::shared_ptr<const SecretServiceSessionCipher> cipher;
    };

    [[nodiscard]] QCoro::Task<> ensureServiceStarted();
    [[nodiscard]] QCoro::Task<QDBusMessage> call(
        QString path, QString interface, QString method, QVariantList arguments, const char *operation);
    [[nodiscard]] QCoro::Task<Items> searchItems(QString service, QString account, const char *operation);
    [[nodiscard]] QCoro::Task<QList<QDBusObjectPath>> unlock(QList<QDBusObjectPath> objects, const char *operation);
    [[nodiscard]] QCoro::Task<QDBusObjectPath> defaultCollection(const char *operation);
    [[nodiscard]] QCoro::Task<Session> openSession(const char *operation);
    void closeSession(const Session &session);
    /// Shows the service's window for `prompt` and waits for the user's answer; the answer's result value.
    [[nodiscard]] QCoro::Task<QDBusVariant> performPrompt(QDBusObjectPath prompt, const char *operation);

    QDBusConnection m_bus;
    QString m_serviceName;
    bool m_isDesktopService;
    bool m_hasLoggedPlainSession = false;
};

} // namespace quorvane
