#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace quorvane {

/// The parts of a URI reference as written, split by the generic syntax of RFC 3986 without resolving against a
/// base and without any normalisation. Percent-encodings stay as they are.
struct QuorvaneURIComponents {
    std::optional<QString> scheme {};
    /// Present when the authority holds an "@", even with nothing before it.
    std::optional<QString> user {};
    /// Present when the user information holds a ":".
    std::optional<QString> password {};
    /// Present when the reference has an authority ("//"), possibly empty.
    std::optional<QString> host {};
    /// Present when the authority ends in ":" and digits; an empty port reads as no port.
    std::optional<QString> port {};
    QString path {};
    std::optional<QString> query {};
    std::optional<QString> fragment {};

    /// No value when the text is not a URI reference: a character outside the grammar (white space, non-ASCII), a
    /// broken percent-encoding, a malformed scheme, host or port.
    [[nodiscard]] static std::optional<QuorvaneURIComponents> parse(QStringView text);

    friend bool operator==(const QuorvaneURIComponents &, const QuorvaneURIComponents &) = default;
};

/// Characters that may stand unencoded in one path segment: RFC 3986's unreserved and sub-delimiter characters,
/// ":" and "@". Everything else, "/" and "%" included, is percent-encoded.
[[nodiscard]] bool isPathSegmentCharacter(char16_t character);

/// Characters that may stand unencoded in a query item's name or value. "&", "=", "+", "#" and "%" are excluded so
/// that every server reads the item back exactly.
[[nodiscard]] bool isQueryItemCharacter(char16_t character);

/// The UTF-8 bytes of `text`, each byte outside `isAllowed` written as "%" and two upper-case hex digits. No value
/// when `text` is not valid UTF-16 (a lone surrogate).
[[nodiscard]] std::optional<QString> percentEncoded(QStringView text, const std::function<bool(char16_t)> &isAllowed);

/// Decodes every "%" and two hex digits as a UTF-8 byte. No value for a broken escape or bytes that are not UTF-8.
[[nodiscard]] std::optional<QString> percentDecoded(QStringView text);

} // namespace quorvane
