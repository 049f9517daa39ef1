#pragma once

#include "foundation/quorvane-json-date-coding.h"
#include "keychain/keychain.h"
#include "web-api/session/quorvane-account-session-snapshot.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <deque>
#include <memory>

namespace quorvane {

/// Runs every keychain access of the session stores one at a time, in the order they were asked for: each
/// operation is one turn, and the next turn starts only when the previous one has finished. A conditional save is
/// therefore atomic against every other session-store operation of the process (not against other processes).
/// Lives on the main thread, whose event loop the keychain answers on.
class QuorvaneKeychainAccountSessionCoordinator final
    : public std::enable_shared_from_this<QuorvaneKeychainAccountSessionCoordinator> {
public:
    explicit QuorvaneKeychainAccountSessionCoordinator(std::shared_ptr<Keychain> keychain);
    QuorvaneKeychainAccountSessionCoordinator(const QuorvaneKeychainAccountSessionCoordinator &) = delete;
    QuorvaneKeychainAccountSessionCoordinator &operator=(const QuorvaneKeychainAccountSessionCoordinator &) = delete;

    /// The JSON form of a snapshot as the item keeps it: dates inside the cached account as seconds since 2001.
    [[nodiscard]] static constexpr QuorvaneJSONCoder itemCoder()
    {
        return QuorvaneJSONCoder(DateEncoding::SecondsSinceReference);
    }

    [[nodiscard]] const std::shared_ptr<Keychain> &keychain() const { return m_keychain; }

    /// The item's snapshot; the empty snapshot when there is no item. Data that is not a snapshot's JSON throws
    /// the decoding error and stays in place.
    [[nodiscard]] QCoro::Task<QuorvaneAccountSessionSnapshot> load(QString service, QString account);
    /// Writes the snapshot, or deletes the item for a snapshot with neither cookie nor installation id.
    [[nodiscard]] QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot, QString service, QString account);
    /// Reads and, when the item still equals `expected`, writes, all in one turn.
    [[nodiscard]] QCoro::Task<bool> saveIfCurrent(QuorvaneAccountSessionSnapshot replacement,
        QuorvaneAccountSessionSnapshot expected, QString service, QString account);
    /// Deletes the item; a missing item is fine.
    [[nodiscard]] QCoro::Task<> clear(QString service, QString account);

    /// An operation holds the turn or waits in line for it.
    [[nodiscard]] bool isBusy() const { return m_isTurnTaken || !m_waitingTurns.empty(); }
    /// Runs the event loop, without user input, until no operation holds the turn or waits for it, or `limit` has
    /// passed; false when one is still under way. At quit the jobs waiting on the keyring are no longer held by
    /// anyone: only its answer lets them end and free what they hold.
    bool finishTurns(std::chrono::milliseconds limit);

private:
    class Turn;
    struct TurnAwaiter;

    using Coordinator = std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator>;

    [[nodiscard]] static QCoro::Task<QuorvaneAccountSessionSnapshot> runLoad(
        Coordinator coordinator, QString service, QString account);
    [[nodiscard]] static QCoro::Task<> runSave(
        Coordinator coordinator, QuorvaneAccountSessionSnapshot snapshot, QString service, QString account);
    [[nodiscard]] static QCoro::Task<bool> runSaveIfCurrent(Coordinator coordinator,
        QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected, QString service,
        QString account);
    [[nodiscard]] static QCoro::Task<> runClear(Coordinator coordinator, QString service, QString account);

    // The steps of a turn.
    [[nodiscard]] static QCoro::Task<QuorvaneAccountSessionSnapshot> read(
        std::shared_ptr<Keychain> keychain, QString service, QString account);
    [[nodiscard]] static QCoro::Task<> write(
        std::shared_ptr<Keychain> keychain, QuorvaneAccountSessionSnapshot snapshot, QString service, QString account);
    [[nodiscard]] static QCoro::Task<> deleteItem(std::shared_ptr<Keychain> keychain, QString service, QString account);

    void releaseTurn();

    std::shared_ptr<Keychain> m_keychain;
    bool m_isTurnTaken = false;
    std::deque<std::coroutine_handle<>> m_waitingTurns;
};

} // namespace quorvane
