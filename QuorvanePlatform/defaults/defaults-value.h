#pragma once

#include "foundation/date.h"
#include "foundation/json-coding.h"
#include "foundation/raw-value-enum.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <variant>

namespace quorvane {

/// The kinds of value a defaults suite holds. A value is read back only as the kind it was written as.
enum class DefaultsValueType { String, Boolean, Integer, Real, Date, Data, StringArray, Dictionary };

/// The names written in the database's type column.
template <> struct RawValueTable<DefaultsValueType> {
    static constexpr std::array entries {std::pair {DefaultsValueType::String, std::u16string_view(u"string")},
        std::pair {DefaultsValueType::Boolean, std::u16string_view(u"bool")},
        std::pair {DefaultsValueType::Integer, std::u16string_view(u"integer")},
        std::pair {DefaultsValueType::Real, std::u16string_view(u"double")},
        std::pair {DefaultsValueType::Date, std::u16string_view(u"date")},
        std::pair {DefaultsValueType::Data, std::u16string_view(u"data")},
        std::pair {DefaultsValueType::StringArray, std::u16string_view(u"string-array")},
        std::pair {DefaultsValueType::Dictionary, std::u16string_view(u"dictionary")}};
};

/// One value of a defaults suite. Built through the named factories, because most of the alternatives convert
/// into each other (and into `Json`) implicitly.
class DefaultsValue {
public:
    /// Alternatives in the order of `DefaultsValueType`.
    using Storage = std::variant<QString, bool, std::int64_t, double, Date, QByteArray, QStringList, Json>;

    [[nodiscard]] static DefaultsValue string(QString value);
    [[nodiscard]] static DefaultsValue boolean(bool value);
    [[nodiscard]] static DefaultsValue integer(std::int64_t value);
    [[nodiscard]] static DefaultsValue real(double value);
    [[nodiscard]] static DefaultsValue date(Date value);
    [[nodiscard]] static DefaultsValue data(QByteArray value);
    [[nodiscard]] static DefaultsValue stringArray(QStringList value);
    /// Only a JSON object can be stored; anything else is refused when it is written.
    [[nodiscard]] static DefaultsValue dictionary(Json value);

    [[nodiscard]] DefaultsValueType type() const { return static_cast<DefaultsValueType>(m_storage.index()); }
    [[nodiscard]] const Storage &storage() const { return m_storage; }

    friend bool operator==(const DefaultsValue &, const DefaultsValue &) = default;

private:
    explicit DefaultsValue(Storage storage)
        : m_storage(std::move(storage))
    {
    }

    Storage m_storage;
};

} // namespace quorvane
