/*
 * Turns a data folder and an API origin into a keychain address and passes each operation with
 * that address to the shared coordinator. The store itself keeps no session content and does no
 * locking.
 */
#include "quorvane-keychain-account-session-store.h"

#include "account/keychain/quorvane-account-session-namespace.h"

#include <QDir>

namespace quorvane {

QString QuorvaneKeychainAccountSessionStore::serviceName(const QString &dataHome, const QString &defaultDataHome)
{
    const QString folder = QDir::cleanPath(dataHome);
    // Both paths are cleaned as text first: with the default "/u/share", "/u/x/../share/" also
    // gives the plain name, while "/u/test" adds ":/u/test". Symbolic links are not resolved.
    if (folder.isEmpty() || folder == QDir::cleanPath(defaultDataHome))
        return defaultServiceName.toString();
    return defaultServiceName.toString() + u':' + folder;
}

QuorvaneKeychainAccountSessionStore::QuorvaneKeychainAccountSessionStore(
    QString service, QString account, std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> coordinator)
    : m_service(std::move(service))
    , m_account(std::move(account))
    , m_coordinator(std::move(coordinator))
{
}

// Only an absent account is derived from the origin; an empty string is used as it stands.
QuorvaneKeychainAccountSessionStore::QuorvaneKeychainAccountSessionStore(QString service,
    std::optional<QString> account, const QuorvaneOrigin &apiOrigin,
    std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> coordinator)
    : QuorvaneKeychainAccountSessionStore(std::move(service),
        account ? std::move(*account) : QuorvaneAccountSessionNamespace::keychainAccount(apiOrigin),
        std::move(coordinator))
{
}

QCoro::Task<QuorvaneAccountSessionSnapshot> QuorvaneKeychainAccountSessionStore::load()
{
    // The address is passed by value, so the running task does not depend on this store staying
    // alive.
    return m_coordinator->load(m_service, m_account);
}

QCoro::Task<> QuorvaneKeychainAccountSessionStore::save(QuorvaneAccountSessionSnapshot snapshot)
{
    return m_coordinator->save(std::move(snapshot), m_service, m_account);
}

QCoro::Task<bool> QuorvaneKeychainAccountSessionStore::saveIfCurrent(
    QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected)
{
    return m_coordinator->saveIfCurrent(std::move(replacement), std::move(expected), m_service, m_account);
}

QCoro::Task<> QuorvaneKeychainAccountSessionStore::clear()
{
    return m_coordinator->clear(m_service, m_account);
}

} // namespace quorvane
