/*
 * Keeps a secret key in a small text file and derives digests and decimal codes from it with
 * HMAC-SHA-256. `open` either reads and strictly checks an existing file or has `create` make one,
 * and both end in a WebServiceKey that holds the bytes in memory. The digest, the comparison and
 * the digits all go through `mac`, so a different key changes every result. File trouble is thrown
 * as a WebServiceKeyError, a failure of the cryptographic library as a `std::runtime_error`.
 */
#include "web-service-key.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The size below leaves out this array's closing zero byte: 19 characters, 64 digits and a line
// end make 84 bytes.
constexpr char formLine[] = "quorvane-web key 1\n";
constexpr char digestPrefix[] = "hmac-sha256:";
// The first line, the key's 64 digits and the line's end: nothing more is read from a file of this size or larger.
constexpr qint64 fileSize = sizeof formLine - 1 + 2 * WebServiceKey::keyBytes + 1;

QByteArray fileBytes(const QByteArray &key)
{
    // `toHex` writes lower-case digits, the one form `parsed` accepts, so the two must change
    // together.
    return QByteArray(formLine) + key.toHex() + '\n';
}

// Gives the key's bytes, or an empty array for anything that isn't exactly what `fileBytes`
// writes.
QByteArray parsed(const QByteArray &bytes)
{
    const QByteArray head(formLine);
    if (bytes.size() != fileSize || !bytes.startsWith(head) || !bytes.endsWith('\n'))
        return {};
    const QByteArray hex = bytes.mid(head.size(), 2 * WebServiceKey::keyBytes);
    // `fromHex` skips characters that aren't digits instead of failing, so a damaged key would
    // come out short or altered without this check.
    if (!std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return {};
    return QByteArray::fromHex(hex);
}

/// Made owner-only from its first byte and never over an existing file, so that a key cannot be replaced here.
WebServiceKey::Opened create(const QString &filePath)
{
    const auto unwritable = [&](const QString &detail) {
        return WebServiceKeyError(WebServiceKeyError::Case::Unwritable, filePath, detail);
    };
    // Left unfilled because RAND_bytes writes every byte or the function throws.
    QByteArray key(WebServiceKey::keyBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), WebServiceKey::keyBytes) != 1)
        throw std::runtime_error("the secure random generator failed");
    const QByteArray encoded = QFile::encodeName(filePath);
    // O_EXCL makes the call fail if anything has the name already, a link included. Of two
    // processes starting at once, one makes the key and the other gets `Unwritable`.
    const int descriptor = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        throw unwritable(QString::fromLocal8Bit(std::strerror(errno)));
    const QByteArray bytes = fileBytes(key);
    // A partial write counts as a failure. The bytes are forced to disk before the key is handed
    // out, since digests made with a lost key could not be matched again.
    const bool isWritten
        = ::write(descriptor, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size()
        && ::fsync(descriptor) == 0;
    // Saved now because `close` and `unlink` may overwrite it.
    const int writeError = errno;
    ::close(descriptor);
    if (!isWritten) {
        // Nothing can depend on a key that was never whole.
        ::unlink(encoded.constData());
        throw unwritable(QString::fromLocal8Bit(std::strerror(writeError)));
    }
    return {WebServiceKey(std::move(key)), true};
}

} // namespace

WebServiceKeyError::WebServiceKeyError(Case errorCase, QString filePath, QString detail)
    : m_case(errorCase)
    , m_filePath(std::move(filePath))
    , m_detail(std::move(detail))
{
}

QString WebServiceKeyError::code() const
{
    switch (m_case) {
    case Case::Unreadable:
        return u"key_unreadable"_s;
    case Case::Damaged:
        return u"key_damaged"_s;
    case Case::Unwritable:
        return u"key_unwritable"_s;
    }
    Q_UNREACHABLE();
}

