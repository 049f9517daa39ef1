/*
 * Agrees a session key with the secret service by Diffie-Hellman and encrypts secrets with it
 * using AES-128 in CBC mode. The constructor makes a fresh key pair; publicKey() goes to the other
 * end, and the key received in return goes to agree(), which derives the session key. Only after
 * that do encrypt() and decrypt() work. Failures are thrown as KeychainError with the case Failed.
 */
#include "secret-service-session-cipher.h"

#include "keychain-error.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <array>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr int keyLength = 16;
constexpr int blockLength = 16;

struct BignumDeleter {
    // Wipes the number before freeing it, which matters for the private key and the shared secret.
    void operator()(BIGNUM *number) const { BN_clear_free(number); }
};
struct ContextDeleter {
    void operator()(BN_CTX *context) const { BN_CTX_free(context); }
};
struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
struct KdfDeleter {
    void operator()(EVP_KDF *kdf) const { EVP_KDF_free(kdf); }
};
struct KdfContextDeleter {
    void operator()(EVP_KDF_CTX *context) const { EVP_KDF_CTX_free(context); }
};

using Bignum = std::unique_ptr<BIGNUM, BignumDeleter>;
using BignumContext = std::unique_ptr<BN_CTX, ContextDeleter>;

// The status is 0 because these failures carry no error number from the keychain service.
[[noreturn]] void fail(const QString &detail)
{
    throw KeychainError(KeychainError::Case::Failed, 0, detail);
}

// Takes ownership of a new number and throws on null, so callers can use the result without a
// check.
[[nodiscard]] Bignum checked(BIGNUM *number)
{
    if (!number)
        fail(u"the session's key agreement could not run"_s);
    return Bignum(number);
}

// Writes the number big-endian, padded with leading zeros to the length: 258 in 4 bytes is 00 00
// 01 02. A number too large for the length throws instead of being cut.
[[nodiscard]] QByteArray bytes(const BIGNUM *number, int length)
{
    QByteArray out(length, '\0');
    if (BN_bn2binpad(number, reinterpret_cast<unsigned char *>(out.data()), length) != length)
        fail(u"the session's key agreement could not run"_s);
    return out;
}

/// Overwrites before freeing: a session key or shared secret must not linger in freed memory.
struct Wiped {
    QByteArray data;
    // The non-const data() detaches a shared array, so the wipe reaches the secret's buffer only
    // while no other QByteArray shares it.
    ~Wiped() { OPENSSL_cleanse(data.data(), static_cast<size_t>(data.size())); }
};

} // namespace

struct SecretServiceSessionCipher::State {
    Bignum prime;
    Bignum privateKey;
    Bignum publicKey;
    std::array<unsigned char, keyLength> key {};
    // Set as the last step of agree(); encrypt() and decrypt() refuse to run before.
    bool hasKey = false;

    // A plain memset just before the memory is released could be optimised away; OPENSSL_cleanse
    // is not.
    ~State() { OPENSSL_cleanse(key.data(), key.size()); }
};

SecretServiceSessionCipher::SecretServiceSessionCipher()
    : m_state(std::make_unique<State>())
{
    const BignumContext context(BN_CTX_new());
    if (!context)
        fail(u"the session's key agreement could not run"_s);
    m_state->prime = checked(BN_get_rfc2409_prime_1024(nullptr));
    const Bignum generator = checked(BN_new());
    // The private exponent lies in [2, p - 2], so that neither it nor the public key is a trivial value.
    const Bignum range = checked(BN_dup(m_state->prime.get()));
    m_state->privateKey = checked(BN_secure_new());
    m_state->publicKey = checked(BN_new());
    // The range is p - 3 and the draw starts at 0, so adding 2 gives the interval above. With p =
    // 23 the range is 20, the draw 0 to 19 and the private key 2 to 21. The public key is then 2
    // to that power, modulo p.
    if (!BN_set_word(generator.get(), 2) || !BN_sub_word(range.get(), 3)
        || !BN_priv_rand_range(m_state->privateKey.get(), range.get()) || !BN_add_word(m_state->privateKey.get(), 2)
        || !BN_mod_exp(
            m_state->publicKey.get(), generator.get(), m_state->privateKey.get(), m_state->prime.get(), context.get()))
        fail(u"the session's key agreement could not run"_s);
}

// These members are defined here because State is complete only in this file. A moved-from cipher
// has no State and may only be destroyed or assigned to.
SecretServiceSessionCipher::~SecretServiceSessionCipher() = default;
SecretServiceSessionCipher::SecretServiceSessionCipher(SecretServiceSessionCipher &&) noexcept = default;
SecretServiceSessionCipher &SecretServiceSessionCipher::operator=(SecretServiceSessionCipher &&) noexcept = default;

QByteArray SecretServiceSessionCipher::publicKey() const
{
    // Uses the number's own length, without leading zeros, so the result can be shorter than the
    // prime.
    return bytes(m_state->publicKey.get(), BN_num_bytes(m_state->publicKey.get()));
}

