#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace quorvane {

/// Secure random bytes; throws when the source fails.
using SecureRandomSource = std::function<QByteArray(int count)>;

/// The system's secure random source. Throws `QuorvaneAPIError` "secure_random_unavailable" when it fails: no
/// sign-in can go on without a nonce nobody can guess.
[[nodiscard]] QByteArray secureRandomBytes(int count);

/// A sign-in nonce of `length` (positive) characters drawn evenly from 64 characters: the digits, the upper-case
/// letters without W, the lower-case letters, "-", "." and "_". Random bytes of 64 and above are skipped, so every
/// character is equally likely.
[[nodiscard]] QString makeSignInNonce(int length = 32, const SecureRandomSource &random = secureRandomBytes);

/// SHA-256 of the text's UTF-8 bytes in lower-case hexadecimal: 64 characters.
[[nodiscard]] QString sha256Hex(const QString &text);

} // namespace quorvane
