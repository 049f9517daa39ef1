#pragma once

#include <QByteArray>
#include <QLatin1StringView>

#include <memory>

namespace quorvane {

/// One side of an encrypted secret service session ("dh-ietf1024-sha256-aes128-cbc-pkcs7"): a Diffie-Hellman key
/// pair over the 1024-bit MODP group 2 with generator 2, the session key that HKDF-SHA256 derives from the shared
/// secret, and AES-128-CBC with PKCS#7 padding for each secret. Both ends of the bus do the same, so the service's side
/// uses it as well. Failures throw `KeychainError` (case `Failed`) and never carry key material or plaintext.
class SecretServiceSessionCipher final {
public:
    static constexpr QLatin1StringView algorithm {"dh-ietf1024-sha256-aes128-cbc-pkcs7"};

    struct Sealed {
        /// The 16 random bytes of the secret's initialisation vector, sent as the secret's parameters.
        QByteArray iv;
        QByteArray ciphertext;
    };

    /// A fresh key pair; the session key exists once `agree` has run.
    SecretServiceSessionCipher();
    ~SecretServiceSessionCipher();
    SecretServiceSessionCipher(SecretServiceSessionCipher &&) noexcept;
    SecretServiceSessionCipher &operator=(SecretServiceSessionCipher &&) noexcept;

    /// This side's public key, big-endian.
    [[nodiscard]] QByteArray publicKey() const;
    /// Derives the session key from the other side's public key (big-endian), which must lie in the group.
    void agree(const QByteArray &peerPublicKey);
    [[nodiscard]] bool hasKey() const;

    [[nodiscard]] Sealed encrypt(const QByteArray &plaintext) const;
    [[nodiscard]] QByteArray decrypt(const QByteArray &iv, const QByteArray &ciphertext) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace quorvane
