/*
 * Draws random bytes from OpenSSL and shapes them into tokens, digits and codes, and hashes
 * secrets for keeping. Tokens encode their bytes directly, while digits and slugs go through text,
 * which picks each character with its own uniform draw.
 */
#include "web-secure-random.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>

#include <stdexcept>

namespace quorvane::WebSecureRandom {

namespace {

constexpr int tokenBytes = 32;
// Follows from tokenBytes: 256 bits at 6 per character round up to 43. Change both together, or
// isToken rejects new tokens.
constexpr qsizetype tokenLength = 43;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        throw std::runtime_error("the secure random generator failed");
    return bytes;
}

/// One index below `bound`, without the bias a plain remainder would give.
int uniformIndex(int bound)
{
    // `bound` must be 1 to 256. For 10 the limit is 250: bytes 250 to 255 are drawn again, leaving
    // 25 bytes for each digit.
    const int limit = 256 - 256 % bound;
    for (;;) {
        const auto byte = static_cast<unsigned char>(randomBytes(1).front());
        if (byte < limit)
            return byte % bound;
    }
}

bool isBase64urlCharacter(QChar character)
{
    // Explicit ASCII ranges, since QChar's own letter tests also accept other scripts.
    const char16_t c = character.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
}

} // namespace

QString token()
{
    return QString::fromLatin1(
        randomBytes(tokenBytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool isToken(QStringView text)
{
    return text.size() == tokenLength && std::all_of(text.begin(), text.end(), isBase64urlCharacter);
}

QString digits(int length)
{
    return text(length, QLatin1StringView("0123456789"));
}

QString text(int length, QLatin1StringView alphabet)
{
    QString result;
    result.reserve(length);
    for (int index = 0; index < length; ++index)
        result.append(QLatin1Char(alphabet.at(uniformIndex(static_cast<int>(alphabet.size())))));
    return result;
}

QString slug()
{
    // The alphabet has 32 characters, which divides 256, so no draw is repeated; 12 characters
    // carry 60 bits.
    return text(12, QLatin1StringView("23456789ABCDEFGHJKLMNPQRSTUVWXYZ"));
}

QString digest(QStringView secret)
{
    const QByteArray bytes = secret.toUtf8();
    // Sized for OpenSSL's largest digest; only the 32 bytes reported in `length` become hex.
    std::array<unsigned char, EVP_MAX_MD_SIZE> hash {};
    unsigned int length = 0;
    if (EVP_Digest(
            bytes.constData(), static_cast<std::size_t>(bytes.size()), hash.data(), &length, EVP_sha256(), nullptr)
        != 1)
        throw std::runtime_error("SHA-256 is unavailable");
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(hash.data()), static_cast<qsizetype>(length)).toHex());
}

} // namespace quorvane::WebSecureRandom