void SecretServiceSessionCipher::agree(const QByteArray &peerPublicKey)
{
    const BignumContext context(BN_CTX_new());
    if (!context)
        fail(u"the session's key agreement could not run"_s);
    // Read as big-endian, so leading zeros make no difference. An empty array gives 0, which the
    // range check below refuses.
    const Bignum peer = checked(
        BN_bin2bn(reinterpret_cast<const unsigned char *>(peerPublicKey.constData()), peerPublicKey.size(), nullptr));
    // A public key of 0, 1, p - 1 or beyond the group would force a shared secret anyone can guess.
    const Bignum highest = checked(BN_dup(m_state->prime.get()));
    if (!BN_sub_word(highest.get(), 1))
        fail(u"the session's key agreement could not run"_s);
    // With p = 23, keys from 2 to 21 pass, while 1 and 22 are refused.
    if (BN_cmp(peer.get(), BN_value_one()) <= 0 || BN_cmp(peer.get(), highest.get()) >= 0)
        fail(u"the secret service's public key lies outside the group"_s);
    const Bignum shared = checked(BN_secure_new());
    if (!BN_mod_exp(shared.get(), peer.get(), m_state->privateKey.get(), m_state->prime.get(), context.get()))
        fail(u"the session's key agreement could not run"_s);
    // Padded to the prime's length, as both ends must agree on the exact bytes fed to the key derivation.
    Wiped secret {bytes(shared.get(), BN_num_bytes(m_state->prime.get()))};

    const std::unique_ptr<EVP_KDF, KdfDeleter> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    // A missing HKDF leaves this null too, so the one check below covers both steps.
    const std::unique_ptr<EVP_KDF_CTX, KdfContextDeleter> derivation(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
    if (!derivation)
        fail(u"the session's key derivation is unavailable"_s);
    // No salt and no info: HKDF then extracts with a key of zero bytes, as the other end does.
    char digest[] = "SHA256";
    // The parameters point to the digest name and the secret without copying them, so both must
    // outlive the derivation. A length of 0 lets OpenSSL measure the digest name itself.
    const std::array<OSSL_PARAM, 3> parameters {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_KEY, const_cast<char *>(secret.data.constData()), static_cast<size_t>(secret.data.size())),
        OSSL_PARAM_construct_end(),
    };
    // The size of the key array sets how many bytes are derived, here 16.
    if (EVP_KDF_derive(derivation.get(), m_state->key.data(), m_state->key.size(), parameters.data()) != 1)
        fail(u"the session's key derivation failed"_s);
    m_state->hasKey = true;
}

bool SecretServiceSessionCipher::hasKey() const
{
    return m_state->hasKey;
}

SecretServiceSessionCipher::Sealed SecretServiceSessionCipher::encrypt(const QByteArray &plaintext) const
{
    if (!m_state->hasKey)
        fail(u"the session has no key"_s);
    // Padding adds 1 to 16 bytes, so one extra block is enough room. A 20-byte secret gets a
    // 36-byte buffer and fills 32 of it; a 16-byte secret also becomes 32.
    Sealed sealed {.iv = QByteArray(blockLength, '\0'), .ciphertext = QByteArray(plaintext.size() + blockLength, '\0')};
    // A fresh vector for each call makes equal secrets encrypt to different bytes. It is returned
    // with the ciphertext because decryption needs it.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sealed.iv.data()), blockLength) != 1)
        fail(u"no random bytes for the secret's initialisation vector"_s);
    const std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    if (!context
        || EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, m_state->key.data(),
               reinterpret_cast<const unsigned char *>(sealed.iv.constData()))
            != 1
        || EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char *>(sealed.ciphertext.data()), &written,
               reinterpret_cast<const unsigned char *>(plaintext.constData()), plaintext.size())
            != 1
        || EVP_EncryptFinal_ex(
               context.get(), reinterpret_cast<unsigned char *>(sealed.ciphertext.data()) + written, &finalWritten)
            != 1)
        fail(u"the secret could not be encrypted"_s);
    // Drops the unused tail, which would otherwise break the whole-block length that decrypt()
    // demands.
    sealed.ciphertext.truncate(written + finalWritten);
    return sealed;
}

QByteArray SecretServiceSessionCipher::decrypt(const QByteArray &iv, const QByteArray &ciphertext) const
{
    if (!m_state->hasKey)
        fail(u"the session has no key"_s);
    // Padding makes even an empty secret one full block, so an empty or uneven ciphertext cannot
    // be valid.
    if (iv.size() != blockLength || ciphertext.isEmpty() || ciphertext.size() % blockLength != 0)
        fail(u"the encrypted secret is not in its form"_s);
    const std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> context(EVP_CIPHER_CTX_new());
    QByteArray plaintext(ciphertext.size(), '\0');
    int written = 0;
    int finalWritten = 0;
    // The update step holds back the last block until the final step has checked and removed its
    // padding. For a 20-byte secret in 32 bytes of ciphertext, they write 16 and 4 bytes.
    const bool isDecrypted = context
        && EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, m_state->key.data(),
               reinterpret_cast<const unsigned char *>(iv.constData()))
            == 1
        && EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(plaintext.data()), &written,
               reinterpret_cast<const unsigned char *>(ciphertext.constData()), ciphertext.size())
            == 1
        && EVP_DecryptFinal_ex(
               context.get(), reinterpret_cast<unsigned char *>(plaintext.data()) + written, &finalWritten)
            == 1;
    if (!isDecrypted) {
        // The update step may already have written part of the secret when the final step fails,
        // so the buffer is wiped before the throw.
        OPENSSL_cleanse(plaintext.data(), static_cast<size_t>(plaintext.size()));
        fail(u"the encrypted secret does not decrypt with the session's key"_s);
    }
    plaintext.truncate(written + finalWritten);
    return plaintext;
}

} // namespace quorvane
