#pragma once

#include "account/session/quorvane-in-memory-account-session-store.h"
#include "fake-web-api-server.h"
#include "qt-printers.h"
#include "web-api/client/quorvane-account-api-client.h"
#include "web-api/client/quorvane-url-session-account-api-transport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace quorvane {

inline void PrintTo(const QuorvaneAPIError &error, std::ostream *os)
{
    *os << error.code().toStdString() << ": " << error.message().toStdString();
    if (error.reason())
        *os << " (" << error.reason()->toStdString() << ')';
}

inline void PrintTo(const QuorvaneAccountSessionSnapshot &snapshot, std::ostream *os)
{
    *os << "{cookie " << snapshot.cookieHeader.value_or(QStringLiteral("<none>")).toStdString() << ", installation "
        << snapshot.installationID.value_or(QStringLiteral("<none>")).toStdString() << ", account "
        << snapshot.accountID.value_or(QStringLiteral("<none>")).toStdString() << ", cached "
        << (snapshot.cachedAccount ? "yes" : "no") << '}';
}

} // namespace quorvane

namespace quorvane::testing {

/// Turns the event loop until `isDone` holds. Fails the test instead of hanging when nothing happens for a long
/// time; the guard only bounds a broken test, it times nothing.
inline bool runEventLoopUntil(const std::function<bool()> &isDone)
{
    QDeadlineTimer guard(std::chrono::seconds(30));
    QTimer wake;
    wake.start(std::chrono::milliseconds(200));
    while (!isDone()) {
        if (guard.hasExpired()) {
            ADD_FAILURE() << "the awaited condition never came true";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

template <class T> using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T> struct TaskOutcome {
    std::optional<TaskValue<T>> value;
    std::exception_ptr error;
    bool isDone = false;
};

template <class T> QCoro::Task<> captureOutcome(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value.emplace();
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->isDone = true;
}

/// A running task whose outcome a test can wait for.
template <class T> class AwaitedTask {
public:
    explicit AwaitedTask(QCoro::Task<T> task)
        : m_outcome(std::make_shared<TaskOutcome<T>>())
        , m_wrapper(captureOutcome(std::move(task), m_outcome))
    {
    }

    [[nodiscard]] bool isDone() const { return m_outcome->isDone; }

    /// Runs the event loop until the task is done; its value, or its exception rethrown.
    T result()
    {
        runEventLoopUntil([this] { return m_outcome->isDone; });
        if (m_outcome->error)
            std::rethrow_exception(m_outcome->error);
        if (!m_outcome->value)
            throw std::logic_error("the task never finished");
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_outcome->value);
    }

private:
    std::shared_ptr<TaskOutcome<T>> m_outcome;
    QCoro::Task<> m_wrapper;
};

/// Runs the event loop until the task is done; its value, or its exception rethrown.
template <class T> T awaitTask(QCoro::Task<T> task)
{
    return AwaitedTask<T>(std::move(task)).result();
}

/// The exception a task ended with, as `E`; fails the test when it ended otherwise.
template <class E, class T> std::optional<E> awaitFailure(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
        ADD_FAILURE() << "the task succeeded";
    } catch (const E &error) {
        return error;
    } catch (const std::exception &error) {
        ADD_FAILURE() << "the task failed otherwise: " << error.what();
    }
    return std::nullopt;
}

/// A client of the fake server over a real network access manager and an in-memory session store.
class WebApiClientFixture : public ::testing::Test {
protected:
    WebApiClientFixture()
        : m_store(std::make_shared<QuorvaneInMemoryAccountSessionStore>())
    {
    }

    [[nodiscard]] QuorvaneAccountAPIClient client() const { return clientWith(m_store); }

    /// Without a transport, the real one over the fixture's network access manager.
    [[nodiscard]] QuorvaneAccountAPIClient clientWith(std::shared_ptr<QuorvaneAccountSessionStore> store,
        std::shared_ptr<QuorvaneAccountAPITransport> transport = nullptr) const
    {
        if (!transport)
            transport = std::make_shared<QuorvaneURLSessionAccountAPITransport>(*m_network);
        return QuorvaneAccountAPIClient(
            QUrl(QString::fromStdString(m_server.origin())), std::move(transport), std::move(store),
            [consent = m_consent] { return consent->load(); }, nullptr, m_deletionEvents);
    }

    /// Signs "account-1" in on the server and stores its session.
    QuorvaneAccountSessionSnapshot signIn(const std::string &accountID = "account-1")
    {
        QuorvaneAccountSessionSnapshot snapshot;
        snapshot.cookieHeader = QString::fromStdString(m_server.createSession(accountID));
        snapshot.installationID = QStringLiteral("6F1C2B8E-4A5D-4E37-9A0B-3C2D1E0F9A8B");
        snapshot.accountID = QString::fromStdString(accountID);
        awaitTask(m_store->save(snapshot));
        return snapshot;
    }

    void setAnalyticsSharing(bool isEnabled) { m_consent->store(isEnabled); }

    /// Destroyed last, after the network manager has closed its connections.
    FakeWebApiServer m_server;
    std::unique_ptr<QNetworkAccessManager> m_network = std::make_unique<QNetworkAccessManager>();
    std::shared_ptr<QuorvaneInMemoryAccountSessionStore> m_store;
    std::shared_ptr<std::atomic<bool>> m_consent = std::make_shared<std::atomic<bool>>(true);
    /// Where the fixture's clients report a deleted account.
    QuorvaneAccountDeletionEventCenter m_deletionEvents;
};

} // namespace quorvane::testing
