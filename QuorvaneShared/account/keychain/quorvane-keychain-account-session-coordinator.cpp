/*
 * Puts keychain operations in line behind a single turn. Each public call forwards to a static
 * coroutine that waits for the turn, guards it with a scope object and then runs the read, write
 * or delete step. When the operation ends, by return or by exception, the guard hands the turn to
 * the oldest waiter or frees it. The steps take no turn themselves, so several can run within one.
 * The flag and the queue have no lock, so all calls must stay on one thread.
 */
#include "quorvane-keychain-account-session-coordinator.h"

#include "account/keychain/quorvane-keychain-account-session-error.h"
#include "foundation/kept-tasks.h"
#include "keychain/keychain-error.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// What keyring managers list the item as; its service and account stay the app's identifiers.
constexpr auto itemLabel = "Quorvane account session"_L1;

} // namespace

/// Holds the coordinator's one turn for the life of an operation, whichever way the operation ends.
class QuorvaneKeychainAccountSessionCoordinator::Turn {
public:
    explicit Turn(Coordinator coordinator)
        : m_coordinator(std::move(coordinator))
    {
    }
    // A copy would release the same turn twice and let two operations overlap.
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;
    ~Turn() { m_coordinator->releaseTurn(); }

private:
    Coordinator m_coordinator;
};

/// Takes the turn at once when it is free, else waits in line for it.
struct QuorvaneKeychainAccountSessionCoordinator::TurnAwaiter {
    // A plain pointer is enough here, since the waiting coroutine's own frame holds a shared
    // pointer to the coordinator.
    QuorvaneKeychainAccountSessionCoordinator *coordinator;

    [[nodiscard]] bool await_ready() const noexcept
    {
        // Nothing suspends between this test and setting the flag, so two callers on the thread
        // cannot both take the turn.
        if (coordinator->m_isTurnTaken)
            return false;
        coordinator->m_isTurnTaken = true;
        return true;
    }
    void await_suspend(std::coroutine_handle<> handle) const { coordinator->m_waitingTurns.push_back(handle); }
    // Nothing is left to claim: the flag was set by `await_ready`, or stayed set when the previous
    // operation handed the turn on.
    void await_resume() const noexcept { }
};

QuorvaneKeychainAccountSessionCoordinator::QuorvaneKeychainAccountSessionCoordinator(std::shared_ptr<Keychain> keychain)
    : m_keychain(std::move(keychain))
{
}

bool QuorvaneKeychainAccountSessionCoordinator::finishTurns(std::chrono::milliseconds limit)
{
    // Waiters are resumed through queued calls, so the line only moves while events are being
    // processed.
    return runEventLoopWhile([this] { return isBusy(); }, limit);
}

void QuorvaneKeychainAccountSessionCoordinator::releaseTurn()
{
    if (m_waitingTurns.empty()) {
        m_isTurnTaken = false;
        return;
    }
    // The turn passes straight to the next in line. It starts on a later turn of the event loop, so that it never
    // runs inside the end of the operation before it.
    const std::coroutine_handle<> next = m_waitingTurns.front();
    // The flag stays set during the hand-over, so a newcomer cannot slip in before the queued
    // resume. If A ends while B and C wait, B is scheduled, C stays queued, and a new D lines up
    // behind C.
    m_waitingTurns.pop_front();
    // Without an application object there is nothing to post to, so the waiter resumes inside this
    // call.
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [next] { next.resume(); }, Qt::QueuedConnection);
    else
        next.resume();
}

QCoro::Task<QuorvaneAccountSessionSnapshot> QuorvaneKeychainAccountSessionCoordinator::load(
    QString service, QString account)
{
    // The coroutine is static and gets its own shared pointer, because a member coroutine would
    // keep only `this`, which might be gone when it resumes. The coordinator must already be owned
    // by a shared pointer, or `shared_from_this` throws.
    return runLoad(shared_from_this(), std::move(service), std::move(account));
}

QCoro::Task<> QuorvaneKeychainAccountSessionCoordinator::save(
    QuorvaneAccountSessionSnapshot snapshot, QString service, QString account)
{
    return runSave(shared_from_this(), std::move(snapshot), std::move(service), std::move(account));
}