QString WebServiceKeyError::message() const
{
    // Added for the two cases where a file was already there; `Unwritable` concerns a file that
    // couldn't be made.
    const QString advice = u" It was left as it is. Restore it from a backup, or move it aside to start with a new "
                           u"key: the partner codes issued with the old one then stop working and new ones are "
                           u"issued."_s;
    switch (m_case) {
    case Case::Unreadable:
        // Giving both values in one `arg` call fills the places in a single pass, so a "%2" inside
        // the path stays as it is.
        return u"The service's key file %1 cannot be read (%2)."_s.arg(m_filePath, m_detail) + advice;
    case Case::Damaged:
        return u"The service's key file %1 is damaged (%2)."_s.arg(m_filePath, m_detail) + advice;
    case Case::Unwritable:
        return u"The service's key file %1 could not be made: %2"_s.arg(m_filePath, m_detail);
    }
    Q_UNREACHABLE();
}

WebServiceKey::Opened WebServiceKey::open(const QString &filePath)
{
    const QFileInfo info(filePath);
    // `exists` follows links and is false for one whose target is gone. Such a link must not count
    // as a missing file, so it goes on to the refusal below.
    if (!info.exists() && !info.isSymLink())
        return create(filePath);
    if (!info.isFile() || info.isSymLink())
        throw WebServiceKeyError(WebServiceKeyError::Case::Damaged, filePath, u"not a regular file"_s);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw WebServiceKeyError(WebServiceKeyError::Case::Unreadable, filePath, file.errorString());
    // One byte more than a key file holds is asked for, so a longer file yields 85 bytes and fails
    // the size check instead of being cut to fit.
    QByteArray key = parsed(file.read(fileSize + 1));
    if (key.size() != keyBytes)
        throw WebServiceKeyError(WebServiceKeyError::Case::Damaged, filePath, u"not a key of this service"_s);
    // A copy restored with looser permissions goes back to owner-only.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt also reports the current user's rights as the User flags, so these are allowed for;
    // otherwise an owner-only file would look too open. A stricter file, such as one its owner may
    // only read, is left alone.
    if ((file.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        file.setPermissions(ownerOnly);
    return {WebServiceKey(std::move(key)), false};
}

// The length isn't checked here; `open` and `create` both pass `keyBytes` bytes.
WebServiceKey::WebServiceKey(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
}

QByteArray WebServiceKey::mac(QStringView text) const
{
    const QByteArray message = text.toUtf8();
    std::array<unsigned char, EVP_MAX_MD_SIZE> result {};
    unsigned int length = 0;
    // The buffer fits the longest digest OpenSSL has; `length` receives the 32 bytes that SHA-256
    // really fills.
    if (!HMAC(EVP_sha256(), m_bytes.constData(), static_cast<int>(m_bytes.size()),
            reinterpret_cast<const unsigned char *>(message.constData()), static_cast<std::size_t>(message.size()),
            result.data(), &length))
        throw std::runtime_error("HMAC-SHA-256 is unavailable");
    return QByteArray(reinterpret_cast<const char *>(result.data()), static_cast<qsizetype>(length));
}

QString WebServiceKey::digest(QStringView text) const
{
    return QLatin1StringView(digestPrefix) + QString::fromLatin1(mac(text).toHex());
}

bool WebServiceKey::matches(QStringView kept, QStringView text) const
{
    const QByteArray expected = digest(text).toLatin1();
    const QByteArray found = kept.toLatin1();
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides. A kept value without the prefix can't match.
    return found.size() == expected.size() && CRYPTO_memcmp(found.constData(), expected.constData(), found.size()) == 0;
}

QString WebServiceKey::digits(QStringView seed, int length) const
{
    const QByteArray bytes = mac(seed);
    // 64 bits taken modulo 10^length: the bias is below one in ten million million for six digits.
    quint64 number = 0;
    // Takes the first 8 of the 32 bytes, highest first: six zero bytes followed by 1 and 2 give 1
    // * 256 + 2 = 258.
    for (int index = 0; index < 8; ++index)
        number = (number << 8) | static_cast<unsigned char>(bytes.at(index));
    // Becomes 10^length, which fits in 64 bits up to a length of 19.
    quint64 modulus = 1;
    for (int index = 0; index < length; ++index)
        modulus *= 10;
    // The padding keeps leading zeros: 258 with a length of 6 gives "000258".
    return QString::number(number % modulus).rightJustified(length, u'0');
}

} // namespace quorvane
