/*
 * Parses JSON number text by hand and keeps it beside a normalised sign, significand and exponent.
 * Equality looks at the normalised parts, while output and the conversion to double use the text.
 * The exponent is computed on digit strings, since a written exponent may have more digits than
 * any built-in integer holds.
 */
#include "exact-decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

// Brings digits to the form the magnitude helpers expect: "007" becomes "7" and "000" becomes the
// empty string.
std::string withoutLeadingZeros(std::string_view digits)
{
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
}

// Magnitudes are decimal digit strings without leading zeros; the empty string is zero.
int compareMagnitudes(const std::string &a, const std::string &b)
{
    // Without leading zeros the longer string is the larger number, so "9" is below "10"; at equal
    // length, character order is numeric order.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string addMagnitudes(const std::string &a, const std::string &b)
{
    std::string sum;
    int carry = 0;
    // Works from the last digit and runs once more while a carry is left: "95" and "7" give 2, 0
    // and then the carried 1, reversed to "102".
    for (std::size_t index = 0; index < std::max(a.size(), b.size()) || carry; ++index) {
        int digit = carry;
        if (index < a.size())
            digit += a[a.size() - 1 - index] - '0';
        if (index < b.size())
            digit += b[b.size() - 1 - index] - '0';
        sum.push_back(static_cast<char>('0' + digit % 10));
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return withoutLeadingZeros(sum);
}

// Requires a >= b.
std::string subtractMagnitudes(const std::string &a, const std::string &b)
{
    std::string difference;
    int borrow = 0;
    for (std::size_t index = 0; index < a.size(); ++index) {
        int digit = (a[a.size() - 1 - index] - '0') - borrow;
        if (index < b.size())
            digit -= b[b.size() - 1 - index] - '0';
        borrow = digit < 0 ? 1 : 0;
        // Adding 10 before the remainder keeps a borrowed digit in range: "100" minus "1" gives 9,
        // 9, 0, which reverses to "099" and is trimmed to "99". With a smaller than b the last
        // borrow would be lost.
        difference.push_back(static_cast<char>('0' + (digit + 10) % 10));
    }
    std::reverse(difference.begin(), difference.end());
    return withoutLeadingZeros(difference);
}

// Zero has to be the empty magnitude with `isNegative` false, because equality compares an
// exponent's sign and digits separately.
struct SignedMagnitude {
    bool isNegative = false;
    std::string magnitude;
};

SignedMagnitude add(const SignedMagnitude &a, const SignedMagnitude &b)
{
    if (a.isNegative == b.isNegative)
        return {a.isNegative, addMagnitudes(a.magnitude, b.magnitude)};
    // With opposite signs the smaller magnitude is taken from the larger, whose sign the result
    // gets: 3 and -5 give -2. Equal magnitudes return the non-negative zero.
    const int order = compareMagnitudes(a.magnitude, b.magnitude);
    if (order == 0)
        return {};
    if (order > 0)
        return {a.isNegative, subtractMagnitudes(a.magnitude, b.magnitude)};
    return {b.isNegative, subtractMagnitudes(b.magnitude, a.magnitude)};
}

SignedMagnitude fromInt(std::int64_t value)
{
    const bool isNegative = value < 0;
    // Through the unsigned type so that the minimum value has a magnitude too.
    const std::uint64_t magnitude
        = isNegative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return {isNegative, withoutLeadingZeros(std::to_string(magnitude))};
}

} // namespace

std::optional<ExactDecimal> ExactDecimal::fromText(std::string_view text)
{
    std::size_t position = 0;
    // Reading past the end yields a null character, which matches no branch below, so the scan
    // needs no separate bounds checks.
    const auto at = [&](std::size_t index) { return index < text.size() ? text[index] : '\0'; };

    const bool isNegative = at(position) == '-';
    if (isNegative)
        ++position;

    const std::size_t integerStart = position;
    if (at(position) == '0') {
        // A leading zero ends the integer part at once, so "01" leaves its "1" unread and is
        // refused by the check that the whole text was used.
        ++position;
    } else if (isDigit(at(position))) {
        while (isDigit(at(position)))
            ++position;
    } else {
        return std::nullopt;
    }
    const std::string_view integerDigits = text.substr(integerStart, position - integerStart);

    std::string_view fractionDigits;
    if (at(position) == '.') {
        const std::size_t fractionStart = ++position;
        while (isDigit(at(position)))
            ++position;
        if (position == fractionStart)
            return std::nullopt;
        fractionDigits = text.substr(fractionStart, position - fractionStart);
    }

    SignedMagnitude writtenExponent;
    if (at(position) == 'e' || at(position) == 'E') {
        ++position;
        if (at(position) == '+' || at(position) == '-') {
            writtenExponent.isNegative = at(position) == '-';
            ++position;
        }
        const std::size_t exponentStart = position;
        while (isDigit(at(position)))
            ++position;
        if (position == exponentStart)
            return std::nullopt;
        writtenExponent.magnitude = withoutLeadingZeros(text.substr(exponentStart, position - exponentStart));
        // Clears the sign of an exponent such as "e-0", which would otherwise make "1e-0" differ
        // from "1".
        if (writtenExponent.magnitude.empty())
            writtenExponent.isNegative = false;
    }
    if (position != text.size())
        return std::nullopt;

    ExactDecimal number;
    number.m_text = std::string(text);
    std::string digits = withoutLeadingZeros(std::string(integerDigits) + std::string(fractionDigits));
    // Every zero leaves with the default sign, significand and exponent, whatever its text says:
    // "-0", "0.00" and "0e9" differ only in `m_text`.
    if (digits.empty())
        return number;
    // Finds a digit in any case, since zero has already returned. For "-12.50e+3" the digits
    // "1250" lose one zero and become "125"; the exponent is 3 + (1 - 2) = 2, and 125 with two
    // zeros is 12500.
    const auto lastNonZero = digits.find_last_not_of('0');
    const auto trailingZeros = static_cast<std::int64_t>(digits.size() - 1 - lastNonZero);
    digits.resize(lastNonZero + 1);
    // The significand read as an integer is scaled by 10^(exponent - fraction length + stripped zeros); text
    // lengths fit 64 bits, the written exponent may not.
    const SignedMagnitude exponent
        = add(writtenExponent, fromInt(trailingZeros - static_cast<std::int64_t>(fractionDigits.size())));
    number.m_isNegative = isNegative;
    number.m_significand = std::move(digits);
    number.m_isExponentNegative = exponent.isNegative;
    number.m_exponent = exponent.magnitude;
    return number;
}

ExactDecimal ExactDecimal::fromInteger(std::int64_t value)
{
    // The optional is filled for any input, because std::to_string writes an optional minus and
    // digits without leading zeros, which is a JSON number.
    return *fromText(std::to_string(value));
}

ExactDecimal ExactDecimal::fromUnsigned(std::uint64_t value)
{
    return *fromText(std::to_string(value));
}

bool ExactDecimal::isIntegerText() const
{
    // Looks at the spelling and not the value, so "1.0" and "1e2" are not integer text although
    // both are whole numbers.
    return m_text.find_first_of(".eE") == std::string::npos;
}

double ExactDecimal::toDouble() const
{
    double value = 0.0;
    const char *begin = m_text.data();
    const char *end = begin + m_text.size();
    // Reads the kept text and not the normalised parts, so "-0" still converts to a negative zero.
    const auto [pointer, error] = std::from_chars(begin, end, value);
    if (error == std::errc::result_out_of_range) {
        const double magnitude = m_isExponentNegative ? 0.0 : std::numeric_limits<double>::infinity();
        return m_isNegative ? -magnitude : magnitude;
    }
    return value;
}

bool operator==(const ExactDecimal &a, const ExactDecimal &b)
{
    if (a.m_significand.empty() || b.m_significand.empty())
        return a.m_significand.empty() && b.m_significand.empty();
    // Stripping trailing zeros gives each non-zero value a single form, so comparing parts is
    // enough: "100" and "1e2" both hold significand "1" with exponent "2".
    return a.m_isNegative == b.m_isNegative && a.m_significand == b.m_significand
        && a.m_isExponentNegative == b.m_isExponentNegative && a.m_exponent == b.m_exponent;
}

} // namespace quorvane