QCoro::Task<bool> QuorvaneKeychainAccountSessionCoordinator::saveIfCurrent(QuorvaneAccountSessionSnapshot replacement,
    QuorvaneAccountSessionSnapshot expected, QString service, QString account)
{
    return runSaveIfCurrent(
        shared_from_this(), std::move(replacement), std::move(expected), std::move(service), std::move(account));
}

QCoro::Task<> QuorvaneKeychainAccountSessionCoordinator::clear(QString service, QString account)
{
    return runClear(shared_from_this(), std::move(service), std::move(account));
}

QCoro::Task<QuorvaneAccountSessionSnapshot> QuorvaneKeychainAccountSessionCoordinator::runLoad(
    Coordinator coordinator, QString service, QString account)
{
    co_await TurnAwaiter {coordinator.get()};
    // Created only after the wait, so it never releases a turn that was not obtained. Awaiting the
    // read below, instead of returning its task, keeps the guard alive until the keychain has
    // answered.
    const Turn turn(coordinator);
    co_return co_await read(coordinator->m_keychain, std::move(service), std::move(account));
}

QCoro::Task<> QuorvaneKeychainAccountSessionCoordinator::runSave(
    Coordinator coordinator, QuorvaneAccountSessionSnapshot snapshot, QString service, QString account)
{
    co_await TurnAwaiter {coordinator.get()};
    const Turn turn(coordinator);
    co_await write(coordinator->m_keychain, std::move(snapshot), std::move(service), std::move(account));
}

QCoro::Task<bool> QuorvaneKeychainAccountSessionCoordinator::runSaveIfCurrent(Coordinator coordinator,
    QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected, QString service,
    QString account)
{
    co_await TurnAwaiter {coordinator.get()};
    const Turn turn(coordinator);
    // Awaited into a variable: g++ 12 mishandles a `co_await` inside a condition.
    const QuorvaneAccountSessionSnapshot stored = co_await read(coordinator->m_keychain, service, account);
    // A missing item reads as the empty snapshot, so an empty `expected` matches when nothing is
    // stored.
    if (stored != expected)
        co_return false;
    // The read above got copies of `service` and `account` because they are needed again here;
    // only this last use may move them. An empty `replacement` deletes the item and still yields
    // true.
    co_await write(coordinator->m_keychain, std::move(replacement), std::move(service), std::move(account));
    co_return true;
}

QCoro::Task<> QuorvaneKeychainAccountSessionCoordinator::runClear(
    Coordinator coordinator, QString service, QString account)
{
    co_await TurnAwaiter {coordinator.get()};
    const Turn turn(coordinator);
    co_await deleteItem(coordinator->m_keychain, std::move(service), std::move(account));
}

QCoro::Task<QuorvaneAccountSessionSnapshot> QuorvaneKeychainAccountSessionCoordinator::read(
    std::shared_ptr<Keychain> keychain, QString service, QString account)
{
    std::optional<QByteArray> data;
    try {
        data = co_await keychain->read(std::move(service), std::move(account));
    } catch (const KeychainError &error) {
        throw QuorvaneKeychainAccountSessionError::unhandledStatus(error);
    }
    if (!data)
        co_return QuorvaneAccountSessionSnapshot {};
    // Decoding stays outside the `try`, so its error reaches the caller unchanged rather than as a
    // keychain failure.
    co_return itemCoder().decode<QuorvaneAccountSessionSnapshot>(*data);
}

QCoro::Task<> QuorvaneKeychainAccountSessionCoordinator::write(
    std::shared_ptr<Keychain> keychain, QuorvaneAccountSessionSnapshot snapshot, QString service, QString account)
{
    if (snapshot.isEmpty()) {
        // Without a cookie or an installation id there is nothing worth keeping: an account id alone is not kept.
        co_await deleteItem(std::move(keychain), std::move(service), std::move(account));
        co_return;
    }
    const QByteArray data = itemCoder().encode(snapshot);
    try {
        co_await keychain->write(std::move(service), std::move(account), QString(itemLabel), data);
    } catch (const KeychainError &error) {
        throw QuorvaneKeychainAccountSessionError::unhandledStatus(error);
    }
}

QCoro::Task<> QuorvaneKeychainAccountSessionCoordinator::deleteItem(
    std::shared_ptr<Keychain> keychain, QString service, QString account)
{
    try {
        co_await keychain->remove(std::move(service), std::move(account));
    } catch (const KeychainError &error) {
        throw QuorvaneKeychainAccountSessionError::unhandledStatus(error);
    }
}

} // namespace quorvane
