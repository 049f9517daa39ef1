/*
 * Keeps items in a map and answers each operation after a turn of the event loop. An operation
 * counts itself and copies the current failure before it suspends, and touches the map only once
 * resumed. The direct accessors skip both the wait and the failure, so a test can prepare or
 * inspect items while a failure is set.
 */
#include "in-memory-keychain.h"

#include <QCoreApplication>

#include <coroutine>

namespace quorvane {

namespace {

/// Resumes the awaiting coroutine on the next turn of the event loop.
struct NextTurn {
    // Without an application object there is no queue to post to, so the operation goes on without
    // suspending.
    [[nodiscard]] bool await_ready() const noexcept { return QCoreApplication::instance() == nullptr; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept { }
};

} // namespace

QCoro::Task<std::optional<QByteArray>> InMemoryKeychain::read(QString service, QString account)
{
    ++m_operationCount;
    // Copied before the wait, so setting or clearing the failure meanwhile does not change this
    // operation's outcome.
    const std::optional<KeychainError> failure = m_failure;
    co_await NextTurn {};
    if (failure)
        throw *failure;
    // Looked up after the wait, so the result includes a write that finished in between.
    co_return item(service, account);
}

QCoro::Task<> InMemoryKeychain::write(QString service, QString account, QString /*label*/, QByteArray data)
{
    ++m_operationCount;
    const std::optional<KeychainError> failure = m_failure;
    co_await NextTurn {};
    if (failure)
        throw *failure;
    m_items.insert_or_assign(Address {service, account}, std::move(data));
}

QCoro::Task<> InMemoryKeychain::remove(QString service, QString account)
{
    ++m_operationCount;
    const std::optional<KeychainError> failure = m_failure;
    co_await NextTurn {};
    if (failure)
        throw *failure;
    m_items.erase(Address {service, account});
}

void InMemoryKeychain::setFailure(std::optional<KeychainError> failure)
{
    m_failure = std::move(failure);
}

std::optional<QByteArray> InMemoryKeychain::item(const QString &service, const QString &account) const
{
    const auto found = m_items.find(Address {service, account});
    return found == m_items.end() ? std::nullopt : std::optional<QByteArray>(found->second);
}

void InMemoryKeychain::setItem(const QString &service, const QString &account, QByteArray data)
{
    m_items.insert_or_assign(Address {service, account}, std::move(data));
}

} // namespace quorvane
