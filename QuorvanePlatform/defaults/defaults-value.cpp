/*
 * Builds values of each kind and ties the enumeration to the variant at compile time. Each factory
 * names its alternative explicitly and passes the result to the private constructor, so the
 * variant's index alone records the kind and `type()` needs no separate tag. The factories accept
 * any content; encoding is where unsuitable values are refused.
 */
#include "defaults-value.h"

namespace quorvane {

namespace {

// True when the alternative at the enumerator's number is exactly `T`: `Boolean` is 1, so
// alternative 1 must be `bool`.
template <DefaultsValueType type, class T>
constexpr bool holdsAt
    = std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(type), DefaultsValue::Storage>, T>;

// type() reads the variant's index as the enumeration, so the two orders must not drift apart.
static_assert(holdsAt<DefaultsValueType::String, QString>);
static_assert(holdsAt<DefaultsValueType::Boolean, bool>);
static_assert(holdsAt<DefaultsValueType::Integer, std::int64_t>);
static_assert(holdsAt<DefaultsValueType::Real, double>);
static_assert(holdsAt<DefaultsValueType::Date, Date>);
static_assert(holdsAt<DefaultsValueType::Data, QByteArray>);
static_assert(holdsAt<DefaultsValueType::StringArray, QStringList>);
static_assert(holdsAt<DefaultsValueType::Dictionary, Json>);
// Catches an alternative added at the end without a type name, which the checks above would miss.
// It compares only the counts, not which name belongs to which type.
static_assert(std::variant_size_v<DefaultsValue::Storage> == RawValueTable<DefaultsValueType>::entries.size());

} // namespace

DefaultsValue DefaultsValue::string(QString value)
{
    return DefaultsValue(Storage(std::in_place_type<QString>, std::move(value)));
}

DefaultsValue DefaultsValue::boolean(bool value)
{
    return DefaultsValue(Storage(std::in_place_type<bool>, value));
}

DefaultsValue DefaultsValue::integer(std::int64_t value)
{
    return DefaultsValue(Storage(std::in_place_type<std::int64_t>, value));
}

// A NaN is accepted here and refused by `encodeDefaultsValue`; until then such a value does not
// even equal itself.
DefaultsValue DefaultsValue::real(double value)
{
    return DefaultsValue(Storage(std::in_place_type<double>, value));
}

DefaultsValue DefaultsValue::date(Date value)
{
    return DefaultsValue(Storage(std::in_place_type<Date>, value));
}

DefaultsValue DefaultsValue::data(QByteArray value)
{
    return DefaultsValue(Storage(std::in_place_type<QByteArray>, std::move(value)));
}

DefaultsValue DefaultsValue::stringArray(QStringList value)
{
    return DefaultsValue(Storage(std::in_place_type<QStringList>, std::move(value)));
}

DefaultsValue DefaultsValue::dictionary(Json value)
{
    return DefaultsValue(Storage(std::in_place_type<Json>, std::move(value)));
}

} // namespace quorvane
