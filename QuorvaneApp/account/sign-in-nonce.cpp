/*
 * Makes the random nonce for a sign-in and hashes text, both on OpenSSL. makeSignInNonce draws
 * small batches from the source it is given and turns their bytes into characters; a throw from
 * that source passes straight through it.
 */
#include "sign-in-nonce.h"

#include "web-api/client/quorvane-api-error.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <string_view>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr std::string_view nonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
static_assert(nonceAlphabet.size() == 64);
constexpr int randomBatchSize = 16;

} // namespace

QByteArray secureRandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        throw QuorvaneAPIError(u"secure_random_unavailable"_s, u"secure random bytes are unavailable"_s);
    return bytes;
}

QString makeSignInNonce(int length, const SecureRandomSource &random)
{
    Q_ASSERT(length > 0);
    QString nonce;
    nonce.reserve(length);
    int remaining = length;
    while (remaining > 0) {
        const QByteArray batch = random(randomBatchSize);
        for (const char byte : batch) {
            const auto value = static_cast<unsigned char>(byte);
            // The batch may hold more usable bytes than are needed; the rest is dropped.
            if (remaining == 0)
                break;
            // The byte itself is the index: 0 gives "0", 10 gives "A" and 63 gives "_". About one
            // byte in four passes, so a batch of 16 yields some 4 characters on average.
            if (value < nonceAlphabet.size()) {
                nonce.append(QLatin1Char(nonceAlphabet[value]));
                --remaining;
            }
        }
    }
    return nonce;
}

QString sha256Hex(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Room for the longest digest OpenSSL knows, cut below to the 32 bytes SHA-256 writes.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes.constData(), static_cast<std::size_t>(bytes.size()),
            reinterpret_cast<unsigned char *>(digest.data()), &digestLength, EVP_sha256(), nullptr)
        != 1)
        throw QuorvaneAPIError(u"digest_unavailable"_s, u"SHA-256 is unavailable"_s);
    digest.truncate(static_cast<qsizetype>(digestLength));
    return QString::fromLatin1(digest.toHex());
}

} // namespace quorvane
