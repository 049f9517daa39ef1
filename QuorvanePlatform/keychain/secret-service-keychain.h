#pragma once

#include "keychain.h"

#include <qcoro/qcorotask.h>

namespace quorvane {

/// The keychain of a Linux desktop: the freedesktop Secret Service (GNOME Keyring, KWallet) reached over the
/// session bus through QtKeychain. Its plain-file fallback stays off, so without a secret service every operation
/// fails with `KeychainError::Case::ServiceUnavailable` and no secret is ever written to disk in the clear.
/// Operations must run on a thread with an event loop (the main thread in the app).
class SecretServiceKeychain final : public Keychain {
public:
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) override;
    [[nodiscard]] QCoro::Task<> write(QString service, QString account, QByteArray data) override;
    [[nodiscard]] QCoro::Task<> remove(QString service, QString account) override;

    /// Whether a secret service is registered on the session bus, or can be started by it.
    [[nodiscard]] static QCoro::Task<bool> isServiceAvailable();
};

} // namespace quorvane
