#pragma once

#include <QByteArray>
#include <QString>

namespace quorvane {

/// The service's secrets and codes, all drawn from OpenSSL's generator. A failing generator throws
/// `std::runtime_error`: no secret is ever made from a weaker source.
namespace WebSecureRandom {

/// 32 random bytes in unpadded Base64url: 43 characters that carry 256 bits.
[[nodiscard]] QString token();
/// Whether `text` has the shape of a `token()`.
[[nodiscard]] bool isToken(QStringView text);
/// `length` ASCII digits, each of the ten equally likely.
[[nodiscard]] QString digits(int length);
/// `length` characters drawn evenly from `alphabet`, which holds at most 256 distinct ASCII characters.
[[nodiscard]] QString text(int length, QLatin1StringView alphabet);
/// 12 characters of digits 2 to 9 and capitals without I and O: the codes of invite and challenge links.
[[nodiscard]] QString slug();
/// Lower-case hexadecimal SHA-256 of the text's UTF-8, the form in which secrets are kept.
[[nodiscard]] QString digest(QStringView secret);

} // namespace WebSecureRandom

} // namespace quorvane
