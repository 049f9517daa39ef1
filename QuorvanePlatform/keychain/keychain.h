#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvane {

/// The user's keychain: secret data in items named by a service and an account. Operations run on the calling
/// thread's event loop and throw `KeychainError`. They take no cancellation token: once started, a keychain
/// operation runs to its end, so an item is never left half written by a caller that gave up. An operation may wait
/// for as long as the user takes to answer the keyring's own window (unlocking it, or creating one).
class Keychain {
public:
    virtual ~Keychain();

    /// The item's data; none when there is no such item.
    [[nodiscard]] virtual QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) = 0;
    /// Creates the item or replaces its data. `label` is the item's name in words, as keyring managers list it.
    [[nodiscard]] virtual QCoro::Task<> write(QString service, QString account, QString label, QByteArray data) = 0;
    /// Removing an item that does not exist succeeds.
    [[nodiscard]] virtual QCoro::Task<> remove(QString service, QString account) = 0;
};

} // namespace quorvane
