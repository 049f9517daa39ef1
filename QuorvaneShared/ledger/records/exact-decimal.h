#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

/// A JSON number kept as its own digits, so that writing it again gives the same text. Compares by decimal value:
/// 1.0 equals 1, and 0 equals -0. The exponent has no range limit.
class ExactDecimal {
public:
    /// No value unless `text` is a JSON number ("-12.50e+3" yes; "+1", ".5", "01" no).
    [[nodiscard]] static std::optional<ExactDecimal> fromText(std::string_view text);
    [[nodiscard]] static ExactDecimal fromInteger(std::int64_t value);
    [[nodiscard]] static ExactDecimal fromUnsigned(std::uint64_t value);

    /// The number as it was written.
    [[nodiscard]] const std::string &text() const { return m_text; }
    /// No fraction and no exponent in the text.
    [[nodiscard]] bool isIntegerText() const;
    /// The nearest double; beyond the double range gives an infinity, below it a zero of the number's sign.
    [[nodiscard]] double toDouble() const;

    friend bool operator==(const ExactDecimal &a, const ExactDecimal &b);

private:
    ExactDecimal() = default;

    std::string m_text;
    bool m_isNegative = false;
    /// Significant digits without leading or trailing zeros; empty for zero.
    std::string m_significand;
    bool m_isExponentNegative = false;
    /// Magnitude of the exponent that applies to the significand as an integer, without leading zeros.
    std::string m_exponent;
};

} // namespace quorvane
