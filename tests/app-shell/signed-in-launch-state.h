#pragma once

// What a launch of a user who finished onboarding and is signed in finds on disk and in the keyring. Include after
// the account tests' support, which brings the fake server and the task helpers.

#include "account/keychain/quorvane-keychain-account-session-coordinator.h"
#include "account/keychain/quorvane-keychain-account-session-store.h"
#include "onboarding/mac-onboarding-store.h"

#include "defaults/user-defaults.h"
#include "keychain/secret-service-keychain.h"
#include "temporary-home.h"

#include <QDir>

namespace quorvane::testing {

/// Onboarding finished in the home's standard defaults, and a signed-in session in the keyring item that a launch
/// with the home's data folder against the origin reads. The item is removed again on destruction.
class SignedInLaunchState {
public:
    /// A live session of the server's "account-1".
    SignedInLaunchState(const TemporaryHome &home, FakeWebApiServer &server)
        : SignedInLaunchState(home, QuorvaneOrigin(QString::fromStdString(server.origin())), liveSession(server))
    {
    }

    SignedInLaunchState(const TemporaryHome &home, const QuorvaneOrigin &origin, QuorvaneAccountSessionSnapshot session)
        : m_keychain(QuorvaneKeychainAccountSessionStore::serviceName(
                         home.dataPath(), QDir::homePath() + QStringLiteral("/.local/share")),
            std::nullopt, origin,
            // Written before the launch and removed after it: no operation of the app's own coordinator overlaps.
            std::make_shared<QuorvaneKeychainAccountSessionCoordinator>(std::make_shared<SecretServiceKeychain>()))
        , m_session(std::move(session))
    {
        const QString defaultsPath = home.dataPath() + QStringLiteral("/quorvane/defaults");
        EXPECT_TRUE(QDir().mkpath(defaultsPath));
        UserDefaults standard(QStringLiteral("standard"), defaultsPath);
        standard.set(MacOnboardingStore::completedSetupKey.toString(), DefaultsValue::boolean(true));
        awaitTask(m_keychain.save(m_session));
    }
    ~SignedInLaunchState() { awaitTask(m_keychain.clear()); }
    SignedInLaunchState(const SignedInLaunchState &) = delete;
    SignedInLaunchState &operator=(const SignedInLaunchState &) = delete;

    [[nodiscard]] const QuorvaneAccountSessionSnapshot &session() const { return m_session; }
    /// What the keyring item holds now.
    [[nodiscard]] QuorvaneAccountSessionSnapshot stored() { return awaitTask(m_keychain.load()); }

private:
    static QuorvaneAccountSessionSnapshot liveSession(FakeWebApiServer &server)
    {
        QuorvaneAccountSessionSnapshot session;
        session.cookieHeader = QString::fromStdString(server.createSession("account-1"));
        session.accountID = QStringLiteral("account-1");
        return session;
    }

    QuorvaneKeychainAccountSessionStore m_keychain;
    QuorvaneAccountSessionSnapshot m_session;
};

} // namespace quorvane::testing
