#pragma once

#include "../web-api/web-api-test-support.h"
#include "focus-runtime-fixture.h"

#include "focus-runtime/runtime/focus-runtime-control-protection.h"

#include <QNetworkAccessManager>

#include <memory>
#include <string>

namespace quorvane::testing_support {

/// A control in force every day, on one site, hardened as `mode` says and overridden by `method`.
inline Control hardenedControl(const QUuid &id, const QString &name, Date createdAt, QuorvaneOverrideMethod method,
    QuorvaneHardcoreMode mode = QuorvaneHardcoreMode {.hardenEditing = true, .hardenQuitting = true},
    std::optional<QuorvaneOverrideSettings> settings = std::nullopt)
{
    Control made = control(id, {QStringLiteral("news.example")}, someTime(30, 5), createdAt);
    made.name = name;
    made.unlockMethod = method;
    made.unlockSettings = std::move(settings);
    made.storedHardcoreMode = mode;
    return made;
}

/// The focus runtime of a signed-in user with its protection rules, whose partner codes are checked by the fake
/// web API server over a real loopback connection.
class ControlProtectionFixture : public FocusRuntimeFixture {
protected:
    void SetUp() override
    {
        signIn(QStringLiteral("user-a"));
        QuorvaneAccountSessionSnapshot session;
        session.cookieHeader = QString::fromStdString(m_server.createSession("account-1"));
        session.accountID = QStringLiteral("account-1");
        testing::awaitTask(m_sessions->save(session));
    }

    /// Saves `controls` as the live list, as the user's own edits would.
    void store(const QList<Control> &controls, std::optional<QUuid> activeControlID = std::nullopt)
    {
        runtime().applyControlMutation(controls, activeControlID, std::nullopt, std::nullopt, now());
    }

    [[nodiscard]] QuorvaneAccountService partnerCodeService() const
    {
        QuorvaneAccountAPIClient client(QUrl(QString::fromStdString(m_server.origin())),
            std::make_shared<QuorvaneURLSessionAccountAPITransport>(*m_network), m_sessions, [] { return false; });
        return QuorvaneAccountService(
            std::move(client), m_sessions, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
    }

    FocusRuntimeControlProtection &protection()
    {
        if (!m_protection)
            m_protection = std::make_unique<FocusRuntimeControlProtection>(runtime(), partnerCodeService());
        return *m_protection;
    }

    [[nodiscard]] Date secondsAgo(double seconds) const { return now().addingSeconds(-seconds); }
    void advance(double seconds) { m_scheduler.advance(seconds); }

    /// Destroyed last, after the network manager has closed its connections.
    testing::FakeWebApiServer m_server;
    std::unique_ptr<QNetworkAccessManager> m_network = std::make_unique<QNetworkAccessManager>();
    std::shared_ptr<QuorvaneInMemoryAccountSessionStore> m_sessions
        = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
    std::unique_ptr<FocusRuntimeControlProtection> m_protection;
};

} // namespace quorvane::testing_support
