#pragma once

#include "../web-api/web-api-test-support.h"
#include "account/lifecycle/quorvane-user-session-restoration.h"
#include "account/service/quorvane-account-service.h"
#include "account/session/quorvane-in-memory-account-session-store.h"
#include "defaults/user-defaults.h"
#include "keychain/secret-service-keychain.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <coroutine>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

namespace quorvane {

inline void PrintTo(const QuorvaneUserSessionRestoration &restoration, std::ostream *os)
{
    static constexpr const char *names[] = {"restored", "unavailable", "expired", "deleted", "obsolete"};
    *os << names[static_cast<int>(restoration.kind())];
    if (restoration.account())
        *os << " account " << restoration.account()->user.id.toStdString() << " ("
            << restoration.account()->user.name.toStdString() << ')';
    if (restoration.userID())
        *os << " user " << restoration.userID()->toStdString();
}

} // namespace quorvane

namespace quorvane::testing {

/// Resumes the awaiting coroutine on the next turn of the event loop, as an asynchronous peer would.
struct NextTurn {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept { }
};

/// Runs one disabled test of this executable in a child process and returns its exit code (0 when it passed).
/// Child tests are disabled so that the ordinary run leaves them out; they read what they need from `environment`.
inline int runChildTest(const QString &testName, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + testName});
    runEventLoopUntil([&] { return child.state() == QProcess::NotRunning; });
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

/// Whether a secret service answers on the session bus. The test command provides one in a private session and
/// says so in QUORVANE_REQUIRE_TEST_KEYRING; elsewhere a developer without one skips the tests that need it.
inline bool isSecretServiceReachable()
{
    return awaitTask(SecretServiceKeychain::isServiceAvailable());
}

inline bool isTestKeyringRequired()
{
    return qEnvironmentVariable("QUORVANE_REQUIRE_TEST_KEYRING") == QStringLiteral("1");
}

/// Skips the calling test without a secret service, unless the test command promised one.
#define QUORVANE_REQUIRE_SECRET_SERVICE()                                                                              \
    do {                                                                                                               \
        if (!::quorvane::testing::isSecretServiceReachable()) {                                                        \
            if (::quorvane::testing::isTestKeyringRequired())                                                          \
                FAIL() << "the test command started a keyring, but no secret service answers on the session bus";      \
            GTEST_SKIP() << "no secret service (GNOME Keyring or KWallet) answers on the session bus; run the "        \
                            "tests through scripts/test.sh to test against a private one";                             \
        }                                                                                                              \
    } while (false)

/// A defaults suite in its own temporary folder.
class TemporaryDefaults {
public:
    TemporaryDefaults()
        : m_defaults(QStringLiteral("account-tests"), m_directory.path())
    {
    }

    [[nodiscard]] UserDefaults &defaults() { return m_defaults; }

private:
    QTemporaryDir m_directory;
    UserDefaults m_defaults;
};

/// An account as the web API reports it.
inline QuorvaneAccountMeData accountNamed(const QString &id, const QString &name = QStringLiteral("Kiri Tamsen"))
{
    QuorvaneAccountMeData account;
    account.user.id = id;
    account.user.name = name;
    account.user.email = id + QStringLiteral("@example.com");
    account.linkedProviders = {QuorvaneAccountProvider::Apple};
    return account;
}

/// Hands out a fixed identity token and counts the requests.
class RecordingTokenService final : public QuorvaneAccountProviderTokenService {
public:
    [[nodiscard]] QCoro::Task<QuorvaneAccountIDToken> identityToken(
        QuorvaneAccountProvider provider, CancellationToken token) override
    {
        ++requestCount;
        lastProvider = provider;
        token.throwIfCancelled();
        // Another flow of the app changing the session while the user is busy with the provider.
        if (storeToClearMeanwhile)
            co_await storeToClearMeanwhile->clear();
        QuorvaneAccountIDToken identity;
        identity.token = QStringLiteral("identity-token");
        co_return identity;
    }

    int requestCount = 0;
    std::optional<QuorvaneAccountProvider> lastProvider;
    std::shared_ptr<QuorvaneAccountSessionStore> storeToClearMeanwhile;
};

/// An in-memory store that lets another flow replace the session just before a chosen conditional save.
class InterferingSessionStore final : public QuorvaneAccountSessionStore {
public:
    [[nodiscard]] QCoro::Task<QuorvaneAccountSessionSnapshot> load() override { return m_inner.load(); }
    [[nodiscard]] QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot) override
    {
        return m_inner.save(std::move(snapshot));
    }
    [[nodiscard]] QCoro::Task<bool> saveIfCurrent(
        QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected) override
    {
        if (++m_conditionalSaveCount == interfereBeforeConditionalSave && interference)
            static_cast<void>(m_inner.save(*interference));
        return m_inner.saveIfCurrent(std::move(replacement), std::move(expected));
    }
    [[nodiscard]] QCoro::Task<> clear() override { return m_inner.clear(); }

    [[nodiscard]] QuorvaneAccountSessionSnapshot snapshot() const { return m_inner.snapshot(); }

    /// 1 for the first conditional save.
    int interfereBeforeConditionalSave = 0;
    std::optional<QuorvaneAccountSessionSnapshot> interference;

private:
    QuorvaneInMemoryAccountSessionStore m_inner;
    int m_conditionalSaveCount = 0;
};

/// An account service over the fake server, its own session store and a recording token service.
class AccountServiceFixture : public WebApiClientFixture {
protected:
    [[nodiscard]] QuorvaneAccountService service() const { return serviceWith(m_store); }

    [[nodiscard]] QuorvaneAccountService serviceWith(std::shared_ptr<QuorvaneAccountSessionStore> store,
        std::shared_ptr<QuorvaneAccountAPITransport> transport = nullptr) const
    {
        return QuorvaneAccountService(clientWith(store, std::move(transport)), store, m_tokens);
    }

    /// The requests the server received for one route.
    [[nodiscard]] std::size_t requestsTo(const std::string &method, const std::string &path) const
    {
        std::size_t count = 0;
        for (const FakeWebApiRequest &request : m_server.requests())
            count += request.method == method && request.path == path ? 1 : 0;
        return count;
    }

    std::shared_ptr<RecordingTokenService> m_tokens = std::make_shared<RecordingTokenService>();
};

} // namespace quorvane::testing
