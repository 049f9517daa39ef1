#pragma once

#include "account/keychain/quorvane-keychain-account-session-coordinator.h"
#include "web-api/hosts/quorvane-origin.h"
#include "web-api/session/quorvane-account-session-store.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace quorvane {

/// The persistent session store: the snapshot's JSON in one item of the user's keychain per API origin. The store
/// is only an address (service and account); every operation is one turn of its coordinator, so copies with equal
/// fields address the same item and never race each other. Keychain failures throw
/// `QuorvaneKeychainAccountSessionError` with the keychain's status; nothing is retried.
class QuorvaneKeychainAccountSessionStore final : public QuorvaneAccountSessionStore {
public:
    /// The app's keychain service name for account sessions, for the user's default data folder.
    static constexpr QStringView defaultServiceName = u"app.quorvane.macos.account-session";

    /// The service name for an app whose data lives under `dataHome` (the XDG data directory): `defaultServiceName`
    /// where that is `defaultDataHome`, else that name followed by ":" and the folder. Instances kept apart by their
    /// data folders share one keyring, and must not take each other's session.
    [[nodiscard]] static QString serviceName(const QString &dataHome, const QString &defaultDataHome);

    /// Every store of the process's keyring shares `coordinator`, so that their operations take turns.
    QuorvaneKeychainAccountSessionStore(
        QString service, QString account, std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> coordinator);
    /// Without an account, the one that `QuorvaneAccountSessionNamespace` names for the API origin.
    QuorvaneKeychainAccountSessionStore(QString service, std::optional<QString> account,
        const QuorvaneOrigin &apiOrigin, std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> coordinator);

    [[nodiscard]] const QString &service() const { return m_service; }
    [[nodiscard]] const QString &account() const { return m_account; }

    [[nodiscard]] QCoro::Task<QuorvaneAccountSessionSnapshot> load() override;
    [[nodiscard]] QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot) override;
    [[nodiscard]] QCoro::Task<bool> saveIfCurrent(
        QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected) override;
    [[nodiscard]] QCoro::Task<> clear() override;

private:
    QString m_service;
    QString m_account;
    std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> m_coordinator;
};

} // namespace quorvane
