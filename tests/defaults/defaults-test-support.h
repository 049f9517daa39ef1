/*
 * Turns stored values, reads and thrown errors into results that a GoogleTest assertion can
 * compare and print. A test typically reads through `readTyped`, passes the optional result to
 * `isIdentical`, and gets both values printed by `PrintTo` when they differ; calls expected to
 * throw go through `errorCaseOf`. The helpers keep no state, so they can be called in any order.
 * `PrintTo` lives in `quorvane` because GoogleTest finds it by argument-dependent lookup on
 * `DefaultsValue`.
 */
#pragma once

#include "defaults/user-defaults.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <ostream>

namespace quorvane {

// The type name comes first so that integer 1 and real 1.0, which both stream as `1`, stay
// distinguishable in a failure message.
inline void PrintTo(const DefaultsValue &value, std::ostream *os)
{
    *os << rawValue(value.type()).toStdString() << ' ';
    std::visit(
        [os](const auto &stored) {
            using T = std::decay_t<decltype(stored)>;
            // `if constexpr` discards the branches that would not compile for the current
            // alternative. Byte arrays print only their size, which keeps megabytes of data out of
            // the test log.
            if constexpr (std::is_same_v<T, QString>)
                *os << '"' << stored.toStdString() << '"';
            else if constexpr (std::is_same_v<T, QByteArray>)
                *os << stored.size() << " bytes";
            else if constexpr (std::is_same_v<T, QStringList>)
                *os << '[' << stored.join(u'|').toStdString() << ']';
            else if constexpr (std::is_same_v<T, Json>)
                *os << stored.dump();
            else if constexpr (std::is_same_v<T, Date>)
                *os << stored.secondsSinceReference();
            else
                *os << stored;
        },
        value.storage());
}

} // namespace quorvane

namespace quorvane::testing {

/// Equal, and for doubles and dates equal in every bit (so -0.0 is not 0.0).
inline ::testing::AssertionResult isIdentical(const std::optional<DefaultsValue> &actual, const DefaultsValue &expected)
{
    if (!actual)
        return ::testing::AssertionFailure() << "no value";
    // Yields the raw bits of a double or date and no value for other types. `==` treats -0.0 and
    // 0.0 as equal, but their bits differ in the sign.
    const auto bits = [](const DefaultsValue &value) -> std::optional<std::uint64_t> {
        if (const auto *number = std::get_if<double>(&value.storage()))
            return std::bit_cast<std::uint64_t>(*number);
        if (const auto *date = std::get_if<Date>(&value.storage()))
            return std::bit_cast<std::uint64_t>(date->secondsSinceReference());
        return std::nullopt;
    };
    // The type is compared before the bits because the real -1.5 and the date -1.5 share the same
    // bits.
    const bool same
        = bits(expected) ? (actual->type() == expected.type() && bits(*actual) == bits(expected)) : *actual == expected;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(*actual) << ", expected "
                                         << ::testing::PrintToString(expected);
}

/// Reads through the typed accessor for the value's type, so those are covered as well as `value`.
inline std::optional<DefaultsValue> readTyped(const UserDefaults &defaults, const QString &key, DefaultsValueType type)
{
    // `read` calls the accessor and `make` rebuilds a `DefaultsValue` from its result. An
    // exception from the accessor passes straight through to the caller.
    const auto wrap = [](auto read, auto make) -> std::optional<DefaultsValue> {
        auto value = read();
        return value ? std::optional(make(std::move(*value))) : std::nullopt;
    };
    switch (type) {
    case DefaultsValueType::String:
        return wrap([&] { return defaults.string(key); }, DefaultsValue::string);
    case DefaultsValueType::Boolean:
        return wrap([&] { return defaults.boolean(key); }, DefaultsValue::boolean);
    case DefaultsValueType::Integer:
        return wrap([&] { return defaults.integer(key); }, DefaultsValue::integer);
    case DefaultsValueType::Real:
        return wrap([&] { return defaults.real(key); }, DefaultsValue::real);
    case DefaultsValueType::Date:
        return wrap([&] { return defaults.date(key); }, DefaultsValue::date);
    case DefaultsValueType::Data:
        return wrap([&] { return defaults.data(key); }, DefaultsValue::data);
    case DefaultsValueType::StringArray:
        return wrap([&] { return defaults.stringArray(key); }, DefaultsValue::stringArray);
    case DefaultsValueType::Dictionary:
        return wrap([&] { return defaults.dictionary(key); }, DefaultsValue::dictionary);
    }
    // Reached only when `type` holds none of the enumerators above.
    return std::nullopt;
}

/// The case of the `UserDefaultsError` that `action` throws; no value when it throws none.
template <class Action> std::optional<UserDefaultsError::Case> errorCaseOf(Action &&action)
{
    // Only `UserDefaultsError` is caught; any other exception escapes and fails the calling test.
    try {
        action();
    } catch (const UserDefaultsError &error) {
        return error.errorCase();
    }
    return std::nullopt;
}

} // namespace quorvane::testing
